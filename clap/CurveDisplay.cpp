// The mini curve display: one curve, the magnitude response of the strip at the values in force,
// measured as `orvane plot` measures it (core/Response.h) from an impulse rendered through an
// engine of the plug-in's own variant, at the plot's 48 kHz whatever the session's rate, so that
// the picture costs the same everywhere. It is static: the host hears of each change of values
// and renders again.

#include "clap/CurveDisplay.h"
#include "clap/ClapPlugin.h"
#include "clap/HostExtension.h"
#include "core/EngineChoice.h"
#include "core/Response.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace orvane::clap {

namespace {

constexpr double measuringRate = 48000;

// The ranges drawn when the host gives none: the plot's frequencies, and a dB range that holds
// what the controls do and the low cut's slope down to 20 Hz.
constexpr clap_mini_curve_display_curve_hints_t defaultRanges{response::lowestHz,
                                                              response::highestHz, -24, 24};

// The host's ranges for a gain response, when it gives usable ones.
clap_mini_curve_display_curve_hints_t ranges(const clap_host_t* host) {
    const auto* display =
        hostExtension<clap_host_mini_curve_display_t>(host, clapExtMiniCurveDisplay);
    clap_mini_curve_display_curve_hints_t hints{};
    if (display == nullptr || display->get_hints == nullptr ||
        !display->get_hints(host, clapMiniCurveGainResponse, &hints) || !(hints.x_min > 0) ||
        !(hints.x_max > hints.x_min) || !(hints.y_max > hints.y_min) ||
        !std::isfinite(hints.x_max) || !std::isfinite(hints.y_max) || !std::isfinite(hints.y_min)) {
        return defaultRanges;
    }
    return hints;
}

// What an impulse renders into through the strip at `values`, from a fresh engine.
std::vector<float> impulseResponse(const Variant& variant, const ParameterVector& values) {
    std::vector<float> signal(std::size_t(measuringRate * response::renderSeconds), 0.0f);
    signal[0] = float(response::impulseLevel);
    float* channel = signal.data();
    EngineChoice engine(variant.equaliser);
    engine.visit([&](auto& e) {
        e.prepare(measuringRate, values);
        e.process(&channel, &channel, std::uint32_t(signal.size()), 1);
    });
    return signal;
}

// A level in dB as the curve's value, held to the drawn range.
std::uint16_t height(double db, const clap_mini_curve_display_curve_hints_t& range) {
    const double share = (db - range.y_min) / (range.y_max - range.y_min);
    const double v = clapMiniCurveBottom + share * (clapMiniCurveTop - clapMiniCurveBottom);
    return std::uint16_t(std::lround(std::clamp<double>(v, clapMiniCurveBottom, clapMiniCurveTop)));
}

std::uint32_t curveCount(const clap_plugin_t*) {
    return 1;
}

std::uint32_t render(const clap_plugin_t* clapPlugin, clap_mini_curve_display_curve_data_t* curves,
                     std::uint32_t size) {
    if (curves == nullptr || size < 1 || curves[0].values == nullptr ||
        curves[0].values_count == 0) {
        return 0;
    }
    Plugin& plugin = Plugin::of(clapPlugin);
    const std::vector<float> rendered = impulseResponse(plugin.variant(), plugin.values());
    const clap_mini_curve_display_curve_hints_t range = ranges(plugin.host());
    clap_mini_curve_display_curve_data_t& curve = curves[0];
    curve.curve_kind = clapMiniCurveGainResponse;
    for (std::uint32_t k = 0; k < curve.values_count; ++k) {
        const double hz = response::frequency(k, curve.values_count, range.x_min, range.x_max);
        curve.values[k] = height(response::gainAt(rendered, hz, measuringRate), range);
    }
    return 1;
}

void setObserved(const clap_plugin_t* plugin, bool observed) {
    Plugin::of(plugin).curve().observe(observed);
}

bool axisNames(const clap_plugin_t*, std::uint32_t curve, char* x, char* y,
               std::uint32_t capacity) {
    if (curve != 0 || x == nullptr || y == nullptr || capacity < 3) {
        return false;
    }
    std::snprintf(x, capacity, "Hz");
    std::snprintf(y, capacity, "dB");
    return true;
}

} // namespace

const clap_plugin_mini_curve_display_t curveDisplayExtension{curveCount, render, setObserved,
                                                             axisNames};

void CurveWatch::init(const clap_host_t* host) {
    host_ = host;
    display_ = hostExtension<clap_host_mini_curve_display_t>(host, clapExtMiniCurveDisplay);
    if (display_ != nullptr && display_->set_dynamic != nullptr) {
        display_->set_dynamic(host, false);
    }
}

void CurveWatch::observe(bool observed) {
    // Becoming observed, the host renders afresh: nothing older is left to tell.
    stale_.store(false);
    observed_.store(observed);
}

void CurveWatch::touched() {
    if (observed_.load(std::memory_order_relaxed) && !stale_.exchange(true) &&
        host_->request_callback != nullptr) {
        host_->request_callback(host_);
    }
}

void CurveWatch::onMainThread() {
    if (stale_.exchange(false) && observed_.load() && display_ != nullptr &&
        display_->changed != nullptr) {
        display_->changed(host_, clapMiniCurveChanged);
    }
}

} // namespace orvane::clap
