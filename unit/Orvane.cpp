// The effect unit a host talks to: one per bundle, built for the variant ORVANE_VARIANT names.

#include "core/FactoryPreset.h"
#include "core/Parameters.h"
#include "core/RenderDriver.h"
#include "core/VariantEngine.h"
#include "unit/Automation.h"
#include "unit/StateValidation.h"
#include "variants/Component.h"
#include "variants/OwnBundle.h"
#include "variants/ThisVariant.h"

#include <AudioUnitSDK/AUEffectBase.h>
#include <AudioUnitSDK/AUPlugInDispatch.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

using namespace orvane;

class Orvane final : public ausdk::AUEffectBase {
public:
    // Host thread, inside the kit's open call.
    explicit Orvane(AudioComponentInstance instance)
        : AUEffectBase(instance, /*inProcessesInPlace=*/false) {
        CreateElements();
        for (AudioUnitParameterID id = 0; id < parameterCount; ++id) {
            Globals()->SetParameter(id, definitions[id].defaultValue);
        }
        SetAFactoryPresetAsCurrent({0, CFSTR(ORVANE_FACTORY_PRESET_NAME)});
    }

    // Host thread, uninitialised.
    OSStatus Initialize() override {
        const Float64 rate = GetSampleRate();
        if (!supportsRate(rate)) {
            return kAudioUnitErr_FormatNotSupported;
        }
        if (const OSStatus refused = AUEffectBase::Initialize(); refused != noErr) {
            return refused;
        }
        channels = GetNumberOfChannels();
        engine.prepare(rate, storedValues());
        return noErr;
    }

    // Any host thread, any state. Leaves the engine to the render thread: it is prepared
    // afresh at the next render call.
    OSStatus Reset(AudioUnitScope, AudioUnitElement) override {
        automation.bump();
        preparePending.store(true, std::memory_order_release);
        meterPower.store(noMeterPower, std::memory_order_release);
        reductionMeter.store(0, std::memory_order_release);
        return noErr;
    }

    // Host thread.
    OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                             UInt32& size, bool& writable) override {
        if (scope == kAudioUnitScope_Global && element == 0) {
            if (id == meterProperty) {
                size = 2 * sizeof(Float32);
                writable = false;
                return noErr;
            }
            if (id == kAudioUnitProperty_CocoaUI) {
                size = sizeof(AudioUnitCocoaViewInfo);
                writable = false;
                return noErr;
            }
        }
        return AUEffectBase::GetPropertyInfo(id, scope, element, size, writable);
    }

    // Host or editor thread.
    OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                         void* data) override {
        if (scope == kAudioUnitScope_Global && element == 0) {
            if (id == meterProperty) {
                const double power = meterPower.load(std::memory_order_relaxed);
                const std::array<Float32, 2> meters{
                    power == noMeterPower ? meterRest : static_cast<Float32>(meterLevel(power)),
                    reductionMeter.load(std::memory_order_relaxed)};
                std::memcpy(data, meters.data(), sizeof meters);
                return noErr;
            }
            if (id == kAudioUnitProperty_CocoaUI) {
                return describeView(*static_cast<AudioUnitCocoaViewInfo*>(data));
            }
        }
        return AUEffectBase::GetProperty(id, scope, element, data);
    }

    // Any thread. Offset 0 writes the store now; a later offset queues an immediate event for
    // the next render call.
    OSStatus SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                          AudioUnitParameterValue value, UInt32 bufferOffset) override {
        if (scope != kAudioUnitScope_Global || element != 0 || !isExposed(id)) {
            return kAudioUnitErr_InvalidParameter;
        }
        if (!std::isfinite(value)) {
            return kAudioUnitErr_InvalidParameterValue;
        }
        value = normalize(id, value);
        if (bufferOffset == 0) {
            return AUBase::SetParameter(id, scope, element, value, 0);
        }
        velmorstrip::Event event;
        event.offset = bufferOffset;
        event.parameter = id;
        event.startValue = value;
        return automation.push(event) ? OSStatus(noErr)
                                      : OSStatus(kAudioUnitErr_CannotDoInCurrentContext);
    }

    // Any thread.
    OSStatus ScheduleParameter(const AudioUnitParameterEvent* events, UInt32 count) override {
        if (count > automation.capacity) {
            return kAudioUnitErr_CannotDoInCurrentContext;
        }
        if (events != nullptr &&
            std::any_of(events, events + count,
                        [](const AudioUnitParameterEvent& e) { return !isExposed(e.parameter); })) {
            return kAudioUnitErr_InvalidParameter;
        }
        return automation.schedule(events, count, normalize);
    }

    // Render thread, once per host buffer (not while bypassed).
    OSStatus ProcessBufferLists(AudioUnitRenderActionFlags& flags, const AudioBufferList& input,
                                AudioBufferList& output, UInt32 frames) override;

    // Any thread.
    OSStatus GetParameterList(AudioUnitScope scope, AudioUnitParameterID* list,
                              UInt32& count) override {
        const bool global = scope == kAudioUnitScope_Global;
        count = global ? UInt32(variant.exposed.size()) : 0;
        if (global && list != nullptr) {
            std::copy(variant.exposed.begin(), variant.exposed.end(), list);
        }
        return noErr;
    }

    // Any thread. The caller releases the name.
    OSStatus GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id,
                              AudioUnitParameterInfo& info) override;

    // Host thread. Nothing changes unless the whole state is one this unit could have saved.
    OSStatus RestoreState(CFPropertyListRef state) override {
        if (!velmorstate::validate(state, definitions, registration.subtype, manufacturerCode)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        if (const OSStatus refused = AUBase::RestoreState(state); refused != noErr) {
            return refused;
        }
        automation.bump();
        preparePending.store(true, std::memory_order_release);
        return noErr;
    }

    Float64 GetTailTime() override { return tailSeconds; }
    bool SupportsTail() override { return true; }

    UInt32 SupportedNumChannels(const AUChannelInfo** info) override {
        static constexpr std::array<AUChannelInfo, 2> configurations{{{1, 1}, {2, 2}}};
        if (info != nullptr) {
            *info = configurations.data();
        }
        return configurations.size();
    }

private:
    ParameterVector storedValues() {
        ParameterVector values;
        const ausdk::AUElement& globals = *Globals();
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            values[id] = globals.GetParameter(id); // all nine exist from construction
        }
        return values;
    }

    static OSStatus describeView(AudioUnitCocoaViewInfo& info) {
        const CFBundleRef bundle = ownBundle();
        if (bundle == nullptr) {
            return kAudioUnitErr_InvalidProperty;
        }
        info.mCocoaAUViewBundleLocation = CFBundleCopyBundleURL(bundle);
        info.mCocoaAUViewClass[0] = CFStringCreateWithCString(
            nullptr, ORVANE_TEXT(ORVANE_VIEW_FACTORY), kCFStringEncodingUTF8);
        return noErr;
    }

    Engine engine;
    velmorstrip::Automation<parameterCount> automation;
    std::atomic<bool> preparePending{false};
    // The channel count of the formats, 1 or 2 (as Initialize accepts), fixed while initialised.
    UInt32 channels = 0;
    // The output meter's power after the last render: the level is worked out by whoever reads
    // it, off the render thread.
    static constexpr double noMeterPower = -1; // nothing rendered since the last reset
    std::atomic<double> meterPower{noMeterPower};
    static_assert(std::atomic<double>::is_always_lock_free);
    std::atomic<float> reductionMeter{0};
};

