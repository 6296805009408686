// The LV2 plug-ins' picture in Ardour's mixer strip, drawn by hand into the host's pixel format:
// a few rectangles and a disc need no drawing library in the plug-in binary.
#include "lv2/InlineDisplay.h"

#include "editor/Lamp.h"
#include "editor/Meter.h"

#include <algorithm>
#include <cmath>

namespace orvane::lv2 {

namespace {

// Wider than any screen: the host asks for something else than a mixer strip's picture.
constexpr std::uint32_t widest = 16384;

constexpr std::uint32_t opaque(unsigned rgb) {
    return 0xFF000000u | rgb;
}

// `over` laid on `under` at an opacity of 0 … 1; both opaque, so the result needs no
// premultiplying.
std::uint32_t mix(unsigned under, unsigned over, double opacity) {
    unsigned out = 0;
    for (const int shift : {16, 8, 0}) {
        const double a = (under >> shift) & 0xFF;
        const double b = (over >> shift) & 0xFF;
        out |= unsigned(std::lround(a + (b - a) * opacity)) << shift;
    }
    return opaque(out);
}

// How far along the scale the needle stands for a level, 0 at its left stop and 1 at its right:
// the bar follows the needle's tip across the face.
double across(float level) {
    const double left = meterScale.front().x;
    const double right = meterScale.back().x;
    return (needleTipInArtwork(level).x - left) / (right - left);
}

} // namespace

InlineSurface* InlinePicture::draw(MeterReading reading, std::uint32_t width,
                                   std::uint32_t maxHeight) {
    // A bar about six times as wide as it is high, at least 6 pixels high where the host allows.
    const std::uint32_t height = std::min(maxHeight, std::max(width / 6, 6u));
    if (width == 0 || height == 0 || width > widest) {
        return nullptr;
    }
    pixels.assign(std::size_t(width) * height, opaque(meterInk));
    const auto at = [&](std::uint32_t x, std::uint32_t y) -> std::uint32_t& {
        return pixels[std::size_t(y) * width + x];
    };

    // An ink frame where there is room for one; the lamp a disc at the right end, the meter's
    // track to its left.
    const std::uint32_t frame = height >= 4 ? 1 : 0;
    const std::uint32_t inside = height - 2 * frame;
    const std::uint32_t lampLeft = width > inside + frame ? width - inside - frame : 0;
    const std::uint32_t trackLeft = frame;
    const std::uint32_t trackRight = std::max(trackLeft, lampLeft > frame ? lampLeft - frame : 0);
    const std::uint32_t track = trackRight - trackLeft;
    const auto column = [&](double fraction) {
        return trackLeft + std::uint32_t(std::lround(fraction * track));
    };
    const std::uint32_t zero = column(across(0));
    const std::uint32_t needle = column(across(reading.level));
    // The bar lit up to the needle in the paper's colours, red above 0 VU; unlit, the track keeps
    // the red band of the face above 0 VU along its lowest third.
    const std::uint32_t bandTop = frame + inside - std::max(inside / 3, 1u);
    for (std::uint32_t y = frame; y < frame + inside; ++y) {
        const std::uint32_t paper = y * 2 < height ? meterPaper[0] : meterPaper[1];
        for (std::uint32_t x = trackLeft; x < trackRight; ++x) {
            const bool red = x >= zero && (x < needle || y >= bandTop);
            at(x, y) = opaque(red ? meterRed : x < needle ? paper : meterInk);
        }
    }

    // The lamp's lens, shaded top to bottom with the glow over it.
    const double glow = lampLit(reading.reduction) * lampGlowOpacity;
    const double radius = inside / 2.0;
    for (std::uint32_t y = frame; y < frame + inside; ++y) {
        const double shade = (y - frame + 0.5) / inside;
        const std::uint32_t lens = mix(mix(lampLensTop, lampLensBottom, shade), lampGlow, glow);
        for (std::uint32_t x = lampLeft; x < std::min(width, lampLeft + inside); ++x) {
            const double dx = x - lampLeft + 0.5 - radius;
            const double dy = y - frame + 0.5 - radius;
            if (dx * dx + dy * dy <= radius * radius) {
                at(x, y) = lens;
            }
        }
    }

    surface = {reinterpret_cast<unsigned char*>(pixels.data()), int(width), int(height),
               int(width * sizeof(std::uint32_t))};
    return &surface;
}

} // namespace orvane::lv2
