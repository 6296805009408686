#pragma once
// Components: what a bundle registers (a description, a name, a version and a factory) and the
// instances a host makes of them. A bundle's factory returns a plug-in interface record whose
// Lookup answers one method per selector; every method takes the record itself first.

#include <CoreAudioTypes/CoreAudioTypes.h>
#include <CoreFoundation/CFString.h>

CF_EXTERN_C_BEGIN

#pragma pack(push, 4)
typedef struct AudioComponentDescription {
    OSType componentType;
    OSType componentSubType;
    OSType componentManufacturer;
    UInt32 componentFlags;
    UInt32 componentFlagsMask;
} AudioComponentDescription;
#pragma pack(pop)

enum {
    kAudioComponentFlag_SandboxSafe = 2,
};

typedef struct OpaqueAudioComponent* AudioComponent;
typedef struct ComponentInstanceRecord* AudioComponentInstance;

typedef OSStatus (*AudioComponentMethod)(void* self, ...);

typedef struct AudioComponentPlugInInterface {
    OSStatus (*Open)(void* self, AudioComponentInstance mInstance);
    OSStatus (*Close)(void* self);
    AudioComponentMethod (*Lookup)(SInt16 selector);
    void* reserved; // NULL
} AudioComponentPlugInInterface;

typedef AudioComponentPlugInInterface* (*AudioComponentFactoryFunction)(
    const AudioComponentDescription* inDesc);

// Host side; any thread, each call complete before it returns.

// The next component after inComponent (NULL: the first) matching inDesc: zero type, subtype or
// manufacturer match anything; flags are compared under componentFlagsMask. NULL when none.
CF_EXPORT AudioComponent AudioComponentFindNext(AudioComponent inComponent,
                                                const AudioComponentDescription* inDesc);
CF_EXPORT UInt32 AudioComponentCount(const AudioComponentDescription* inDesc);
// *outName: a new string the caller releases.
CF_EXPORT OSStatus AudioComponentCopyName(AudioComponent inComponent, CFStringRef* outName);
CF_EXPORT OSStatus AudioComponentGetDescription(AudioComponent inComponent,
                                                AudioComponentDescription* outDesc);
CF_EXPORT OSStatus AudioComponentGetVersion(AudioComponent inComponent, UInt32* outVersion);
// Loads the component's bundle on its first instance, then calls its factory and the record's
// Open. A bundle that cannot be loaded, or whose factory is missing or fails, gives a status and
// leaves *outInstance NULL; OrvaneComponentRegistryLastMessage says why.
CF_EXPORT OSStatus AudioComponentInstanceNew(AudioComponent inComponent,
                                             AudioComponentInstance* outInstance);
// Closes the instance; the handle is invalid afterwards.
CF_EXPORT OSStatus AudioComponentInstanceDispose(AudioComponentInstance inInstance);
CF_EXPORT AudioComponent AudioComponentInstanceGetComponent(AudioComponentInstance inInstance);
// Registers a factory already in the process; the name is copied.
CF_EXPORT AudioComponent AudioComponentRegister(const AudioComponentDescription* inDesc,
                                                CFStringRef inName, UInt32 inVersion,
                                                AudioComponentFactoryFunction inFactory);

CF_EXTERN_C_END
