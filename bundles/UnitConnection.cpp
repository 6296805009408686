#include "bundles/UnitConnection.h"

#include "variants/Codes.h"

#include <AudioToolbox/AudioToolbox.h>

namespace orvane::editor {

namespace {

class UnitConnection final : public Connection {
public:
    explicit UnitConnection(AudioComponentInstance instance) : unit(instance) {}

    void readParameter(std::uint32_t id, float& value) override {
        AudioUnitGetParameter(unit, id, kAudioUnitScope_Global, 0, &value);
    }

    bool bypassed() override {
        UInt32 flag = 0;
        UInt32 size = sizeof flag;
        AudioUnitGetProperty(unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0,
                             &flag, &size);
        return flag != 0;
    }

    void readMeters(std::array<float, 2>& meters) override {
        UInt32 size = sizeof meters;
        AudioUnitGetProperty(unit, meterProperty, kAudioUnitScope_Global, 0, meters.data(), &size);
    }

    bool setParameter(std::uint32_t id, float value) override {
        const AudioUnitParameter parameter = parameterOf(id);
        return AUParameterSet(nullptr, this, &parameter, value, 0) == noErr;
    }

    void gesture(std::uint32_t id, bool begin) override {
        AudioUnitEvent event{};
        event.mEventType = begin ? kAudioUnitEvent_BeginParameterChangeGesture
                                 : kAudioUnitEvent_EndParameterChangeGesture;
        event.mArgument.mParameter = parameterOf(id);
        AUEventListenerNotify(nullptr, this, &event);
    }

private:
    AudioUnitParameter parameterOf(std::uint32_t id) const {
        return {unit, id, kAudioUnitScope_Global, 0};
    }

    AudioComponentInstance unit;
};

} // namespace

std::unique_ptr<Connection> unitConnection(AudioComponentInstance unit) {
    // The connection is what the host's listeners hear as the source of changes and gestures.
    return unit != nullptr ? std::make_unique<UnitConnection>(unit) : nullptr;
}

} // namespace orvane::editor
