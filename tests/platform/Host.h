#pragma once
// What the bundle tests share: a host's view of a unit through the C API alone.

#include "Scratch.h"

#include <AudioToolbox/AudioToolbox.h>
#include <OrvanePlatform/ComponentRegistry.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace platformtest {

constexpr OSType testManufacturer = 0x5473746D; // 'Tstm'
constexpr OSType gainSubtype = 0x54476169;      // 'TGai'
constexpr OSType invertSubtype = 0x54496E76;    // 'TInv'
constexpr AudioUnitPropertyID instanceCountProperty = 64000;
constexpr AudioUnitPropertyID processCallsProperty = 64001;

inline AudioComponent findComponent(OSType subtype) {
    const AudioComponentDescription wanted{kAudioUnitType_Effect, subtype, testManufacturer, 0, 0};
    return AudioComponentFindNext(nullptr, &wanted);
}

// One instance, disposed with the object.
class Instance {
public:
    explicit Instance(OSType subtype) {
        AudioComponent component = findComponent(subtype);
        if (component != nullptr) {
            status = AudioComponentInstanceNew(component, &unit);
        }
    }
    ~Instance() {
        if (unit != nullptr) {
            AudioComponentInstanceDispose(unit);
        }
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    AudioUnit unit = nullptr;
    OSStatus status = kAudio_FileNotFoundError;
};

inline AudioStreamBasicDescription floatFormat(UInt32 channels, Float64 rate = 48000) {
    return {rate,
            kAudioFormatLinearPCM,
            kAudioFormatFlagsNativeFloatPacked | kAudioFormatFlagIsNonInterleaved,
            4,
            1,
            4,
            channels,
            32,
            0};
}

inline OSStatus setFormat(AudioUnit unit, AudioUnitScope scope, UInt32 channels,
                          Float64 rate = 48000) {
    const AudioStreamBasicDescription format = floatFormat(channels, rate);
    return AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, scope, 0, &format,
                                sizeof format);
}

template <class T>
OSStatus getProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                     AudioUnitElement element, T& value) {
    UInt32 size = sizeof value;
    return AudioUnitGetProperty(unit, id, scope, element, &value, &size);
}

template <class T>
OSStatus setProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                     AudioUnitElement element, const T& value) {
    return AudioUnitSetProperty(unit, id, scope, element, &value, sizeof value);
}

// A buffer list with its own storage: channels × frames floats, or NULL data pointers.
class Buffers {
public:
    Buffers(UInt32 channels, UInt32 frames, bool withData = true)
        : samples(channels, std::vector<Float32>(frames, 0.0f)),
          storage(std::make_unique<std::byte[]>(offsetof(AudioBufferList, mBuffers) +
                                                sizeof(AudioBuffer) * channels)) {
        list = reinterpret_cast<AudioBufferList*>(storage.get());
        list->mNumberBuffers = channels;
        for (UInt32 c = 0; c < channels; ++c) {
            list->mBuffers[c] = {1, frames * 4, withData ? samples[c].data() : nullptr};
        }
    }
    const Float32* channel(UInt32 c) const {
        return static_cast<const Float32*>(list->mBuffers[c].mData);
    }

    std::vector<std::vector<Float32>> samples;
    std::unique_ptr<std::byte[]> storage;
    AudioBufferList* list;
};

} // namespace platformtest
