#pragma once

#include "core/Instance.h"
#include "variants/Variant.h"

#include <AudioUnitSDK/AUEffectBase.h>

#include <cstdint>

namespace orvane {

// The effect unit a host talks to, for one variant: a translation of the platform's calls onto
// the instance, its values kept in the kit's parameter element, as hosts and the kit's own state
// saving read them there. A bundle makes it for its own variant.
class Orvane : public ausdk::AUEffectBase {
public:
    // Host thread, inside the kit's open call.
    Orvane(AudioComponentInstance instance, const Variant& variant);

    OSStatus Initialize() override;
    OSStatus Reset(AudioUnitScope, AudioUnitElement) override;
    OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                             UInt32& size, bool& writable) override;
    OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                         void* data) override;
    OSStatus SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                          AudioUnitParameterValue value, UInt32 bufferOffset) override;
    OSStatus ScheduleParameter(const AudioUnitParameterEvent* events, UInt32 count) override;
    OSStatus ProcessBufferLists(AudioUnitRenderActionFlags& flags, const AudioBufferList& input,
                                AudioBufferList& output, UInt32 frames) override;
    OSStatus GetParameterList(AudioUnitScope scope, AudioUnitParameterID* list,
                              UInt32& count) override;
    OSStatus GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id,
                              AudioUnitParameterInfo& info) override;
    OSStatus RestoreState(CFPropertyListRef state) override;
    Float64 GetTailTime() override;
    bool SupportsTail() override { return true; }
    UInt32 SupportedNumChannels(const AUChannelInfo** info) override;

private:
    // The instance's values, in the kit's global element: every thread reads and writes them
    // whole, without a lock.
    class KitStore {
    public:
        explicit KitStore(ausdk::AUBase& owner) : unit(owner) {}
        float get(std::uint32_t id) const { return unit.Globals()->GetParameter(id); }
        void set(std::uint32_t id, float value) { unit.Globals()->SetParameterOrError(id, value); }

    private:
        ausdk::AUBase& unit;
    };

    OSStatus describeView(AudioUnitCocoaViewInfo& info) const;

    Instance<KitStore> instance;
    // The channel count of the formats, 1 or 2 (as Initialize accepts), fixed while initialised.
    UInt32 channels = 0;
};

} // namespace orvane
