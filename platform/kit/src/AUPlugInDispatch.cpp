#include "Log.h"

#include <AudioUnitSDK/AUPlugInDispatch.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace ausdk {
namespace {

AUBase& unitOf(void* self) {
    auto* instance = static_cast<AudioComponentPlugInInstance*>(self);
    return *static_cast<AUBase*>(static_cast<ComponentBase*>(instance->mPad[0]));
}

// Where a property's value holds references the caller owns: the value's start, or none.
std::vector<std::size_t> ownedReferences(AudioUnitPropertyID id, const std::byte* value,
                                         UInt32 size) {
    switch (id) {
    case kAudioUnitProperty_ClassInfo:
    case kAudioUnitProperty_ParameterValueStrings:
    case kAudioUnitProperty_FactoryPresets:
    case kAudioUnitProperty_ElementName:
        return {0};
    case kAudioUnitProperty_PresentPreset:
        return {offsetof(AUPreset, presetName)};
    case kAudioUnitProperty_ParameterInfo: {
        AudioUnitParameterInfo info;
        if (size < sizeof info) {
            return {};
        }
        std::memcpy(&info, value, sizeof info);
        if ((info.flags & kAudioUnitParameterFlag_CFNameRelease) == 0) {
            return {};
        }
        return {offsetof(AudioUnitParameterInfo, cfNameString)};
    }
    case kAudioUnitProperty_CocoaUI: {
        std::vector<std::size_t> at{offsetof(AudioUnitCocoaViewInfo, mCocoaAUViewBundleLocation)};
        for (std::size_t o = offsetof(AudioUnitCocoaViewInfo, mCocoaAUViewClass);
             o + sizeof(CFStringRef) <= size; o += sizeof(CFStringRef)) {
            at.push_back(o);
        }
        return at;
    }
    default:
        return {};
    }
}

// A short buffer gets the start of the value; the references it could not take whole are
// released here, or nobody would.
void releaseUndelivered(AudioUnitPropertyID id, const std::byte* value, UInt32 size,
                        UInt32 delivered) {
    for (const std::size_t at : ownedReferences(id, value, size)) {
        CFTypeRef reference = nullptr;
        if (at + sizeof reference <= delivered || at + sizeof reference > size) {
            continue;
        }
        std::memcpy(&reference, value + at, sizeof reference);
        if (reference != nullptr) {
            CFRelease(reference);
        }
    }
}

bool open(void* self) {
    return self != nullptr && static_cast<AudioComponentPlugInInstance*>(self)->mPad[0] != nullptr;
}

// Runs a host-thread operation, turning exceptions into statuses and logging failures.
template <class Body>
OSStatus guarded(const char* where, void* self, Body&& body) noexcept {
    if (!open(self)) {
        return kAudio_ParamError;
    }
    OSStatus status;
    try {
        status = body(unitOf(self));
    } catch (const AUException& e) {
        status = e.mError;
    } catch (const std::bad_alloc&) {
        status = kAudio_MemFullError;
    } catch (...) {
        status = -1;
    }
    if (status != noErr) {
        LogError(where, status);
    }
    return status;
}

// Property and parameter queries fail as part of normal use (hosts probe); those are not logged.
template <class Body>
OSStatus quiet(void* self, Body&& body) noexcept {
    if (!open(self)) {
        return kAudio_ParamError;
    }
    try {
        return body(unitOf(self));
    } catch (const AUException& e) {
        return e.mError;
    } catch (const std::bad_alloc&) {
        return kAudio_MemFullError;
    } catch (...) {
        return -1;
    }
}

OSStatus Initialize(void* self) {
    return guarded("Initialize", self, [](AUBase& unit) { return unit.DoInitialize(); });
}

OSStatus Uninitialize(void* self) {
    return guarded("Uninitialize", self, [](AUBase& unit) {
        unit.DoCleanup();
        return OSStatus{noErr};
    });
}

OSStatus GetPropertyInfo(void* self, AudioUnitPropertyID prop, AudioUnitScope scope,
                         AudioUnitElement elem, UInt32* outDataSize, Boolean* outWritable) {
    return quiet(self, [&](AUBase& unit) {
        UInt32 size = 0;
        bool writable = false;
        const OSStatus status = unit.DispatchGetPropertyInfo(prop, scope, elem, size, writable);
        if (outDataSize != nullptr) {
            *outDataSize = status == noErr ? size : 0;
        }
        if (outWritable != nullptr) {
            *outWritable = status == noErr && writable;
        }
        return status;
    });
}

OSStatus GetProperty(void* self, AudioUnitPropertyID inID, AudioUnitScope inScope,
                     AudioUnitElement inElement, void* outData, UInt32* ioDataSize) {
    if (ioDataSize == nullptr) {
        return kAudio_ParamError;
    }
    const OSStatus status = quiet(self, [&](AUBase& unit) {
        UInt32 size = 0;
        bool writable = false;
        OSStatus err = unit.DispatchGetPropertyInfo(inID, inScope, inElement, size, writable);
        if (err != noErr) {
            return err;
        }
        if (outData == nullptr) {
            *ioDataSize = size;
            return OSStatus{noErr};
        }
        if (*ioDataSize == 0) {
            return OSStatus{kAudio_ParamError};
        }
        if (*ioDataSize < size) {
            // A short buffer gets the start of the value.
            std::vector<std::byte> whole(size);
            err = unit.DispatchGetProperty(inID, inScope, inElement, whole.data());
            if (err == noErr) {
                std::memcpy(outData, whole.data(), *ioDataSize);
                releaseUndelivered(inID, whole.data(), size, *ioDataSize);
            }
            return err;
        }
        err = unit.DispatchGetProperty(inID, inScope, inElement, outData);
        if (err == noErr) {
            *ioDataSize = size;
        }
        return err;
    });
    if (status != noErr) {
        *ioDataSize = 0;
    }
    return status;
}

OSStatus SetProperty(void* self, AudioUnitPropertyID inID, AudioUnitScope inScope,
                     AudioUnitElement inElement, const void* inData, UInt32 inDataSize) {
    return quiet(self, [&](AUBase& unit) {
        OSStatus status;
        if (inData == nullptr && inDataSize == 0) {
            status = unit.DispatchRemovePropertyValue(inID, inScope, inElement);
        } else if (inData == nullptr || inDataSize == 0) {
            return OSStatus{kAudio_ParamError};
        } else {
            status = unit.DispatchSetProperty(inID, inScope, inElement, inData, inDataSize);
        }
        if (status == noErr) {
            unit.PropertyChanged(inID, inScope, inElement);
        }
        return status;
    });
}

OSStatus GetParameter(void* self, AudioUnitParameterID inID, AudioUnitScope inScope,
                      AudioUnitElement inElement, AudioUnitParameterValue* outValue) {
    if (outValue == nullptr) {
        return kAudio_ParamError;
    }
    return quiet(
        self, [&](AUBase& unit) { return unit.GetParameter(inID, inScope, inElement, *outValue); });
}

OSStatus SetParameter(void* self, AudioUnitParameterID inID, AudioUnitScope inScope,
                      AudioUnitElement inElement, AudioUnitParameterValue inValue,
                      UInt32 inBufferOffsetInFrames) {
    return quiet(self, [&](AUBase& unit) {
        return unit.SetParameter(inID, inScope, inElement, inValue, inBufferOffsetInFrames);
    });
}

OSStatus Reset(void* self, AudioUnitScope inScope, AudioUnitElement inElement) {
    return guarded("Reset", self, [&](AUBase& unit) { return unit.DoReset(inScope, inElement); });
}

OSStatus AddPropertyListener(void* self, AudioUnitPropertyID prop,
                             AudioUnitPropertyListenerProc proc, void* userData) {
    return quiet(self,
                 [&](AUBase& unit) { return unit.AddPropertyListener(prop, proc, userData); });
}

OSStatus RemovePropertyListener(void* self, AudioUnitPropertyID prop,
                                AudioUnitPropertyListenerProc proc) {
    return quiet(self, [&](AUBase& unit) {
        return unit.RemovePropertyListener(prop, proc, nullptr, false);
    });
}

OSStatus RemovePropertyListenerWithUserData(void* self, AudioUnitPropertyID prop,
                                            AudioUnitPropertyListenerProc proc, void* userData) {
    return quiet(self, [&](AUBase& unit) {
        return unit.RemovePropertyListener(prop, proc, userData, true);
    });
}

// The render thread: nothing here allocates, locks or logs.
OSStatus Render(void* self, AudioUnitRenderActionFlags* ioActionFlags,
                const AudioTimeStamp* inTimeStamp, UInt32 inOutputBusNumber, UInt32 inNumberFrames,
                AudioBufferList* ioData) {
    if (!open(self) || inTimeStamp == nullptr || ioData == nullptr) {
        return kAudio_ParamError;
    }
    AudioUnitRenderActionFlags scratch = 0;
    return unitOf(self).DoRender(ioActionFlags != nullptr ? *ioActionFlags : scratch, *inTimeStamp,
                                 inOutputBusNumber, inNumberFrames, *ioData);
}

OSStatus AddRenderNotify(void* self, AURenderCallback proc, void* userData) {
    return quiet(self, [&](AUBase& unit) { return unit.SetRenderNotification(proc, userData); });
}

OSStatus RemoveRenderNotify(void* self, AURenderCallback proc, void* userData) {
    return quiet(self, [&](AUBase& unit) { return unit.RemoveRenderNotification(proc, userData); });
}

OSStatus ScheduleParameters(void* self, const AudioUnitParameterEvent* events, UInt32 count) {
    return quiet(self, [&](AUBase& unit) { return unit.ScheduleParameter(events, count); });
}

template <class Proc>
AudioComponentMethod method(Proc proc) {
    return reinterpret_cast<AudioComponentMethod>(proc);
}

} // namespace

