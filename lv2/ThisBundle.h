#pragma once

// The LV2 bundle a program is built for, one build per bundle: the Turtle writer and the
// per-variant tests. No plug-in code includes it.
#include "lv2/Ports.h"
#include "variants/ThisVariant.h"

namespace orvane::lv2 {

inline std::string bundleName() {
    return bundleName(variant);
}
inline std::string pluginUri() {
    return pluginUri(variant);
}
inline std::string monoPluginUri() {
    return monoPluginUri(variant);
}
inline std::string uiUri() {
    return uiUri(variant);
}
inline constexpr std::uint32_t controlPortCount = portLayout(variant).controls;
inline constexpr std::uint32_t vuPort = portLayout(variant).vu;
inline constexpr std::uint32_t gainReductionPort = portLayout(variant).gainReduction;
inline constexpr std::uint32_t enabledPort = portLayout(variant).enabled;
inline constexpr std::uint32_t eventsPort = portLayout(variant).events;
inline constexpr std::uint32_t firstAudioPort = portLayout(variant).firstAudio;
constexpr std::uint32_t audioInputPort(std::uint32_t channel) {
    return firstAudioPort + channel;
}
constexpr std::uint32_t audioOutputPort(std::uint32_t channel, std::uint32_t channels) {
    return firstAudioPort + channels + channel;
}
constexpr std::uint32_t portCount(std::uint32_t channels) {
    return firstAudioPort + 2 * channels;
}

constexpr std::int32_t controlPortOf(std::uint32_t id) {
    return controlPortOf(variant, id);
}
// The lv2:symbol of a port of the plug-in with that many channels, e.g. mid_frequency, in_l.
inline std::string portSymbol(std::uint32_t port, std::uint32_t channels) {
    if (port < controlPortCount) {
        return lowerCase(definitions[variant.exposed[port]].name, '_');
    }
    switch (port) {
    case vuPort:
        return "vu_level";
    case gainReductionPort:
        return "gain_reduction";
    case enabledPort:
        return "enabled";
    case eventsPort:
        return "events";
    default:
        break;
    }
    const std::uint32_t audio = port - firstAudioPort;
    const std::string stem = audio < channels ? "in" : "out";
    return channels == 1 ? stem : stem + (audio % channels == 0 ? "_l" : "_r");
}

} // namespace orvane::lv2
