#pragma once
// The host-side records behind AudioComponent and AudioComponentInstance handles.

#include <AudioToolbox/AudioToolbox.h>
#include <OrvanePlatform/ComponentRegistry.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct OpaqueAudioComponent {
    AudioComponentDescription description{};
    std::string name;
    UInt32 version = 0;
    std::string bundlePath;     // empty for a component registered in process
    std::string executablePath; // the bundle's .so
    std::string factoryName;    // its exported factory symbol

    std::mutex loading; // guards the two fields below
    AudioComponentFactoryFunction factory = nullptr;
    void* library = nullptr; // dlopen handle, kept for the life of the process
};

struct ComponentInstanceRecord {
    static constexpr UInt32 live = 0x41556E74; // 'AUnt'
    static constexpr int selectorCount = kAudioUnitProcessMultipleSelect + 1;

    UInt32 magic = live;
    AudioComponent component = nullptr;
    AudioComponentPlugInInterface* plugIn = nullptr;
    // Looked up once after Open, so a call is one indirect jump and nothing else.
    AudioComponentMethod methods[selectorCount] = {};
};

namespace audiounit {

inline bool valid(AudioUnit unit) {
    return unit != nullptr && unit->magic == ComponentInstanceRecord::live;
}

// Records why the calling thread's last registry call failed, and logs it.
void fail(const std::string& message);
void succeed();

// Drops every listener registration that refers to the unit (it is being disposed).
void forgetListenersOf(AudioUnit unit);

} // namespace audiounit

namespace audiounit {

// Every component known to the process. Components are never removed, so handles stay valid.
// A bundle's component whose codes an earlier one already has is kept aside as shadowed: a
// search never finds it, but a host that names its bundle can still use it.
struct Components {
    std::mutex mutex;
    std::vector<std::unique_ptr<OpaqueAudioComponent>> list;
    std::vector<std::unique_ptr<OpaqueAudioComponent>> shadowed;
};
Components& components();

// Scans the search path the first time the registry is used.
void scanOnce();

// The component's factory, loading its bundle when needed; null after fail() when it cannot.
AudioComponentFactoryFunction factoryOf(AudioComponent component, OSStatus& status);

} // namespace audiounit