AudioComponentMethod AUBaseLookup::Lookup(SInt16 selector) {
    switch (selector) {
    case kAudioUnitInitializeSelect:
        return method(Initialize);
    case kAudioUnitUninitializeSelect:
        return method(Uninitialize);
    case kAudioUnitGetPropertyInfoSelect:
        return method(GetPropertyInfo);
    case kAudioUnitGetPropertySelect:
        return method(GetProperty);
    case kAudioUnitSetPropertySelect:
        return method(SetProperty);
    case kAudioUnitGetParameterSelect:
        return method(GetParameter);
    case kAudioUnitSetParameterSelect:
        return method(SetParameter);
    case kAudioUnitResetSelect:
        return method(Reset);
    case kAudioUnitAddPropertyListenerSelect:
        return method(AddPropertyListener);
    case kAudioUnitRemovePropertyListenerSelect:
        return method(RemovePropertyListener);
    case kAudioUnitRenderSelect:
        return method(Render);
    case kAudioUnitAddRenderNotifySelect:
        return method(AddRenderNotify);
    case kAudioUnitRemoveRenderNotifySelect:
        return method(RemoveRenderNotify);
    case kAudioUnitScheduleParametersSelect:
        return method(ScheduleParameters);
    case kAudioUnitRemovePropertyListenerWithUserDataSelect:
        return method(RemovePropertyListenerWithUserData);
    default:
        return nullptr;
    }
}

} // namespace ausdk
