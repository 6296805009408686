#pragma once

#include "core/AutomationQueue.h"

#include <AudioToolbox/AUComponent.h>

#include <cmath>
#include <cstdint>

namespace velmorstrip {

namespace detail {

inline OSStatus check(const AudioUnitParameterEvent& e, std::uint32_t parameterCount) {
    if (e.scope != 0 || e.element != 0 || e.parameter >= parameterCount) {
        return kAudioUnitErr_InvalidParameter;
    }
    const bool finite = e.eventType == kParameterEvent_Ramped
                            ? std::isfinite(e.eventValues.ramp.startValue) &&
                                  std::isfinite(e.eventValues.ramp.endValue)
                            : e.eventType == kParameterEvent_Immediate &&
                                  std::isfinite(e.eventValues.immediate.value);
    return finite ? OSStatus(noErr) : OSStatus(kAudioUnitErr_InvalidParameterValue);
}

template <class Normalise>
Event convert(const AudioUnitParameterEvent& e, Normalise& normalise) {
    Event event;
    event.parameter = e.parameter;
    if (e.eventType == kParameterEvent_Immediate) {
        event.offset = e.eventValues.immediate.bufferOffset;
        event.startValue = normalise(e.parameter, e.eventValues.immediate.value);
        return event;
    }
    const auto& r = e.eventValues.ramp;
    event.kind = Event::ramp;
    event.startValue = normalise(e.parameter, r.startValue);
    event.endValue = normalise(e.parameter, r.endValue);
    event.duration = r.durationInFrames;
    if (r.startBufferOffset >= 0) {
        event.offset = std::uint32_t(r.startBufferOffset);
        return event;
    }
    const auto past = std::uint64_t(-std::int64_t(r.startBufferOffset));
    if (past >= event.duration) {
        event.duration = 0;
        event.startValue = event.endValue;
        return event;
    }
    const float span = event.endValue - event.startValue;
    event.startValue = normalise(
        e.parameter, static_cast<float>(double(event.startValue) +
                                        double(span) * double(past) / double(event.duration)));
    event.duration -= std::uint32_t(past);
    return event;
}

} // namespace detail

// Any thread. Host-scheduled parameter events taken into a queue of `capacity` events for
// parameters 0 to parameterCount - 1, the same ring as every other timed change: the whole batch
// is checked before any of it is pushed, then each event is pushed with its values normalised;
// a ramp that began before this block starts part way along (or, wholly past, at its end
// value). Stops at the first push that fails; push(event) gives whether it went in.
template <class Normalise, class Push>
OSStatus schedule(const AudioUnitParameterEvent* events, UInt32 count, std::uint32_t capacity,
                  std::uint32_t parameterCount, Normalise&& normalise, Push&& push) {
    if (events == nullptr && count > 0) {
        return kAudioUnitErr_InvalidParameterValue;
    }
    if (count == 0) {
        return noErr;
    }
    if (count > capacity) {
        return kAudioUnitErr_CannotDoInCurrentContext;
    }
    for (UInt32 k = 0; k < count; ++k) {
        if (const OSStatus refused = detail::check(events[k], parameterCount); refused != noErr) {
            return refused;
        }
    }
    for (UInt32 k = 0; k < count; ++k) {
        if (!push(detail::convert(events[k], normalise))) {
            return kAudioUnitErr_CannotDoInCurrentContext;
        }
    }
    return noErr;
}

} // namespace velmorstrip
