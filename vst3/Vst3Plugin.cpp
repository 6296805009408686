// The plug-ins' instances: the component's and the processor's calls translated onto the
// instance.

#include "vst3/Vst3Plugin.h"

#include "core/RenderDriver.h"
#include "vst3/Corners.h"
#include "vst3/Utf16.h"

#include <algorithm>
#include <cmath>

namespace orvane::vst3plugin {

Plugin::~Plugin() {
    setComponentHandler(nullptr);
}

vst3::tresult Plugin::queryInterface(const vst3::Tuid iid, void** object) {
    auto* component = static_cast<vst3::IComponent*>(this);
    return handOut(*this, iid, object,
                   {{vst3::iidFUnknown, component},
                    {vst3::iidIPluginBase, component},
                    {vst3::iidIComponent, component},
                    {vst3::iidIAudioProcessor, static_cast<vst3::IAudioProcessor*>(this)},
                    {vst3::iidIProcessContextRequirements,
                     static_cast<vst3::IProcessContextRequirements*>(this)},
                    {vst3::iidIEditController, static_cast<vst3::IEditController*>(this)},
                    {vst3::iidIUnitInfo, static_cast<vst3::IUnitInfo*>(this)}});
}

std::uint32_t Plugin::addRef() {
    return references.add();
}

std::uint32_t Plugin::release() {
    return references.release(this);
}

// Called once as the component and once as the controller, by hosts that take the one object
// for both; the plug-in asks nothing of the host's application.
vst3::tresult Plugin::initialize(vst3::FUnknown*) {
    return vst3::resultOk;
}

vst3::tresult Plugin::terminate() {
    setComponentHandler(nullptr);
    return vst3::resultOk;
}

// This object is its own controller.
vst3::tresult Plugin::getControllerClassId(vst3::Tuid) {
    return vst3::resultFalse;
}

vst3::tresult Plugin::setIoMode(std::int32_t) {
    return vst3::resultOk;
}

std::int32_t Plugin::getBusCount(std::int32_t mediaType, std::int32_t direction) {
    return mediaType == vst3::mediaAudio &&
                   (direction == vst3::busInput || direction == vst3::busOutput)
               ? 1
               : 0;
}

vst3::tresult Plugin::getBusInfo(std::int32_t mediaType, std::int32_t direction, std::int32_t index,
                                 vst3::BusInfo& info) {
    if (getBusCount(mediaType, direction) <= index || index < 0) {
        return vst3::invalidArgument;
    }
    info = {};
    info.mediaType = mediaType;
    info.direction = direction;
    info.channelCount = std::int32_t(channels);
    vst3text::copyUtf16(info.name, direction == vst3::busInput ? "Input" : "Output");
    info.busType = vst3::busMain;
    info.flags = vst3::busDefaultActive;
    return vst3::resultOk;
}

vst3::tresult Plugin::getRoutingInfo(vst3::RoutingInfo&, vst3::RoutingInfo&) {
    return vst3::notImplemented;
}

vst3::tresult Plugin::activateBus(std::int32_t mediaType, std::int32_t direction,
                                  std::int32_t index, vst3::TBool) {
    return index >= 0 && index < getBusCount(mediaType, direction) ? vst3::resultOk
                                                                   : vst3::invalidArgument;
}

vst3::tresult Plugin::setActive(vst3::TBool state) {
    if (state != 0) {
        instance.activate(sampleRate);
    }
    return vst3::resultOk;
}

// The same arrangement in and out, mono or stereo; anything else is refused and the plug-in stays
// as it was, as hosts then ask getBusArrangement for what it takes.
vst3::tresult Plugin::setBusArrangements(vst3::SpeakerArrangement* inputs, std::int32_t inputCount,
                                         vst3::SpeakerArrangement* outputs,
                                         std::int32_t outputCount) {
    if (inputCount != 1 || outputCount != 1 || inputs == nullptr || outputs == nullptr ||
        inputs[0] != outputs[0] ||
        (inputs[0] != vst3::arrangementMono && inputs[0] != vst3::arrangementStereo)) {
        return vst3::resultFalse;
    }
    channels = inputs[0] == vst3::arrangementMono ? 1 : 2;
    return vst3::resultTrue;
}

vst3::tresult Plugin::getBusArrangement(std::int32_t direction, std::int32_t index,
                                        vst3::SpeakerArrangement& arrangement) {
    if (index != 0 || (direction != vst3::busInput && direction != vst3::busOutput)) {
        return vst3::invalidArgument;
    }
    arrangement = channels == 1 ? vst3::arrangementMono : vst3::arrangementStereo;
    return vst3::resultOk;
}

vst3::tresult Plugin::canProcessSampleSize(std::int32_t symbolicSampleSize) {
    return symbolicSampleSize == vst3::sample32 ? vst3::resultTrue : vst3::resultFalse;
}

vst3::tresult Plugin::setupProcessing(vst3::ProcessSetup& setup) {
    if (setup.symbolicSampleSize != vst3::sample32 || !supportsRate(setup.sampleRate)) {
        return vst3::resultFalse;
    }
    sampleRate = setup.sampleRate;
    return vst3::resultOk;
}

std::uint32_t Plugin::getTailSamples() {
    return std::uint32_t(std::ceil(tailSeconds * sampleRate));
}

vst3::tresult Plugin::process(vst3::ProcessData& data) {
    const std::uint32_t frames = data.numSamples > 0 ? std::uint32_t(data.numSamples) : 0;
    std::array<const float*, 2> in{};
    std::array<float*, 2> out{};
    if (frames > 0) {
        if (data.symbolicSampleSize != vst3::sample32 || data.numInputs < 1 ||
            data.numOutputs < 1 || data.inputs == nullptr || data.outputs == nullptr ||
            data.inputs[0].numChannels != std::int32_t(channels) ||
            data.outputs[0].numChannels != std::int32_t(channels) ||
            data.inputs[0].channelBuffers32 == nullptr ||
            data.outputs[0].channelBuffers32 == nullptr) {
            return vst3::invalidArgument;
        }
        if (!takeChannels(data.inputs[0].channelBuffers32, data.outputs[0].channelBuffers32,
                          channels, in, out)) {
            return vst3::invalidArgument;
        }
    }
    instance.process(in.data(), out.data(), frames, channels, [&](auto& changes) {
        if (data.inputParameterChanges != nullptr) {
            decodeCorners(*data.inputParameterChanges, variant(), frames, changes);
        }
    });
    announceValues(data.outputParameterChanges);
    // A bit for each output channel whose every sample is zero, worked out from what was written:
    // a silent input does not make a silent output while the filters ring out.
    if (frames > 0) {
        std::uint64_t silent = 0;
        for (std::uint32_t c = 0; c < channels; ++c) {
            if (std::all_of(out[c], out[c] + frames, [](float x) { return x == 0; })) {
                silent |= std::uint64_t(1) << c;
            }
        }
        data.outputs[0].silenceFlags = silent;
    }
    return vst3::resultOk;
}

} // namespace orvane::vst3plugin
