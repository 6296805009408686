#pragma once

#include "editor/Finish.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"

#include <string_view>

// The eight drawing primitives the whole panel is made of. Each draws at once into the current
// graphics context and reports nothing: a missing font or finish image only degrades the picture.
// Colours are packed 0xRRGGBB sRGB values; the top byte is ignored.
namespace orvane::editor {

// A packed colour with an alpha.
constexpr gfx::Color packed(unsigned colour, double alpha = 1) {
    return gfx::Color::srgb(((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                            (colour & 0xFF) / 255.0, alpha);
}

// Fills the path with its own winding rule.
void fill(const gfx::Path& path, unsigned colour, double alpha);
// A vertical gradient over the path's bounds, top colour at the top edge, clipped to the path.
void gradient(const gfx::Path& path, unsigned top, unsigned bottom);
// Strokes the path with its own caps; the path keeps the line width afterwards.
void border(gfx::Path& path, unsigned colour, double width, double alpha);
// Paints the shape near-black while it casts a soft shadow one point right and `drop` down.
void hardwareShadow(const gfx::Path& path, double blur, double drop);
// One line of text with the top-left of its line box at (x, y), or centred horizontally on x.
void caption(std::string_view text, double x, double y, double size, unsigned colour, double kern,
             bool serif, bool centred);
// Text cut into the panel: a dark edge above, a light edge below, the face on top.
void engraved(std::string_view text, double x, double y, double size, double kern, bool centred);
// A screw head seen from the front, with its drop shadow; the slot comes from the artwork.
void screw(double x, double y, double r);
// Draws a region of a finish image, given in its reference frame, into the destination.
void material(gfx::Rect destination, gfx::Rect source, double fraction,
              gfx::CompositingOperation operation, FinishSource finish);

} // namespace orvane::editor
