// A plug-in with the LV2 build's ports that passes its input through and publishes fixed meter
// readings, so a real host can run the UI on it. The jalv test loads it from a bundle of its own
// making; it stands in for nothing the product ships.
#include "lv2/Ports.h"

#include <lv2/core/lv2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

using namespace orvane::lv2;

struct PassThrough {
    std::uint32_t channels;
    std::array<void*, portCount(2)> ports{};
};

template <std::uint32_t channels>
LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const*) {
    return new PassThrough{channels};
}

void connect(LV2_Handle handle, std::uint32_t port, void* data) {
    auto& p = *static_cast<PassThrough*>(handle);
    if (port < p.ports.size()) {
        p.ports[port] = data;
    }
}

void run(LV2_Handle handle, std::uint32_t frames) {
    auto& p = *static_cast<PassThrough*>(handle);
    for (std::uint32_t c = 0; c < p.channels; ++c) {
        const auto* in = static_cast<const float*>(p.ports[audioInputPort(c)]);
        auto* out = static_cast<float*>(p.ports[audioOutputPort(c, p.channels)]);
        if (in != nullptr && out != nullptr) {
            std::copy_n(in, frames, out);
        }
    }
    if (p.ports[vuPort] != nullptr) {
        *static_cast<float*>(p.ports[vuPort]) = PASS_THROUGH_VU;
    }
    if (p.ports[gainReductionPort] != nullptr) {
        *static_cast<float*>(p.ports[gainReductionPort]) = PASS_THROUGH_REDUCTION;
    }
}

void cleanup(LV2_Handle handle) {
    delete static_cast<PassThrough*>(handle);
}

const void* extensionData(const char*) {
    return nullptr;
}

} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
    static const std::string stereoUri = pluginUri(), monoUri = monoPluginUri();
    static const LV2_Descriptor descriptors[] = {
        {stereoUri.c_str(), instantiate<2>, connect, nullptr, run, nullptr, cleanup, extensionData},
        {monoUri.c_str(), instantiate<1>, connect, nullptr, run, nullptr, cleanup, extensionData},
    };
    return index < std::size(descriptors) ? &descriptors[index] : nullptr;
}
