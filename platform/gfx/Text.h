#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace gfx {

enum class FontWeight { regular = 400, semibold = 600, bold = 700 };

struct Font {
    std::string family;
    FontWeight weight = FontWeight::regular;
    double size = 12; // points

    // The font a platform name such as "Baskerville-Bold" stands for here, when it is
    // installed; none otherwise.
    static std::optional<Font> named(std::string_view name, double size);
    // The system's sans-serif face; always available, if only as a substitute.
    static Font system(double size, FontWeight weight);
};

struct TextAttributes {
    Font font;
    Color color;
    double kern = 0; // extra points between letters
};

// The size of the text's line box.
Size measureText(std::string_view utf8, const TextAttributes& attributes);
// Draws one line with the top-left corner of its line box at origin or, centred, with the middle
// of its line box at origin.x.
void drawText(std::string_view utf8, Point origin, const TextAttributes& attributes,
              bool centred = false);

} // namespace gfx
