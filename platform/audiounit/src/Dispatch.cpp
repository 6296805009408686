// The host-facing unit calls: each goes to the method the unit's Lookup gave for its selector.

#include "Internal.h"

namespace {

template <class Proc>
Proc method(AudioUnit unit, int selector) {
    // The stored pointer is cast to the exact procedure type of the selector. Each caller must
    // pair a selector with its own Proc type, because the unit's method is then called with that
    // signature.
    return reinterpret_cast<Proc>(unit->methods[selector]);
}

// Calls the unit's method for the selector, or reports why it cannot.
template <class Proc, class... Args>
OSStatus call(AudioUnit unit, int selector, Args... args) noexcept {
    // A null or unrecognised handle gets kAudio_ParamError before methods is touched.
    if (!audiounit::valid(unit)) {
        return kAudio_ParamError;
    }
    Proc proc = method<Proc>(unit, selector);
    // Null when the unit's Lookup gave nothing for the selector, including any call made during
    // the unit's own Open.
    if (proc == nullptr) {
        return kAudio_UnimplementedError;
    }
    // The first argument is the plug-in record from the factory, not the instance handle. The rest
    // follow by value in the order given. No lock is taken, so each call costs one check and one
    // indirect call.
    return proc(unit->plugIn, args...);
}

} // namespace

OSStatus AudioUnitInitialize(AudioUnit inUnit) {
    // Only the plug-in record is passed; preparing the unit to render is up to its method.
    return call<AudioUnitInitializeProc>(inUnit, kAudioUnitInitializeSelect);
}

OSStatus AudioUnitUninitialize(AudioUnit inUnit) {
    return call<AudioUnitUninitializeProc>(inUnit, kAudioUnitUninitializeSelect);
}

OSStatus AudioUnitGetPropertyInfo(AudioUnit inUnit, AudioUnitPropertyID inID,
                                  AudioUnitScope inScope, AudioUnitElement inElement,
                                  UInt32* outDataSize, Boolean* outWritable) {
    // Both output pointers go to the unit unchanged; whether either may be null is the unit's
    // rule.
    return call<AudioUnitGetPropertyInfoProc>(inUnit, kAudioUnitGetPropertyInfoSelect, inID,
                                              inScope, inElement, outDataSize, outWritable);
}

OSStatus AudioUnitGetProperty(AudioUnit inUnit, AudioUnitPropertyID inID, AudioUnitScope inScope,
                              AudioUnitElement inElement, void* outData, UInt32* ioDataSize) {
    // ioDataSize is in and out: the capacity of outData going in, and what the unit wrote coming
    // back.
    return call<AudioUnitGetPropertyProc>(inUnit, kAudioUnitGetPropertySelect, inID, inScope,
                                          inElement, outData, ioDataSize);
}

OSStatus AudioUnitSetProperty(AudioUnit inUnit, AudioUnitPropertyID inID, AudioUnitScope inScope,
                              AudioUnitElement inElement, const void* inData, UInt32 inDataSize) {
    // inDataSize is passed as given; checking it against the property is left to the unit.
    return call<AudioUnitSetPropertyProc>(inUnit, kAudioUnitSetPropertySelect, inID, inScope,
                                          inElement, inData, inDataSize);
}

OSStatus AudioUnitAddPropertyListener(AudioUnit inUnit, AudioUnitPropertyID inID,
                                      AudioUnitPropertyListenerProc inProc, void* inProcUserData) {
    // Listeners.cpp registers propertyChanged here with a PropertyHook as user data, one per
    // property-change registration.
    return call<AudioUnitAddPropertyListenerProc>(inUnit, kAudioUnitAddPropertyListenerSelect, inID,
                                                  inProc, inProcUserData);
}

OSStatus AudioUnitRemovePropertyListenerWithUserData(AudioUnit inUnit, AudioUnitPropertyID inID,
                                                     AudioUnitPropertyListenerProc inProc,
                                                     void* inProcUserData) {
    // Removal names both proc and user data, which lets Listeners.cpp remove exactly one hook
    // among several on the same property.
    return call<AudioUnitRemovePropertyListenerWithUserDataProc>(
        inUnit, kAudioUnitRemovePropertyListenerWithUserDataSelect, inID, inProc, inProcUserData);
}

OSStatus AudioUnitAddRenderNotify(AudioUnit inUnit, AURenderCallback inProc, void* inProcUserData) {
    // The callback and its user data go to the unit, which decides when to call it around each
    // render.
    return call<AudioUnitAddRenderNotifyProc>(inUnit, kAudioUnitAddRenderNotifySelect, inProc,
                                              inProcUserData);
}

OSStatus AudioUnitRemoveRenderNotify(AudioUnit inUnit, AURenderCallback inProc,
                                     void* inProcUserData) {
    return call<AudioUnitRemoveRenderNotifyProc>(inUnit, kAudioUnitRemoveRenderNotifySelect, inProc,
                                                 inProcUserData);
}

OSStatus AudioUnitGetParameter(AudioUnit inUnit, AudioUnitParameterID inID, AudioUnitScope inScope,
                               AudioUnitElement inElement, AudioUnitParameterValue* outValue) {
    // outValue is written only as the unit's method decides; Listeners.cpp reads it back after
    // changes.
    return call<AudioUnitGetParameterProc>(inUnit, kAudioUnitGetParameterSelect, inID, inScope,
                                           inElement, outValue);
}

OSStatus AudioUnitSetParameter(AudioUnit inUnit, AudioUnitParameterID inID, AudioUnitScope inScope,
                               AudioUnitElement inElement, AudioUnitParameterValue inValue,
                               UInt32 inBufferOffsetInFrames) {
    // inBufferOffsetInFrames schedules the change inside the next render buffer; AUParameterSet
    // reads the value back only when it is 0.
    return call<AudioUnitSetParameterProc>(inUnit, kAudioUnitSetParameterSelect, inID, inScope,
                                           inElement, inValue, inBufferOffsetInFrames);
}

OSStatus AudioUnitScheduleParameters(AudioUnit inUnit,
                                     const AudioUnitParameterEvent* inParameterEvent,
                                     UInt32 inNumParamEvents) {
    // inNumParamEvents is passed with the array, so the unit reads that many events from
    // inParameterEvent.
    return call<AudioUnitScheduleParametersProc>(inUnit, kAudioUnitScheduleParametersSelect,
                                                 inParameterEvent, inNumParamEvents);
}

OSStatus AudioUnitRender(AudioUnit inUnit, AudioUnitRenderActionFlags* ioActionFlags,
                         const AudioTimeStamp* inTimeStamp, UInt32 inOutputBusNumber,
                         UInt32 inNumberFrames, AudioBufferList* ioData) {
    // Called on the render thread, and it takes no lock here; listener calls must not be made from
    // that thread.
    return call<AudioUnitRenderProc>(inUnit, kAudioUnitRenderSelect, ioActionFlags, inTimeStamp,
                                     inOutputBusNumber, inNumberFrames, ioData);
}

OSStatus AudioUnitReset(AudioUnit inUnit, AudioUnitScope inScope, AudioUnitElement inElement) {
    // Scope and element go to the unit as given.
    return call<AudioUnitResetProc>(inUnit, kAudioUnitResetSelect, inScope, inElement);
}
