#include "Log.h"

#include <AudioUnitSDK/ComponentBase.h>

#include <syslog.h>

namespace ausdk {

void LogError(const char* where, OSStatus err) noexcept {
    syslog(LOG_ERR, "audio unit: %s failed with status %d", where, static_cast<int>(err));
}

AudioComponentDescription ComponentBase::GetComponentDescription() const noexcept {
    AudioComponentDescription description{};
    AudioComponentGetDescription(GetComponent(), &description);
    return description;
}

namespace {

AudioComponentPlugInInstance& instanceOf(void* self) {
    return *static_cast<AudioComponentPlugInInstance*>(self);
}

template <class Body>
OSStatus guarded(const char* where, Body&& body) noexcept {
    try {
        body();
        return noErr;
    } catch (const AUException& e) {
        LogError(where, e.mError);
        return e.mError;
    } catch (const std::bad_alloc&) {
        LogError(where, kAudio_MemFullError);
        return kAudio_MemFullError;
    } catch (...) {
        LogError(where, kAudioUnitErr_FailedInitialization);
        return kAudioUnitErr_FailedInitialization;
    }
}

} // namespace

OSStatus ComponentBase::AP_Open(void* self, AudioComponentInstance compInstance) {
    if (self == nullptr) {
        return kAudio_ParamError;
    }
    AudioComponentPlugInInstance& instance = instanceOf(self);
    if (instance.mPad[0] != nullptr) {
        return noErr; // already open
    }
    void* storage = instance.mInstanceStorage;
    OSStatus status = guarded("open", [&] { instance.mConstruct(storage, compInstance); });
    if (status != noErr) {
        return status;
    }
    auto* object = static_cast<ComponentBase*>(storage);
    status = guarded("open", [&] { object->PostConstructor(); });
    if (status != noErr) {
        instance.mDestruct(storage);
        return status;
    }
    instance.mPad[0] = object;
    return noErr;
}

OSStatus ComponentBase::AP_Close(void* self) {
    if (self == nullptr) {
        return kAudio_ParamError;
    }
    AudioComponentPlugInInstance& instance = instanceOf(self);
    OSStatus status = noErr;
    if (auto* object = static_cast<ComponentBase*>(instance.mPad[0])) {
        status = guarded("close", [&] { object->PreDestructor(); });
        instance.mDestruct(instance.mInstanceStorage);
    }
    std::free(self);
    return status;
}

} // namespace ausdk
