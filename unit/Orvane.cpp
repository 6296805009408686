// The effect unit: the platform's calls translated onto the instance.

#include "unit/Orvane.h"

#include "core/FactoryPreset.h"
#include "core/Parameters.h"
#include "core/RenderDriver.h"
#include "unit/Automation.h"
#include "unit/StateValidation.h"
#include "variants/Component.h"
#include "variants/Identity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace orvane {

Orvane::Orvane(AudioComponentInstance componentInstance, const Variant& variant)
    : AUEffectBase(componentInstance, /*inProcessesInPlace=*/false), instance(variant, *this) {
    CreateElements();
    for (AudioUnitParameterID id = 0; id < parameterCount; ++id) {
        Globals()->SetParameter(id, definitions[id].defaultValue);
    }
    SetAFactoryPresetAsCurrent({0, CFSTR(ORVANE_FACTORY_PRESET_NAME)});
}

// Host thread, uninitialised. The engine is prepared here, from the values set so far.
OSStatus Orvane::Initialize() {
    const Float64 rate = GetSampleRate();
    if (!supportsRate(rate)) {
        return kAudioUnitErr_FormatNotSupported;
    }
    if (const OSStatus refused = AUEffectBase::Initialize(); refused != noErr) {
        return refused;
    }
    channels = GetNumberOfChannels();
    instance.activate(rate);
    instance.prepare(instance.values());
    return noErr;
}

// Any host thread, any state. Leaves the engine to the render thread: it is prepared afresh at
// the next render call.
OSStatus Orvane::Reset(AudioUnitScope, AudioUnitElement) {
    instance.reset();
    return noErr;
}

// Host thread.
OSStatus Orvane::GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope,
                                 AudioUnitElement element, UInt32& size, bool& writable) {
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
OSStatus Orvane::GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                             void* data) {
    if (scope == kAudioUnitScope_Global && element == 0) {
        if (id == meterProperty) {
            const MeterReading m = instance.meters();
            const std::array<Float32, 2> meters{m.level, m.reduction};
            std::memcpy(data, meters.data(), sizeof meters);
            return noErr;
        }
        if (id == kAudioUnitProperty_CocoaUI) {
            return describeView(*static_cast<AudioUnitCocoaViewInfo*>(data));
        }
    }
    return AUEffectBase::GetProperty(id, scope, element, data);
}

// Any thread. Offset 0 writes the store now; a later offset queues an immediate event for the
// next render call.
OSStatus Orvane::SetParameter(AudioUnitParameterID id, AudioUnitScope scope,
                              AudioUnitElement element, AudioUnitParameterValue value,
                              UInt32 bufferOffset) {
    if (scope != kAudioUnitScope_Global || element != 0 || !instance.exposes(id)) {
        return kAudioUnitErr_InvalidParameter;
    }
    if (!std::isfinite(value)) {
        return kAudioUnitErr_InvalidParameterValue;
    }
    value = clampToRange(id, value);
    if (bufferOffset == 0) {
        return AUBase::SetParameter(id, scope, element, value, 0);
    }
    velmorstrip::Event event;
    event.offset = bufferOffset;
    event.parameter = id;
    event.startValue = value;
    return instance.schedule(event) ? OSStatus(noErr)
                                    : OSStatus(kAudioUnitErr_CannotDoInCurrentContext);
}

// Any thread.
OSStatus Orvane::ScheduleParameter(const AudioUnitParameterEvent* events, UInt32 count) {
    if (count > instance.scheduleCapacity) {
        return kAudioUnitErr_CannotDoInCurrentContext;
    }
    if (events != nullptr &&
        std::any_of(events, events + count, [this](const AudioUnitParameterEvent& e) {
            return !instance.exposes(e.parameter);
        })) {
        return kAudioUnitErr_InvalidParameter;
    }
    return velmorstrip::schedule(
        events, count, instance.scheduleCapacity, parameterCount, clampToRange,
        [this](const velmorstrip::Event& event) { return instance.schedule(event); });
}

// Any thread.
OSStatus Orvane::GetParameterList(AudioUnitScope scope, AudioUnitParameterID* list, UInt32& count) {
    const auto& exposed = instance.variant().exposed;
    const bool global = scope == kAudioUnitScope_Global;
    count = global ? UInt32(exposed.size()) : 0;
    if (global && list != nullptr) {
        std::copy(exposed.begin(), exposed.end(), list);
    }
    return noErr;
}

// Host thread. Nothing changes unless the whole state is one this unit could have saved.
OSStatus Orvane::RestoreState(CFPropertyListRef state) {
    if (!velmorstate::validate(state, definitions, subtypeOf(instance.variant()),
                               manufacturerCode)) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    if (const OSStatus refused = AUBase::RestoreState(state); refused != noErr) {
        return refused;
    }
    instance.restored();
    return noErr;
}

Float64 Orvane::GetTailTime() {
    return tailSeconds;
}

UInt32 Orvane::SupportedNumChannels(const AUChannelInfo** info) {
    static constexpr std::array<AUChannelInfo, 2> configurations{{{1, 1}, {2, 2}}};
    if (info != nullptr) {
        *info = configurations.data();
    }
    return configurations.size();
}

OSStatus Orvane::describeView(AudioUnitCocoaViewInfo& info) const {
    // The bundle this unit came from, among those the process has loaded, by its identifier.
    const CFStringRef identifier = CFStringCreateWithCString(
        nullptr, bundleIdentifierOf(instance.variant()).c_str(), kCFStringEncodingUTF8);
    const CFBundleRef bundle = CFBundleGetBundleWithIdentifier(identifier);
    CFRelease(identifier);
    if (bundle == nullptr) {
        return kAudioUnitErr_InvalidProperty;
    }
    info.mCocoaAUViewBundleLocation = CFBundleCopyBundleURL(bundle);
    info.mCocoaAUViewClass[0] = CFStringCreateWithCString(
        nullptr, viewFactoryClass(instance.variant()).c_str(), kCFStringEncodingUTF8);
    return noErr;
}

OSStatus Orvane::GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id,
                                  AudioUnitParameterInfo& info) {
    if (scope != kAudioUnitScope_Global || !instance.exposes(id)) {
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
    std::array<const float*, 2> in{};
    std::array<float*, 2> out{};
    for (UInt32 c = 0; c < channels; ++c) {
        in[c] = static_cast<const float*>(input.mBuffers[c].mData);
        out[c] = static_cast<float*>(output.mBuffers[c].mData);
        if (frames > 0 && (in[c] == nullptr || out[c] == nullptr)) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
    }

    // Scheduled changes arrive through the queue from any thread; the kit bypasses on its own.
    instance.process(in.data(), out.data(), frames, channels, [](auto&) {});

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
    return noErr;
}

} // namespace orvane
