// Event listeners and AUParameterSet. Registrations live in one process-wide table; delivery
// copies the matching ones out under the lock and calls them after it, so a listener may itself
// send or register.

#include "Internal.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <time.h>
#include <vector>

// The table owns each listener through a shared_ptr, and the handle is its raw pointer. disposed
// is set under the table lock but read without it, so a delivery that copied the listener earlier
// skips it once the flag is set.
struct AUListenerBase {
    AUEventListenerProc proc;
    void* refCon;
    std::atomic<bool> disposed{false};
};

namespace {

// Forward declaration, so a Registration can point at its hook.
struct PropertyHook; // the kit-side property listener behind a property-change registration

// One entry per successful AUEventListenerAddEventType. The shared_ptr keeps the listener alive
// while the registration exists, and the hook belongs to the registration: unhook deletes it.
struct Registration {
    std::shared_ptr<AUListenerBase> listener;
    void* object;
    AudioUnitEvent event;
    PropertyHook* hook; // property changes only
};

// Holds the listener only weakly, so a unit calling back late cannot keep a disposed listener
// alive; lock() then yields nothing.
struct PropertyHook {
    std::weak_ptr<AUListenerBase> listener;
    void* object;
    AudioUnitProperty property;
};

// registrations keeps the order in which they were added, and delivery calls targets in that
// order.
struct Table {
    std::mutex mutex;
    std::vector<std::shared_ptr<AUListenerBase>> listeners;
    std::vector<Registration> registrations;
};

Table& table() {
    // Never deleted, so the table outlives static destruction.
    static auto* t = new Table;
    return *t;
}

UInt64 hostTime() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // A monotonic clock in nanoseconds: 2 s and 5 ns give 2000000005.
    return static_cast<UInt64>(now.tv_sec) * 1000000000u + static_cast<UInt64>(now.tv_nsec);
}

bool isParameterEvent(AudioUnitEventType type) {
    return type == kAudioUnitEvent_ParameterValueChange ||
           type == kAudioUnitEvent_BeginParameterChangeGesture ||
           type == kAudioUnitEvent_EndParameterChangeGesture;
}

// An exact comparison used for removal. kAUParameterListener_AnyParameter is compared literally
// here, unlike in hears(), so removing needs the same wildcard that was added.
bool sameRegistration(const AudioUnitEvent& a, const AudioUnitEvent& b) {
    if (a.mEventType != b.mEventType) {
        return false;
    }
    if (a.mEventType == kAudioUnitEvent_PropertyChange) {
        const AudioUnitProperty& x = a.mArgument.mProperty;
        const AudioUnitProperty& y = b.mArgument.mProperty;
        return x.mAudioUnit == y.mAudioUnit && x.mPropertyID == y.mPropertyID &&
               x.mScope == y.mScope && x.mElement == y.mElement;
    }
    const AudioUnitParameter& x = a.mArgument.mParameter;
    const AudioUnitParameter& y = b.mArgument.mParameter;
    return x.mAudioUnit == y.mAudioUnit && x.mParameterID == y.mParameterID &&
           x.mScope == y.mScope && x.mElement == y.mElement;
}

// Does a registration for `wanted` hear `sent`? A registration for any parameter hears every
// parameter of its unit.
bool hears(const AudioUnitEvent& wanted, const AudioUnitEvent& sent) {
    // Property changes never match here; they arrive through propertyChanged instead.
    if (wanted.mEventType != sent.mEventType || !isParameterEvent(sent.mEventType)) {
        return false;
    }
    const AudioUnitParameter& w = wanted.mArgument.mParameter;
    const AudioUnitParameter& s = sent.mArgument.mParameter;
    if (w.mAudioUnit != s.mAudioUnit) {
        return false;
    }
    // The wildcard ignores scope and element as well as the ID.
    if (w.mParameterID == kAUParameterListener_AnyParameter) {
        return true;
    }
    return w.mParameterID == s.mParameterID && w.mScope == s.mScope && w.mElement == s.mElement;
}

void propertyChanged(void* refCon, AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                     AudioUnitElement element) {
    auto* hook = static_cast<PropertyHook*>(refCon);
    // The unit filters only on property ID, so scope and element are checked here.
    if (hook->property.mScope != scope || hook->property.mElement != element) {
        return;
    }
    // Takes a strong reference for the length of the call, so the listener cannot be freed
    // mid-callback.
    std::shared_ptr<AUListenerBase> listener = hook->listener.lock();
    if (!listener || listener->disposed.load()) {
        return;
    }
    AudioUnitEvent event{};
    event.mEventType = kAudioUnitEvent_PropertyChange;
    event.mArgument.mProperty = {unit, id, scope, element};
    // Property changes carry 0 as the value.
    listener->proc(listener->refCon, hook->object, &event, hostTime(), 0);
}

