#pragma once
// What both test bundles compile from the same source: their own instance count and the custom
// properties that report it. The symbols have the same names in both bundles, so the count a host
// reads shows whether each bundle kept its own statics.

#include <AudioUnitSDK/AudioUnitSDK.h>

#include <atomic>
#include <cstring>

namespace testbundle {

enum : AudioUnitPropertyID {
    kInstanceCountProperty = 64000, // UInt32: live instances of this bundle's unit
    kProcessCallsProperty = 64001,  // UInt32: ProcessBufferLists calls of this instance
};

std::atomic<UInt32>& liveInstances();

// Counts the instances of the unit it is a member of.
struct InstanceCounter {
    InstanceCounter() { liveInstances().fetch_add(1); }
    ~InstanceCounter() { liveInstances().fetch_sub(1); }
    InstanceCounter(const InstanceCounter&) = delete;
    InstanceCounter& operator=(const InstanceCounter&) = delete;
};

// Answers the two custom properties; false when the property is not one of them.
bool customPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                        UInt32& size, bool& writable);
bool customProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                    void* data, UInt32 processCalls);

} // namespace testbundle
