#pragma once

// The two finish images' PNG files, carried in the module's own read-only data (FinishImages.cpp),
// so that orvane.clap is one file that works wherever it is copied.

#include <span>

extern "C" {
extern const unsigned char orvane_clap_hardware_png[], orvane_clap_hardware_png_end[];
extern const unsigned char orvane_clap_chassis_png[], orvane_clap_chassis_png_end[];
}

inline std::span<const unsigned char> hardwarePng() {
    return {orvane_clap_hardware_png, orvane_clap_hardware_png_end};
}
inline std::span<const unsigned char> chassisPng() {
    return {orvane_clap_chassis_png, orvane_clap_chassis_png_end};
}
