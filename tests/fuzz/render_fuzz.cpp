// Rendering as a careless or hostile host might drive it: any stream formats, block limit,
// in-place and bypass settings and parameter values, then render calls with any frame counts,
// action flags and buffer lists (null or short buffers, wrong counts), fed any samples.
#include "FuzzRig.h"

#include <cstring>
#include <vector>

using namespace orvane;
using namespace orvane::fuzz;

namespace {

struct Host {
    FuzzedDataProvider& in;
    std::vector<std::vector<float>> supplied; // input the callback lends when the unit has none
};

float anySample(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? in.ConsumeFloatingPointInRange<float>(-1, 1)
                            : in.ConsumeFloatingPoint<float>();
}

OSStatus supply(void* context, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32,
                UInt32 frames, AudioBufferList* list) {
    auto& host = *static_cast<Host*>(context);
    if (host.in.ConsumeProbability<float>() < 0.02f) {
        return kAudio_ParamError; // a host whose input fails
    }
    host.supplied.resize(list->mNumberBuffers);
    for (UInt32 b = 0; b < list->mNumberBuffers; ++b) {
        AudioBuffer& buffer = list->mBuffers[b];
        if (buffer.mData == nullptr) {
            host.supplied[b].assign(frames, 0.0f);
            buffer.mData = host.supplied[b].data();
            buffer.mDataByteSize = frames * UInt32(sizeof(float));
        }
        auto* samples = static_cast<float*>(buffer.mData);
        for (UInt32 n = 0; n < buffer.mDataByteSize / sizeof(float); ++n) {
            samples[n] = anySample(host.in);
        }
    }
    return noErr;
}

AudioStreamBasicDescription anyFormat(FuzzedDataProvider& in) {
    AudioStreamBasicDescription f{48000,
                                  kAudioFormatLinearPCM,
                                  kAudioFormatFlagsNativeFloatPacked |
                                      kAudioFormatFlagIsNonInterleaved,
                                  4,
                                  1,
                                  4,
                                  2,
                                  32,
                                  0};
    if (in.ConsumeBool()) {
        const double rates[] = {1, 7999, 8000, 44100, 384000, 384001, 1e7, 0, -48000};
        f.mSampleRate =
            in.ConsumeBool() ? in.PickValueInArray(rates) : in.ConsumeFloatingPoint<double>();
    }
    f.mChannelsPerFrame = in.ConsumeIntegralInRange<UInt32>(0, 8);
    if (in.ConsumeProbability<float>() < 0.2f) {
        f.mFormatFlags = in.ConsumeIntegral<UInt32>();
        f.mBytesPerFrame = in.ConsumeIntegralInRange<UInt32>(0, 16);
        f.mBytesPerPacket = in.ConsumeIntegralInRange<UInt32>(0, 16);
        f.mFramesPerPacket = in.ConsumeIntegralInRange<UInt32>(0, 2);
        f.mBitsPerChannel = in.ConsumeIntegralInRange<UInt32>(0, 64);
    }
    return f;
}

void setProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, UInt32 value) {
    AudioUnitSetProperty(unit, id, scope, 0, &value, sizeof value);
}

