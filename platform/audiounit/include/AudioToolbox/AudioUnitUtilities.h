#pragma once
// Event listeners: hosts hear parameter changes, begin and end gestures and property changes of
// the units they care about; editors and hosts send them. Delivery is synchronous, on the thread
// that sends: the run loop arguments are accepted for the platform's shape and ignored, and the
// notification interval and value granularity do not coalesce anything. Never from the render
// thread.

#include <AudioToolbox/AudioUnitProperties.h>

CF_EXTERN_C_BEGIN

typedef UInt32 AudioUnitEventType;
enum {
    kAudioUnitEvent_ParameterValueChange = 0,
    kAudioUnitEvent_BeginParameterChangeGesture = 1,
    kAudioUnitEvent_EndParameterChangeGesture = 2,
    kAudioUnitEvent_PropertyChange = 3,
};

enum { kAUParameterListener_AnyParameter = 0xFFFFFFFFu };

typedef struct AudioUnitEvent {
    AudioUnitEventType mEventType;
    union {
        AudioUnitParameter mParameter; // value changes and gestures
        AudioUnitProperty mProperty;   // property changes
    } mArgument;
} AudioUnitEvent;

typedef struct AUListenerBase* AUParameterListenerRef;
typedef AUParameterListenerRef AUEventListenerRef;

// inParameterValue: the parameter's value for a value change, 0 otherwise.
typedef void (*AUEventListenerProc)(void* inCallbackRefCon, void* inObject,
                                    const AudioUnitEvent* inEvent, UInt64 inEventHostTime,
                                    AudioUnitParameterValue inParameterValue);

CF_EXPORT OSStatus AUEventListenerCreate(AUEventListenerProc inProc, void* inCallbackRefCon,
                                         CFRunLoopRef inRunLoop, CFStringRef inRunLoopMode,
                                         Float32 inNotificationInterval,
                                         Float32 inValueChangeGranularity,
                                         AUEventListenerRef* outListener);
// inObject is handed back to the listener with each event of this registration.
CF_EXPORT OSStatus AUEventListenerAddEventType(AUEventListenerRef inListener, void* inObject,
                                               const AudioUnitEvent* inEvent);
CF_EXPORT OSStatus AUEventListenerRemoveEventType(AUEventListenerRef inListener, void* inObject,
                                                  const AudioUnitEvent* inEvent);
// Tells every listener registered for the event, except registrations of inSendingListener
// (with inSendingObject, or any object when it is NULL).
CF_EXPORT OSStatus AUEventListenerNotify(AUEventListenerRef inSendingListener,
                                         void* inSendingObject, const AudioUnitEvent* inEvent);
CF_EXPORT OSStatus AUParameterListenerNotify(AUParameterListenerRef inSendingListener,
                                             void* inSendingObject,
                                             const AudioUnitParameter* inParameter);
// Sets the parameter on its unit, then tells the value-change listeners.
CF_EXPORT OSStatus AUParameterSet(AUParameterListenerRef inSendingListener, void* inSendingObject,
                                  const AudioUnitParameter* inParameter,
                                  AudioUnitParameterValue inValue, UInt32 inBufferOffsetInFrames);
CF_EXPORT OSStatus AUListenerDispose(AUParameterListenerRef inListener);

#ifdef __cplusplus
static_assert(sizeof(AudioUnitEvent) == 32, "event layout");
#endif

CF_EXTERN_C_END
