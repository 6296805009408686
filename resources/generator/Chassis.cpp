#include "Artwork.h"
#include "Texture.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Path.h"

namespace artwork {

namespace {

// The plate fills the frame below this line; above it lies the dark bench it stands on.
constexpr double plateTop = 83;

void fillRect(gfx::Rect r, gfx::Color c) {
    c.setFill();
    gfx::Path::roundedRect(r, 0, 0).fill();
}

// Light falls from above: the top chamfer catches it, the bottom one falls into shade.
void drawPlate() {
    fillRect({0, 0, frame.width, plateTop}, rgb(0x100E0B));
    const gfx::Rect plate{0, plateTop, frame.width, frame.height - plateTop};
    gfx::saveGraphicsState();
    gfx::Path::roundedRect(plate, 0, 0).addClip();
    fillRect(plate, rgb(0x57534A));
    const double bevel = 14;
    gfx::Gradient(rgb(0xB4AB98), rgb(0x57534A, 0))
        .drawFromTo({0, plate.y}, {0, plate.y + bevel}, 0);
    gfx::Gradient(rgb(0x15130F, 0), rgb(0x15130F, 0.85))
        .drawFromTo({0, plate.maxY() - bevel}, {0, plate.maxY()}, 0);
    gfx::Gradient(rgb(0x8A8272, 0.8), rgb(0x57534A, 0)).drawFromTo({0, 0}, {bevel, 0}, 0);
    gfx::Gradient(rgb(0x201D17, 0), rgb(0x201D17, 0.8))
        .drawFromTo({frame.width - bevel, 0}, {frame.width, 0}, 0);
    // A broad, soft fall-off of the light across the plate.
    gfx::Gradient(rgb(0xFFF4DC, 0.07), rgb(0x000000, 0.12))
        .drawFromTo({300, plate.y}, {1500, plate.maxY()},
                    gfx::Gradient::drawsBeforeStart | gfx::Gradient::drawsAfterEnd);
    gfx::restoreGraphicsState();
}

// Cast and bead-blasted metal: fine grit over a slow mottle, and faint traces of the sanding.
void castTexture(gfx::Bitmap& bitmap) {
    bitmap.forEachPixel([](int px, int py, gfx::Bitmap::Rgba& p) {
        const double x = px / orvane::finish::chassisPixelsPerUnit,
                     y = py / orvane::finish::chassisPixelsPerUnit;
        if (y < plateTop) {
            return;
        }
        const double mottle = fractal(x / 90, y / 90, 4, 11) - 0.5;
        const double grit = hash(px, py, 12) - 0.5;
        const double clusters = noise(x / 1.6, y / 1.6, 13) - 0.5;
        const double sanding = noise(x / 160, y * 1.3, 14) - 0.5;
        shade(p, 1 + 0.16 * mottle + 0.10 * grit + 0.10 * clusters + 0.05 * sanding);
    });
}

} // namespace

void drawChassis(gfx::Bitmap& bitmap) {
    bitmap.draw(drawPlate);
    castTexture(bitmap);
}

} // namespace artwork
