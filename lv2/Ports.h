#pragma once

#include "core/FactoryPreset.h"
#include "core/Parameters.h"
#include "variants/Identity.h"
#include "variants/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>

// How the LV2 build of a variant presents itself: its URIs and the order of its ports. The
// plug-in, the manifests the build writes and the editor's LV2 UI all read this one table, so
// the mono and stereo plug-ins and their UI always agree on an index.
namespace orvane::lv2 {

// The bundle folder's stem and the plug-in binary's name, e.g. orvane-three.
inline std::string bundleName(const Variant& v) {
    return stemOf(v);
}

// The stereo plug-in, e.g. https://velmor.com/plugins/orvane-three
inline std::string pluginUri(const Variant& v) {
    return pageOf(v);
}
inline std::string monoPluginUri(const Variant& v) {
    return pluginUri(v) + "-mono";
}
inline std::string uiUri(const Variant& v) {
    return pluginUri(v) + "#ui";
}

// Every control port first, so that the mono and stereo plug-ins share the indices the UI uses:
//   0 .. n-1  the exposed parameters in the variant's list order (input controls)
//   n         VU level in dB (output control), as the unit's meter property reads
//   n + 1     gain reduction in dB (output control)
//   n + 2     enabled (input control, lv2:enabled designation; 0 passes the input through)
//   n + 3     timed parameter changes (input atom sequence of patch:Set messages)
//   then the audio inputs (one or two) and the audio outputs (one or two).
struct PortLayout {
    std::uint32_t controls; // the number of parameter ports
    std::uint32_t vu, gainReduction, enabled, events, firstAudio;
};

constexpr PortLayout portLayout(const Variant& v) {
    const auto n = static_cast<std::uint32_t>(v.exposed.size());
    return {n, n, n + 1, n + 2, n + 3, n + 4};
}

// The range the VU level port declares and holds its readings to: from the level of the
// engine's quietest meter power up to 20 VU (+2 dBFS RMS), past the end of any meter scale.
inline constexpr float vuLowest = -102;
inline constexpr float vuHighest = 20;

// The control port of a parameter identifier, or -1 where the variant does not expose it.
constexpr std::int32_t controlPortOf(const Variant& v, std::uint32_t id) {
    for (std::uint32_t i = 0; i < v.exposed.size(); ++i) {
        if (v.exposed[i] == id) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// A parameter as a patch:property in timed changes and in saved state, e.g.
// https://velmor.com/plugins/orvane#mid-frequency; the same in every variant.
inline std::string parameterUri(std::uint32_t id) {
    return urlRoot() + lowerCase(productName, ' ') + "#" + lowerCase(definitions[id].name, '-');
}

// A preset of a plug-in (pluginUri() or monoPluginUri()) by its name, the factory preset's
// unless told, e.g. https://velmor.com/plugins/orvane-three-mono#clean-console
inline std::string presetUri(const std::string& plugin, std::string_view name = factoryPresetName) {
    return plugin + "#" + lowerCase(name, '-');
}

// The lv2:symbol of a port of the variant's plug-in with that many channels, e.g. mid_frequency,
// in_l.
inline std::string portSymbol(const Variant& v, std::uint32_t port, std::uint32_t channels) {
    const PortLayout p = portLayout(v);
    if (port < p.controls) {
        return lowerCase(definitions[v.exposed[port]].name, '_');
    }
    if (port == p.vu) {
        return "vu_level";
    }
    if (port == p.gainReduction) {
        return "gain_reduction";
    }
    if (port == p.enabled) {
        return "enabled";
    }
    if (port == p.events) {
        return "events";
    }
    const std::uint32_t audio = port - p.firstAudio;
    const std::string stem = audio < channels ? "in" : "out";
    return channels == 1 ? stem : stem + (audio % channels == 0 ? "_l" : "_r");
}

} // namespace orvane::lv2
