#include "Shared.h"

namespace testbundle {

std::atomic<UInt32>& liveInstances() {
    static std::atomic<UInt32> count{0};
    return count;
}

bool customPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                        UInt32& size, bool& writable) {
    if ((id != kInstanceCountProperty && id != kProcessCallsProperty) ||
        scope != kAudioUnitScope_Global || element != 0) {
        return false;
    }
    size = sizeof(UInt32);
    writable = false;
    return true;
}

bool customProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                    void* data, UInt32 processCalls) {
    UInt32 size = 0;
    bool writable = false;
    if (!customPropertyInfo(id, scope, element, size, writable)) {
        return false;
    }
    const UInt32 value = id == kInstanceCountProperty ? liveInstances().load() : processCalls;
    std::memcpy(data, &value, sizeof value);
    return true;
}

} // namespace testbundle