// One render call into a buffer list the input describes; the output checked when it succeeds.
void render(AudioUnit unit, FuzzedDataProvider& in, Float64& sampleTime, bool bypassed) {
    const UInt32 frames = in.ConsumeBool() ? in.ConsumeIntegralInRange<UInt32>(0, 4096)
                                           : in.ConsumeIntegral<UInt32>();
    const UInt32 buffers = in.ConsumeIntegralInRange<UInt32>(0, 4);
    std::vector<std::byte> listStorage(offsetof(AudioBufferList, mBuffers) +
                                       sizeof(AudioBuffer) * std::max<UInt32>(buffers, 1));
    auto* list = reinterpret_cast<AudioBufferList*>(listStorage.data());
    list->mNumberBuffers = buffers;
    std::vector<std::vector<float>> storage(buffers);
    const UInt32 wanted = std::min<UInt32>(frames, 1 << 16);
    for (UInt32 b = 0; b < buffers; ++b) {
        AudioBuffer& buffer = list->mBuffers[b];
        buffer.mNumberChannels = in.ConsumeIntegralInRange<UInt32>(0, 2);
        if (in.ConsumeProbability<float>() < 0.2f) {
            buffer.mData = nullptr;
            buffer.mDataByteSize = in.ConsumeIntegral<UInt32>();
            continue;
        }
        // Exactly as large as it claims, so that a write past its end is caught.
        storage[b].resize(in.ConsumeBool() ? wanted : in.ConsumeIntegralInRange<UInt32>(0, wanted));
        buffer.mData = storage[b].data();
        buffer.mDataByteSize = UInt32(storage[b].size() * sizeof(float));
    }
    AudioUnitRenderActionFlags flags =
        in.ConsumeBool() ? 0 : in.ConsumeIntegral<AudioUnitRenderActionFlags>();
    AudioTimeStamp time{};
    time.mSampleTime = sampleTime;
    time.mFlags = kAudioTimeStampSampleTimeValid;
    sampleTime += in.ConsumeBool() ? frames : 0;
    if (AudioUnitRender(unit, &flags, &time, 0, frames, list) != noErr || bypassed) {
        return;
    }
    for (UInt32 b = 0; b < list->mNumberBuffers; ++b) {
        const auto* samples = static_cast<const float*>(list->mBuffers[b].mData);
        for (UInt32 n = 0; samples != nullptr && n < list->mBuffers[b].mDataByteSize / 4; ++n) {
            ORVANE_FUZZ_CHECK(std::isfinite(samples[n]));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    static const AudioComponent component = host::findComponent(std::string(variant.name));
    AudioUnit unit = nullptr;
    ORVANE_FUZZ_CHECK(AudioComponentInstanceNew(component, &unit) == noErr);
    Host host{in, {}};
    const AURenderCallbackStruct callback{supply, &host};
    AudioUnitSetProperty(unit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0,
                         &callback, sizeof callback);

    const AudioStreamBasicDescription format = anyFormat(in);
    const AudioStreamBasicDescription output = in.ConsumeBool() ? format : anyFormat(in);
    AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, &format,
                         sizeof format);
    AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, &output,
                         sizeof output);
    setProperty(unit, kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global,
                in.ConsumeBool() ? 4096 : in.ConsumeIntegralInRange<UInt32>(0, 9000));
    setProperty(unit, kAudioUnitProperty_InPlaceProcessing, kAudioUnitScope_Global,
                in.ConsumeBool() ? 0 : 1);
    const bool bypassed = in.ConsumeProbability<float>() < 0.1f;
    setProperty(unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, bypassed ? 1 : 0);
    for (int n = in.ConsumeIntegralInRange(0, 9); n > 0; --n) {
        AudioUnitSetParameter(unit, in.ConsumeIntegralInRange<AudioUnitParameterID>(0, 9),
                              kAudioUnitScope_Global, 0, in.ConsumeFloatingPoint<float>(), 0);
    }

    if (AudioUnitInitialize(unit) == noErr) {
        Float64 sampleTime = 0;
        for (int call = in.ConsumeIntegralInRange(1, 6); call > 0; --call) {
            render(unit, in, sampleTime, bypassed);
        }
    }
    for (AudioUnitParameterID id = 0; id < parameterCount; ++id) {
        float v = 0;
        AudioUnitGetParameter(unit, id, kAudioUnitScope_Global, 0, &v);
        ORVANE_FUZZ_CHECK(v >= definitions[id].minimum && v <= definitions[id].maximum);
    }
    AudioUnitUninitialize(unit);
    AudioComponentInstanceDispose(unit);
    return 0;
}
