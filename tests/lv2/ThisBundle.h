#pragma once

// The port layout and URIs of the variant a per-variant test is built for.
#include "lv2/Ports.h"
#include "tests/VariantUnderTest.h"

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
inline std::string portSymbol(std::uint32_t port, std::uint32_t channels) {
    return portSymbol(variant, port, channels);
}

} // namespace orvane::lv2
