#pragma once

#include "core/RenderDriver.h"

#include <lv2/core/lv2.h>

#include <cstdint>
#include <vector>

// Ardour's inline display, declared from its public description: a host that shows a small
// picture of a plug-in in its mixer strip offers the #queue_draw feature, through which run()
// asks for a new picture, and calls render() of the plug-in's #interface on its GUI thread to get
// one, at the width of the strip and no taller than the height it allows.
namespace orvane::lv2 {

inline constexpr const char* queueDrawUri =
    "http://harrisonconsoles.com/lv2/inlinedisplay#queue_draw";
inline constexpr const char* inlineDisplayUri =
    "http://harrisonconsoles.com/lv2/inlinedisplay#interface";

// The #queue_draw feature's data.
struct QueueDraw {
    void* handle;
    void (*queueDraw)(void* handle);
};

// Pixels as cairo's ARGB32: a 32-bit word a pixel in the machine's byte order, alpha in the top
// byte, colours premultiplied by it; rows `stride` bytes apart. The plug-in owns them.
struct InlineSurface {
    unsigned char* data;
    int width;
    int height;
    int stride;
};

// The #interface extension data.
struct InlineDisplayInterface {
    InlineSurface* (*render)(LV2_Handle instance, std::uint32_t width, std::uint32_t maxHeight);
};

// The picture: the VU meter as a bar along the needle's travel, lit in the colours of the meter's
// paper up to the reading and red above 0 VU, and the gain-reduction lamp at the right end, in
// the panel's colours.
class InlinePicture {
public:
    // Host's GUI thread: the picture of these readings (as the meter ports hold them), `width`
    // wide and at most `maxHeight` high, valid until the next call; null for no room at all or a
    // width past any screen's. The pixels are allocated here, when the size grows, never on the
    // render thread.
    InlineSurface* draw(MeterReading reading, std::uint32_t width, std::uint32_t maxHeight);

private:
    std::vector<std::uint32_t> pixels;
    InlineSurface surface{};
};

} // namespace orvane::lv2