OSStatus Orvane::GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id,
                                  AudioUnitParameterInfo& info) {
    if (scope != kAudioUnitScope_Global || !isExposed(id)) {
        return kAudioUnitErr_InvalidParameter;
    }
    const Definition& d = definitions[id];
    info = {};
    info.cfNameString = CFStringCreateWithCString(nullptr, d.name, kCFStringEncodingUTF8);
    info.minValue = d.minimum;
    info.maxValue = d.maximum;
    info.defaultValue = d.defaultValue;
    switch (d.unit) {
    case Unit::none:
        info.unit = kAudioUnitParameterUnit_Boolean;
        break;
    case Unit::percent:
        info.unit = kAudioUnitParameterUnit_Percent;
        break;
    case Unit::decibels:
        info.unit = kAudioUnitParameterUnit_Decibels;
        break;
    case Unit::hertz:
        info.unit = kAudioUnitParameterUnit_Hertz;
        break;
    }
    info.flags = kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable |
                 kAudioUnitParameterFlag_HasCFNameString | kAudioUnitParameterFlag_CFNameRelease;
    if (!d.isSwitch) {
        info.flags |= kAudioUnitParameterFlag_CanRamp;
    }
    if (d.logarithmic) {
        info.flags |= kAudioUnitParameterFlag_DisplayLogarithmic;
    }
    return noErr;
}

OSStatus Orvane::ProcessBufferLists(AudioUnitRenderActionFlags& flags, const AudioBufferList& input,
                                    AudioBufferList& output, UInt32 frames) {
    if (input.mNumberBuffers != channels || output.mNumberBuffers != channels) {
        return kAudioUnitErr_FormatNotSupported;
    }
    ParameterVector snapshot = storedValues();
    // A plain load first: the exchange is a locked instruction, wanted only after a reset.
    if (preparePending.load(std::memory_order_relaxed) &&
        preparePending.exchange(false, std::memory_order_seq_cst)) {
        engine.prepare(GetSampleRate(), snapshot);
    }
    std::array<const float*, 2> in{};
    std::array<float*, 2> out{};
    for (UInt32 c = 0; c < channels; ++c) {
        in[c] = static_cast<const float*>(input.mBuffers[c].mData);
        out[c] = static_cast<float*>(output.mBuffers[c].mData);
        if (frames > 0 && (in[c] == nullptr || out[c] == nullptr)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
    }

    renderBlock(
        engine, automation, snapshot, in.data(), out.data(), frames, channels,
        [this](std::uint32_t id, float value) { Globals()->SetParameterOrError(id, value); });

    // The kit zeroes the output while this flag stands: a tail decayed below 1e-20 becomes
    // exact silence, anything louder reaches the host.
    if (frames > 0 && (flags & kAudioUnitRenderAction_OutputIsSilence) != 0) {
        const auto audible = [](float x) {
            return std::fabs(x) > 1e-20f;
        };
        for (UInt32 c = 0; c < channels; ++c) {
            if (std::any_of(out[c], out[c] + frames, audible)) {
                flags &= ~AudioUnitRenderActionFlags(kAudioUnitRenderAction_OutputIsSilence);
                break;
            }
        }
    }

    meterPower.store(engine.meterPower(), std::memory_order_relaxed);
    reductionMeter.store(static_cast<float>(engine.reductionDb()), std::memory_order_relaxed);
    return noErr;
}

} // namespace

extern "C" __attribute__((visibility("default"))) AudioComponentPlugInInterface*
ORVANE_FACTORY(const AudioComponentDescription* description) {
    return ausdk::APFactory<ausdk::AUBaseLookup, Orvane>::Factory(description);
}
