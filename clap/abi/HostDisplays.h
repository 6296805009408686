#pragma once

// What hosts show of a plug-in outside its editor: the remote-control pages they map hardware
// controllers to, the gain adjustment they meter and the small curve they draw in a device's
// header. Identifiers and layouts from the CLAP ABI's public facts (see Clap.h).

#include "clap/abi/Clap.h"

extern "C" {

inline constexpr clap_id clapInvalidId = 0xffffffffu;

// Remote controls, main thread: pages of up to eight parameters each, grouped in sections. The
// draft's identifier names the same layout.
inline constexpr const char* clapExtRemoteControls = "clap.remote-controls/2";
inline constexpr const char* clapExtRemoteControlsCompat = "clap.remote-controls.draft/2";
inline constexpr std::uint32_t clapRemoteControlsCount = 8;
struct clap_remote_controls_page_t {
    char section_name[clapNameSize];
    clap_id page_id;
    char page_name[clapNameSize];
    clap_id param_ids[clapRemoteControlsCount]; // clapInvalidId for an empty slot
    bool is_for_preset;                         // the page belongs to the preset loaded
};
struct clap_plugin_remote_controls_t {
    std::uint32_t (*count)(const clap_plugin_t* plugin);
    bool (*get)(const clap_plugin_t* plugin, std::uint32_t page_index,
                clap_remote_controls_page_t* page);
};

// Gain-adjustment metering, audio thread: the dynamic gain change applied to the last sample of
// the last block, in dB before any make-up; negative for a reduction, 0 for none or when not
// processing.
inline constexpr const char* clapExtGainAdjustmentMetering = "clap.gain-adjustment-metering/0";
struct clap_plugin_gain_adjustment_metering_t {
    double (*get)(const clap_plugin_t* plugin);
};

// The mini curve display, main thread. render fills each curve's values, left to right, 1 at the
// bottom to 65534 at the top (0 and 65535 are not drawn), and returns how many it filled; it is
// called only while the host observes the curve.
inline constexpr const char* clapExtMiniCurveDisplay = "clap.mini-curve-display/3";
// A gain response: y in dB over x in Hz, on a log scale.
inline constexpr std::int32_t clapMiniCurveGainResponse = 1;
inline constexpr std::uint16_t clapMiniCurveBottom = 1, clapMiniCurveTop = 65534;
struct clap_mini_curve_display_curve_hints_t {
    double x_min;
    double x_max;
    double y_min;
    double y_max;
};
struct clap_mini_curve_display_curve_data_t {
    std::int32_t curve_kind;
    std::uint16_t* values;
    std::uint32_t values_count;
};
struct clap_plugin_mini_curve_display_t {
    std::uint32_t (*get_curve_count)(const clap_plugin_t* plugin);
    std::uint32_t (*render)(const clap_plugin_t* plugin,
                            clap_mini_curve_display_curve_data_t* curves,
                            std::uint32_t curves_size);
    // Becoming observed stands for a change: the host renders afresh.
    void (*set_observed)(const clap_plugin_t* plugin, bool is_observed);
    bool (*get_axis_name)(const clap_plugin_t* plugin, std::uint32_t curve_index, char* x_name,
                          char* y_name, std::uint32_t name_capacity);
};
// changed's flags: the curve's values, or its axis names.
enum : std::uint32_t {
    clapMiniCurveChanged = 1u << 0,
    clapMiniCurveAxisNameChanged = 1u << 1,
};
// The host's side, main thread. get_hints gives the ranges it draws a kind of curve over;
// a static curve's changes are told by changed, a dynamic one is rendered again and again.
struct clap_host_mini_curve_display_t {
    bool (*get_hints)(const clap_host_t* host, std::uint32_t kind,
                      clap_mini_curve_display_curve_hints_t* hints);
    void (*set_dynamic)(const clap_host_t* host, bool is_dynamic);
    void (*changed)(const clap_host_t* host, std::uint32_t flags);
};

} // extern "C"

#include <cstddef>
static_assert(offsetof(clap_remote_controls_page_t, page_id) == 256 &&
              offsetof(clap_remote_controls_page_t, page_name) == 260 &&
              offsetof(clap_remote_controls_page_t, param_ids) == 516 &&
              offsetof(clap_remote_controls_page_t, is_for_preset) == 548 &&
              sizeof(clap_remote_controls_page_t) == 552);
static_assert(sizeof(clap_plugin_remote_controls_t) == 16);
static_assert(sizeof(clap_plugin_gain_adjustment_metering_t) == 8);
static_assert(sizeof(clap_mini_curve_display_curve_hints_t) == 32);
static_assert(offsetof(clap_mini_curve_display_curve_data_t, values) == 8 &&
              offsetof(clap_mini_curve_display_curve_data_t, values_count) == 16 &&
              sizeof(clap_mini_curve_display_curve_data_t) == 24);
static_assert(sizeof(clap_plugin_mini_curve_display_t) == 32);
static_assert(sizeof(clap_host_mini_curve_display_t) == 24);
