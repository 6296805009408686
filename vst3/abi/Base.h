#pragma once

// Our declarations of the part of the VST 3 ABI the plug-ins use, written from its public facts:
// the interface identifiers, the order of each interface's virtual functions, the struct layouts,
// the values and the calling rules, as they hold on x86_64 Linux.
//
// Every interface is a C++ class of pure virtual functions in the ABI's order, with no data and
// no destructor of its own (a virtual destructor would add slots): the System V calling convention
// with `this` first, as a C caller passes the object. Objects end through release(). Structs keep
// the platform's natural alignment; nothing is packed on Linux.

#include <array>
#include <cstdint>
#include <cstring>

namespace vst3 {

using tresult = std::int32_t;

// The result codes away from Windows, where they are small integers rather than COM's HRESULTs.
inline constexpr tresult noInterface = -1;
inline constexpr tresult resultOk = 0;
inline constexpr tresult resultTrue = resultOk;
inline constexpr tresult resultFalse = 1;
inline constexpr tresult invalidArgument = 2;
inline constexpr tresult notImplemented = 3;
inline constexpr tresult internalError = 4;
inline constexpr tresult notInitialized = 5;
inline constexpr tresult outOfMemory = 6;

using TBool = std::uint8_t;
using char16 = char16_t;
using String128 = char16[128];
// A null-terminated ASCII string: a platform type, a class category, a view name.
using FIDString = const char*;

// A 16-byte interface or class identifier. Parameters of this type arrive as pointers to the
// 16 bytes; a class identifier also travels as FIDString (createInstance).
using Tuid = char[16];
using Uid = std::array<char, 16>;

// Away from Windows the identifier's four 32-bit words are stored one after the other, each
// most significant byte first: the bytes in the order the hex digits are written. (Windows uses
// the COM layout, which swaps the first three fields' bytes.)
constexpr Uid uid(std::uint32_t first, std::uint32_t second, std::uint32_t third,
                  std::uint32_t fourth) {
    Uid bytes{};
    const std::uint32_t words[] = {first, second, third, fourth};
    for (std::size_t word = 0; word < 4; ++word) {
        for (std::size_t byte = 0; byte < 4; ++byte) {
            bytes[word * 4 + byte] = static_cast<char>((words[word] >> (24 - 8 * byte)) & 0xFFu);
        }
    }
    return bytes;
}

inline bool sameUid(const char* bytes, const Uid& id) {
    return std::memcmp(bytes, id.data(), id.size()) == 0;
}

// The root of every interface. queryInterface hands out the asked interface with a reference
// added, or sets *object to null and returns noInterface; addRef and release return the new
// count, which starts at 1 for a created object.
class FUnknown {
public:
    virtual tresult queryInterface(const Tuid iid, void** object) = 0;
    virtual std::uint32_t addRef() = 0;
    virtual std::uint32_t release() = 0;
};
inline constexpr Uid iidFUnknown = uid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

// What the factory's classes (component, controller) are first given and last told: the context
// is the host's application object.
class IPluginBase : public FUnknown {
public:
    virtual tresult initialize(FUnknown* context) = 0;
    virtual tresult terminate() = 0;
};
inline constexpr Uid iidIPluginBase = uid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

} // namespace vst3

static_assert(vst3::iidFUnknown ==
              vst3::Uid{0, 0, 0, 0, 0, 0, 0, 0, static_cast<char>(0xC0), 0, 0, 0, 0, 0, 0, 0x46});
static_assert(sizeof(vst3::Tuid) == 16 && sizeof(vst3::String128) == 256);
