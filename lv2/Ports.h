#pragma once

#include "unit/Parameters.h"
#include "variants/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>

// How the LV2 build of a variant presents itself: its URIs and the order of its ports. The
// plug-in, the manifests the build writes and the editor's LV2 UI all read this one table, so
// the mono and stereo plug-ins and their UI always agree on an index.
namespace orvane::lv2 {

// The stereo plug-in, e.g. https://velmor.com/plugins/orvane-three
inline std::string pluginUri() {
    std::string uri = "https://velmor.com/plugins/orvane-";
    const std::string_view name = variant.name.substr(std::string_view("Orvane").size());
    for (const char c : name) {
        uri += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return uri;
}
inline std::string monoPluginUri() {
    return pluginUri() + "-mono";
}
inline std::string uiUri() {
    return pluginUri() + "#ui";
}

// Every control port first, so that the mono and stereo plug-ins share the indices the UI uses:
//   0 .. n-1  the exposed parameters in the variant's list order (input controls)
//   n         VU level in dB (output control), as the unit's meter property reads
//   n + 1     gain reduction in dB (output control)
//   n + 2     enabled (input control, lv2:enabled designation; 0 passes the input through)
//   n + 3     timed parameter changes (input atom sequence of patch:Set messages)
//   then the audio inputs (one or two) and the audio outputs (one or two).
inline constexpr std::uint32_t controlPortCount =
    static_cast<std::uint32_t>(variant.exposed.size());
inline constexpr std::uint32_t vuPort = controlPortCount;
inline constexpr std::uint32_t gainReductionPort = controlPortCount + 1;
inline constexpr std::uint32_t enabledPort = controlPortCount + 2;
inline constexpr std::uint32_t eventsPort = controlPortCount + 3;
inline constexpr std::uint32_t firstAudioPort = controlPortCount + 4;

constexpr std::uint32_t audioInputPort(std::uint32_t channel) {
    return firstAudioPort + channel;
}
constexpr std::uint32_t audioOutputPort(std::uint32_t channel, std::uint32_t channels) {
    return firstAudioPort + channels + channel;
}
constexpr std::uint32_t portCount(std::uint32_t channels) {
    return firstAudioPort + 2 * channels;
}

// The control port of a parameter identifier, or -1 where this variant does not expose it.
constexpr std::int32_t controlPortOf(std::uint32_t id) {
    for (std::uint32_t i = 0; i < controlPortCount; ++i) {
        if (variant.exposed[i] == id) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// A parameter as a patch:property in timed changes and in saved state, e.g.
// https://velmor.com/plugins/orvane#mid-frequency; the same in every variant.
inline std::string parameterUri(std::uint32_t id) {
    std::string uri = "https://velmor.com/plugins/orvane#";
    for (const char* c = definitions[id].name; *c != '\0'; ++c) {
        uri += *c == ' ' ? '-' : static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    }
    return uri;
}

} // namespace orvane::lv2