void unhook(const Registration& r, bool unitAlive) {
    if (r.hook == nullptr) {
        return;
    }
    // False only when the unit is being disposed, so no call is made into a unit that is going
    // away. The hook is deleted in both cases.
    if (unitAlive) {
        AudioUnitRemovePropertyListenerWithUserData(
            r.hook->property.mAudioUnit, r.hook->property.mPropertyID, propertyChanged, r.hook);
    }
    delete r.hook;
}

OSStatus deliver(AUEventListenerRef sendingListener, void* sendingObject,
                 const AudioUnitEvent& event, AudioUnitParameterValue value) {
    struct Target {
        std::shared_ptr<AUListenerBase> listener;
        void* object;
    };
    std::vector<Target> targets;
    {
        Table& t = table();
        std::lock_guard lock(t.mutex);
        for (const Registration& r : t.registrations) {
            // With a null sendingObject, every registration of the sending listener is left out;
            // otherwise only its registration with that object is.
            const bool sender = r.listener.get() == sendingListener &&
                                (sendingObject == nullptr || sendingObject == r.object);
            if (!sender && hears(r.event, event)) {
                // Copies the shared_ptr, so the listener stays allocated until delivery ends, even
                // if it is disposed meanwhile.
                targets.push_back({r.listener, r.object});
            }
        }
    }
    // All targets of one send share one time stamp.
    const UInt64 now = hostTime();
    for (const Target& target : targets) {
        // Checked again, because the listener may be disposed after the copy was taken, including
        // from inside an earlier target's callback.
        if (!target.listener->disposed.load()) {
            target.listener->proc(target.listener->refCon, target.object, &event, now, value);
        }
    }
    return noErr;
}

} // namespace

// The run loop, mode, interval and granularity are left unnamed and never read.
OSStatus AUEventListenerCreate(AUEventListenerProc inProc, void* inCallbackRefCon, CFRunLoopRef,
                               CFStringRef, Float32, Float32, AUEventListenerRef* outListener) {
    if (inProc == nullptr || outListener == nullptr) {
        return kAudio_ParamError;
    }
    try {
        auto listener = std::make_shared<AUListenerBase>();
        listener->proc = inProc;
        listener->refCon = inCallbackRefCon;
        Table& t = table();
        std::lock_guard lock(t.mutex);
        t.listeners.push_back(listener);
        *outListener = listener.get();
        return noErr;
    } catch (...) {
        return kAudio_MemFullError;
    }
}

OSStatus AUEventListenerAddEventType(AUEventListenerRef inListener, void* inObject,
                                     const AudioUnitEvent* inEvent) {
    // Only event types 0 through 3 are accepted.
    if (inListener == nullptr || inEvent == nullptr || inEvent->mEventType > 3) {
        return kAudio_ParamError;
    }
    // Picks the union member that matches the event type, to find the unit being watched.
    const AudioUnit unit = inEvent->mEventType == kAudioUnitEvent_PropertyChange
                               ? inEvent->mArgument.mProperty.mAudioUnit
                               : inEvent->mArgument.mParameter.mAudioUnit;
    if (!audiounit::valid(unit)) {
        return kAudio_ParamError;
    }
    try {
        Table& t = table();
        // The lock is still held when the unit's AddPropertyListener runs, so that method must not
        // call these listener functions.
        std::unique_lock lock(t.mutex);
        auto owner = std::find_if(t.listeners.begin(), t.listeners.end(),
                                  [&](auto& l) { return l.get() == inListener; });
        if (owner == t.listeners.end()) {
            return kAudio_ParamError;
        }
        // hook stays null for parameter events.
        Registration r{*owner, inObject, *inEvent, nullptr};
        if (inEvent->mEventType == kAudioUnitEvent_PropertyChange) {
            r.hook = new PropertyHook{*owner, inObject, inEvent->mArgument.mProperty};
            const OSStatus status = AudioUnitAddPropertyListener(
                unit, inEvent->mArgument.mProperty.mPropertyID, propertyChanged, r.hook);
            // On failure the hook is deleted and nothing is recorded.
            if (status != noErr) {
                delete r.hook;
                return status;
            }
        }
        // No check for duplicates: registering the same event twice gives two deliveries per send,
        // and one removal drops both.
        t.registrations.push_back(r);
        return noErr;
    } catch (...) {
        return kAudio_MemFullError;
    }
}

OSStatus AUEventListenerRemoveEventType(AUEventListenerRef inListener, void* inObject,
                                        const AudioUnitEvent* inEvent) {
    if (inListener == nullptr || inEvent == nullptr) {
        return kAudio_ParamError;
    }
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto& all = t.registrations;
    // stable_partition keeps the remaining registrations in their order and moves the matches to
    // the tail, where they are unhooked and then erased.
    auto gone = std::stable_partition(all.begin(), all.end(), [&](const Registration& r) {
        return !(r.listener.get() == inListener && r.object == inObject &&
                 sameRegistration(r.event, *inEvent));
    });
    for (auto r = gone; r != all.end(); ++r) {
        // The unit is still alive here, because disposing a unit already removed its registrations
        // through forgetListenersOf.
        unhook(*r, true);
    }
    all.erase(gone, all.end());
    return noErr;
}

