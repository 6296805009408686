// Finding components and making and disposing of their instances.

#include "Internal.h"

#include <new>

namespace {

// Zero in want's type, subtype or manufacturer is a wildcard. Flags are compared only on the bits
// set in componentFlagsMask, so a mask of 0 accepts any flags. With flags and mask both
// kAudioComponentFlag_SandboxSafe (2), only components with bit 2 set match.
bool matches(const AudioComponentDescription& have, const AudioComponentDescription& want) {
    return (want.componentType == 0 || want.componentType == have.componentType) &&
           (want.componentSubType == 0 || want.componentSubType == have.componentSubType) &&
           (want.componentManufacturer == 0 ||
            want.componentManufacturer == have.componentManufacturer) &&
           (have.componentFlags & want.componentFlagsMask) ==
               (want.componentFlags & want.componentFlagsMask);
}

} // namespace

audiounit::Components& audiounit::components() {
    // Built on first use and never deleted, so the registry and every handle into it survive
    // static destruction at exit.
    static auto* c = new Components;
    return *c;
}

AudioComponent AudioComponentFindNext(AudioComponent inComponent,
                                      const AudioComponentDescription* inDesc) {
    // The first search in the process triggers the path scan before the list is read.
    audiounit::scanOnce();
    auto& c = audiounit::components();
    std::lock_guard lock(c.mutex);
    // For a non-null inComponent, entries are skipped up to and including it. A handle that is not
    // in list, such as a shadowed component, never sets after, so the result is NULL.
    bool after = inComponent == nullptr;
    for (auto& component : c.list) {
        if (!after) {
            after = component.get() == inComponent;
            continue;
        }
        // A null inDesc matches every component.
        if (inDesc == nullptr || matches(component->description, *inDesc)) {
            return component.get();
        }
    }
    return nullptr;
}

UInt32 AudioComponentCount(const AudioComponentDescription* inDesc) {
    UInt32 count = 0;
    // Each step scans the list again from its start under a fresh lock, so counting n components
    // visits about n²/2 entries. Components registered meanwhile can change the result.
    for (AudioComponent c = AudioComponentFindNext(nullptr, inDesc); c != nullptr;
         c = AudioComponentFindNext(c, inDesc)) {
        ++count;
    }
    return count;
}

OSStatus AudioComponentCopyName(AudioComponent inComponent, CFStringRef* outName) {
    if (inComponent == nullptr || outName == nullptr) {
        return kAudio_ParamError;
    }
    *outName = CFStringCreateWithCString(nullptr, inComponent->name.c_str(), kCFStringEncodingUTF8);
    return *outName != nullptr ? OSStatus{noErr} : OSStatus{kAudio_MemFullError};
}

OSStatus AudioComponentGetDescription(AudioComponent inComponent,
                                      AudioComponentDescription* outDesc) {
    if (inComponent == nullptr || outDesc == nullptr) {
        return kAudio_ParamError;
    }
    *outDesc = inComponent->description;
    return noErr;
}

OSStatus AudioComponentGetVersion(AudioComponent inComponent, UInt32* outVersion) {
    if (inComponent == nullptr || outVersion == nullptr) {
        return kAudio_ParamError;
    }
    *outVersion = inComponent->version;
    return noErr;
}

AudioComponent AudioComponentRegister(const AudioComponentDescription* inDesc, CFStringRef inName,
                                      UInt32 inVersion, AudioComponentFactoryFunction inFactory) {
    if (inDesc == nullptr || inFactory == nullptr) {
        return nullptr;
    }
    // Catches allocation failures from make_unique, the string assignment and push_back, and turns
    // them into a NULL result.
    try {
        auto component = std::make_unique<OpaqueAudioComponent>();
        component->description = *inDesc;
        // CFStringGetCStringPtr returns NULL when the string cannot hand out a direct UTF-8
        // pointer; the name is then stored empty rather than converted.
        const char* name = CFStringGetCStringPtr(inName, kCFStringEncodingUTF8);
        component->name = name != nullptr ? name : "";
        component->version = inVersion;
        component->factory = inFactory;
        auto& c = audiounit::components();
        std::lock_guard lock(c.mutex);
        // Appended last, so searches find it after every component registered before it.
        c.list.push_back(std::move(component));
        return c.list.back().get();
    } catch (...) {
        return nullptr;
    }
}

OSStatus AudioComponentInstanceNew(AudioComponent inComponent,
                                   AudioComponentInstance* outInstance) {
    if (outInstance == nullptr) {
        return kAudio_ParamError;
    }
    *outInstance = nullptr;
    if (inComponent == nullptr) {
        audiounit::fail("no component was given");
        return kAudio_ParamError;
    }
    OSStatus status = noErr;
    // May load the bundle; when it returns null it has already called fail() and set status.
    AudioComponentFactoryFunction factory = audiounit::factoryOf(inComponent, status);
    if (factory == nullptr) {
        return status;
    }
    // The factory gets a pointer to the component's own stored description, not a copy.
    AudioComponentPlugInInterface* plugIn = factory(&inComponent->description);
    if (plugIn == nullptr || plugIn->Open == nullptr || plugIn->Close == nullptr ||
        plugIn->Lookup == nullptr) {
        audiounit::fail("the factory of \"" + inComponent->name +
                        "\" returned no usable plug-in interface");
        return kAudioUnitErr_FailedInitialization;
    }
    auto* instance = new (std::nothrow) ComponentInstanceRecord;
    if (instance == nullptr) {
        // No instance will own the plug-in record, so it is closed here.
        plugIn->Close(plugIn);
        return kAudio_MemFullError;
    }
    instance->component = inComponent;
    instance->plugIn = plugIn;
    // Open receives the record before methods is filled, so a call made through this handle from
    // inside Open finds a null method and gets kAudio_UnimplementedError.
    status = plugIn->Open(plugIn, instance);
    if (status != noErr) {
        plugIn->Close(plugIn);
        instance->magic = 0;
        delete instance;
        audiounit::fail("\"" + inComponent->name + "\" failed to open (status " +
                        std::to_string(status) + ")");
        return status;
    }
    // Selector 0 is never looked up, so methods[0] stays null. Any selector whose Lookup returns
    // null stays unimplemented for this instance.
    for (int selector = 1; selector < ComponentInstanceRecord::selectorCount; ++selector) {
        instance->methods[selector] = plugIn->Lookup(static_cast<SInt16>(selector));
    }
    *outInstance = instance;
    // Clears this thread's last message, so OrvaneComponentRegistryLastMessage reads "" after a
    // successful open.
    audiounit::succeed();
    return noErr;
}

OSStatus AudioComponentInstanceDispose(AudioComponentInstance inInstance) {
    if (!audiounit::valid(inInstance)) {
        return kAudio_ParamError;
    }
    // Close runs while the record is still intact. Its status is returned, but the record is freed
    // whether or not Close succeeds.
    const OSStatus status = inInstance->plugIn->Close(inInstance->plugIn);
    // Drops the event registrations that name this unit, without calling back into it.
    audiounit::forgetListenersOf(inInstance);
    inInstance->magic = 0;
    delete inInstance;
    return status;
}

AudioComponent AudioComponentInstanceGetComponent(AudioComponentInstance inInstance) {
    // Returns NULL for a null or unrecognised handle instead of reading its fields.
    return audiounit::valid(inInstance) ? inInstance->component : nullptr;
}
