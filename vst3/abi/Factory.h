#pragma once

// The module's factory and its entry points, from the VST 3 ABI's public facts (see Base.h).
// Strings in the info structs are null-terminated and cut to their arrays' sizes.

#include "vst3/abi/Base.h"

namespace vst3 {

struct PFactoryInfo {
    char vendor[64];
    char url[256];
    char email[128];
    std::int32_t flags;
};
enum : std::int32_t {
    factoryClassesDiscardable = 1 << 0,
    factoryComponentNonDiscardable = 1 << 3,
    // Every string the classes give is UTF-16: what a VST 3 module sets.
    factoryUnicode = 1 << 4,
};

inline constexpr std::int32_t manyInstances = 0x7FFFFFFF; // a class's cardinality

struct PClassInfo {
    Tuid cid;
    std::int32_t cardinality;
    char category[32];
    char name[64];
};

// The categories of the two classes an effect is made of.
inline constexpr const char* audioEffectClass = "Audio Module Class";
inline constexpr const char* componentControllerClass = "Component Controller Class";
// What the classes report as the SDK version they follow.
inline constexpr const char* vstVersionString = "VST 3.7.8";

// PClassInfo2::classFlags of a component.
enum : std::uint32_t {
    componentDistributable = 1u << 0,
    componentSimpleModeSupported = 1u << 1,
};

struct PClassInfo2 {
    Tuid cid;
    std::int32_t cardinality;
    char category[32];
    char name[64];
    std::uint32_t classFlags;
    char subCategories[128]; // '|'-separated, as "Fx|EQ"
    char vendor[64];
    char version[64];
    char sdkVersion[64];
};

// PClassInfo2 with its name, vendor and versions in UTF-16.
struct PClassInfoW {
    Tuid cid;
    std::int32_t cardinality;
    char category[32];
    char16 name[64];
    std::uint32_t classFlags;
    char subCategories[128];
    char16 vendor[64];
    char16 version[64];
    char16 sdkVersion[64];
};

// createInstance makes the class `cid` and hands out its interface `iid` (both 16 bytes).
class IPluginFactory : public FUnknown {
public:
    virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
    virtual std::int32_t countClasses() = 0;
    virtual tresult getClassInfo(std::int32_t index, PClassInfo* info) = 0;
    virtual tresult createInstance(FIDString cid, FIDString iid, void** object) = 0;
};
inline constexpr Uid iidIPluginFactory = uid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

class IPluginFactory2 : public IPluginFactory {
public:
    virtual tresult getClassInfo2(std::int32_t index, PClassInfo2* info) = 0;
};
inline constexpr Uid iidIPluginFactory2 = uid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

// setHostContext gives the factory the host's application object (on Linux, where the run loop
// may be asked for before any view exists).
class IPluginFactory3 : public IPluginFactory2 {
public:
    virtual tresult getClassInfoUnicode(std::int32_t index, PClassInfoW* info) = 0;
    virtual tresult setHostContext(FUnknown* context) = 0;
};
inline constexpr Uid iidIPluginFactory3 = uid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

// The module's exported C functions on Linux. The host calls ModuleEntry with the handle dlopen
// gave, once, before anything else, and ModuleExit last; a module without both is refused.
// GetPluginFactory hands out the factory with a reference added.
extern "C" {
using GetPluginFactoryFunction = IPluginFactory* (*)();
using ModuleEntryFunction = bool (*)(void* sharedLibraryHandle);
using ModuleExitFunction = bool (*)();
}
inline constexpr const char* getPluginFactoryName = "GetPluginFactory";
inline constexpr const char* moduleEntryName = "ModuleEntry";
inline constexpr const char* moduleExitName = "ModuleExit";

} // namespace vst3

#include <cstddef>
static_assert(offsetof(vst3::PFactoryInfo, url) == 64 &&
              offsetof(vst3::PFactoryInfo, email) == 320 &&
              offsetof(vst3::PFactoryInfo, flags) == 448 && sizeof(vst3::PFactoryInfo) == 452);
static_assert(offsetof(vst3::PClassInfo, cardinality) == 16 &&
              offsetof(vst3::PClassInfo, category) == 20 &&
              offsetof(vst3::PClassInfo, name) == 52 && sizeof(vst3::PClassInfo) == 116);
static_assert(offsetof(vst3::PClassInfo2, classFlags) == 116 &&
              offsetof(vst3::PClassInfo2, subCategories) == 120 &&
              offsetof(vst3::PClassInfo2, vendor) == 248 &&
              offsetof(vst3::PClassInfo2, version) == 312 &&
              offsetof(vst3::PClassInfo2, sdkVersion) == 376 && sizeof(vst3::PClassInfo2) == 440);
static_assert(offsetof(vst3::PClassInfoW, name) == 52 &&
              offsetof(vst3::PClassInfoW, classFlags) == 180 &&
              offsetof(vst3::PClassInfoW, subCategories) == 184 &&
              offsetof(vst3::PClassInfoW, vendor) == 312 &&
              offsetof(vst3::PClassInfoW, version) == 440 &&
              offsetof(vst3::PClassInfoW, sdkVersion) == 568 && sizeof(vst3::PClassInfoW) == 696);
static_assert(vst3::iidIPluginFactory ==
              vst3::Uid{0x7A, 0x4D, static_cast<char>(0x81), 0x1C, 0x52, 0x11, 0x4A, 0x1F,
                        static_cast<char>(0xAE), static_cast<char>(0xD9), static_cast<char>(0xD2),
                        static_cast<char>(0xEE), 0x0B, 0x43, static_cast<char>(0xBF),
                        static_cast<char>(0x9F)});
