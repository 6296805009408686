#pragma once

// The two finish images' PNG files, carried in a plug-in module's own read-only data
// (FinishImages.cpp, linked into each module that shows the panel in a host's X11 window), so
// that the module is one file that works wherever it is copied.

#include <span>

extern "C" {
extern const unsigned char orvane_hardware_png[], orvane_hardware_png_end[];
extern const unsigned char orvane_chassis_png[], orvane_chassis_png_end[];
}

inline std::span<const unsigned char> hardwarePng() {
    return {orvane_hardware_png, orvane_hardware_png_end};
}
inline std::span<const unsigned char> chassisPng() {
    return {orvane_chassis_png, orvane_chassis_png_end};
}