OSStatus AUListenerDispose(AUParameterListenerRef inListener) {
    if (inListener == nullptr) {
        return kAudio_ParamError;
    }
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto owner = std::find_if(t.listeners.begin(), t.listeners.end(),
                              [&](auto& l) { return l.get() == inListener; });
    if (owner == t.listeners.end()) {
        return kAudio_ParamError;
    }
    // Set first, so deliveries already under way skip this listener.
    inListener->disposed.store(true);
    auto& all = t.registrations;
    auto gone = std::stable_partition(all.begin(), all.end(), [&](const Registration& r) {
        return r.listener.get() != inListener;
    });
    for (auto r = gone; r != all.end(); ++r) {
        unhook(*r, true);
    }
    all.erase(gone, all.end());
    // Drops the table's reference last; the object is freed once any copy held by a delivery is
    // released.
    t.listeners.erase(owner);
    return noErr;
}

void audiounit::forgetListenersOf(AudioUnit unit) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto& all = t.registrations;
    auto gone = std::stable_partition(all.begin(), all.end(), [&](const Registration& r) {
        const AudioUnit target = r.event.mEventType == kAudioUnitEvent_PropertyChange
                                     ? r.event.mArgument.mProperty.mAudioUnit
                                     : r.event.mArgument.mParameter.mAudioUnit;
        // Reads the union member that matches each registration's type, so both parameter and
        // property registrations of the unit go.
        return target != unit;
    });
    for (auto r = gone; r != all.end(); ++r) {
        // Hooks are freed without asking the unit to remove them.
        unhook(*r, false);
    }
    all.erase(gone, all.end());
}

OSStatus AUEventListenerNotify(AUEventListenerRef inSendingListener, void* inSendingObject,
                               const AudioUnitEvent* inEvent) {
    // Only parameter events pass, so reading mParameter from the union is correct for every event
    // that gets through.
    if (inEvent == nullptr || !isParameterEvent(inEvent->mEventType) ||
        !audiounit::valid(inEvent->mArgument.mParameter.mAudioUnit)) {
        // Property changes reach listeners from the unit itself.
        return kAudio_ParamError;
    }
    try {
        AudioUnitParameterValue value = 0;
        // Listeners hear the value the unit holds now, not one supplied by the sender; gestures
        // carry 0.
        if (inEvent->mEventType == kAudioUnitEvent_ParameterValueChange) {
            const AudioUnitParameter& p = inEvent->mArgument.mParameter;
            const OSStatus status =
                AudioUnitGetParameter(p.mAudioUnit, p.mParameterID, p.mScope, p.mElement, &value);
            // If the value cannot be read, no listener is told.
            if (status != noErr) {
                return status;
            }
        }
        return deliver(inSendingListener, inSendingObject, *inEvent, value);
    } catch (...) {
        return kAudio_MemFullError;
    }
}

OSStatus AUParameterListenerNotify(AUParameterListenerRef inSendingListener, void* inSendingObject,
                                   const AudioUnitParameter* inParameter) {
    if (inParameter == nullptr) {
        return kAudio_ParamError;
    }
    AudioUnitEvent event{};
    event.mEventType = kAudioUnitEvent_ParameterValueChange;
    event.mArgument.mParameter = *inParameter;
    // Goes through AUEventListenerNotify, so the value sent is read back from the unit.
    return AUEventListenerNotify(inSendingListener, inSendingObject, &event);
}

OSStatus AUParameterSet(AUParameterListenerRef inSendingListener, void* inSendingObject,
                        const AudioUnitParameter* inParameter, AudioUnitParameterValue inValue,
                        UInt32 inBufferOffsetInFrames) {
    if (inParameter == nullptr) {
        return kAudio_ParamError;
    }
    const AudioUnitParameter& p = *inParameter;
    OSStatus status = AudioUnitSetParameter(p.mAudioUnit, p.mParameterID, p.mScope, p.mElement,
                                            inValue, inBufferOffsetInFrames);
    // When the unit refuses the value, no listener is told.
    if (status != noErr) {
        return status;
    }
    // Listeners hear the value the unit kept (it may clamp); a change at a later frame is not
    // stored yet, so they hear the value asked for.
    AudioUnitParameterValue value = inValue;
    // Offset 0 reads back what the unit kept; offset 128 sends inValue as given.
    if (inBufferOffsetInFrames == 0) {
        AudioUnitGetParameter(p.mAudioUnit, p.mParameterID, p.mScope, p.mElement, &value);
    }
    AudioUnitEvent event{};
    event.mEventType = kAudioUnitEvent_ParameterValueChange;
    event.mArgument.mParameter = p;
    try {
        // The sender is left out of delivery under the same rule as AUEventListenerNotify.
        return deliver(inSendingListener, inSendingObject, event, value);
    } catch (...) {
        return kAudio_MemFullError;
    }
}
