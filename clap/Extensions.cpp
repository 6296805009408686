// Which extensions the plug-in offers: parameters, state, preset load, audio ports, latency,
// tail, the editor with the timer and file descriptor calls that drive it, and what hosts show
// outside the editor: remote controls, gain-adjustment metering and the mini curve display.

#include "clap/Extensions.h"
#include "clap/ClapPlugin.h"
#include "clap/CurveDisplay.h"
#include "clap/Editor.h"
#include "clap/Presets.h"
#include "clap/abi/Extensions.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace orvane::clap {

namespace {

bool save(const clap_plugin_t* plugin, const clap_ostream_t* stream) {
    return stream != nullptr && Plugin::of(plugin).save(*stream);
}

bool load(const clap_plugin_t* plugin, const clap_istream_t* stream) {
    return stream != nullptr && Plugin::of(plugin).load(*stream);
}

// One main input and one main output of the plug-in's channels, which may share buffers.
std::uint32_t portCount(const clap_plugin_t*, bool) {
    return 1;
}

bool portInfo(const clap_plugin_t* plugin, std::uint32_t index, bool input,
              clap_audio_port_info_t* info) {
    if (index != 0 || info == nullptr) {
        return false;
    }
    const std::uint32_t channels = Plugin::of(plugin).channels();
    *info = {};
    info->id = 0;
    std::snprintf(info->name, sizeof info->name, "%s", input ? "Input" : "Output");
    info->flags = clapAudioPortIsMain;
    info->channel_count = channels;
    info->port_type = channels == 1 ? clapPortMono : clapPortStereo;
    info->in_place_pair = 0;
    return true;
}

std::uint32_t latency(const clap_plugin_t*) {
    return 0;
}

std::uint32_t tail(const clap_plugin_t* plugin) {
    return static_cast<std::uint32_t>(std::ceil(tailSeconds * Plugin::of(plugin).sampleRate()));
}

constexpr clap_plugin_state_t stateExtension{save, load};
constexpr clap_plugin_audio_ports_t audioPortsExtension{portCount, portInfo};
constexpr clap_plugin_latency_t latencyExtension{latency};
constexpr clap_plugin_tail_t tailExtension{tail};

} // namespace

const void* extension(const clap_plugin_t*, const char* id) {
    if (id == nullptr) {
        return nullptr;
    }
    const std::string_view name = id;
    if (name == clapExtParams) {
        return &parametersExtension;
    }
    if (name == clapExtState) {
        return &stateExtension;
    }
    if (name == clapExtAudioPorts) {
        return &audioPortsExtension;
    }
    if (name == clapExtLatency) {
        return &latencyExtension;
    }
    if (name == clapExtTail) {
        return &tailExtension;
    }
    if (name == clapExtPresetLoad || name == clapExtPresetLoadDraft) {
        return &presetLoadExtension;
    }
    if (name == clapExtGui) {
        return &guiExtension;
    }
    if (name == clapExtTimerSupport) {
        return &timerExtension;
    }
    if (name == clapExtPosixFdSupport) {
        return &fdExtension;
    }
    if (name == clapExtRemoteControls || name == clapExtRemoteControlsCompat) {
        return &remoteControlsExtension;
    }
    if (name == clapExtGainAdjustmentMetering) {
        return &gainMeterExtension;
    }
    if (name == clapExtMiniCurveDisplay) {
        return &curveDisplayExtension;
    }
    return nullptr;
}

} // namespace orvane::clap
