// preset save and preset show: a plug-in's state as an .aupreset (an XML property list).

#include "Commands.h"
#include "Failure.h"
#include "Plugin.h"
#include "Settings.h"
#include "Utf8.h"
#include "numbers/NumberText.h"
#include "variants/Codes.h"

#include <cstring>
#include <iomanip>
#include <map>
#include <vector>

namespace orvane::host {

namespace {

// Null shows as "(none)", strings are quoted, numbers are read as doubles, and any other type is
// only named as another kind.
std::string text(CFTypeRef value) {
    if (value == nullptr) {
        return "(none)";
    }
    if (CFGetTypeID(value) == CFStringGetTypeID()) {
        return "\"" + utf8(static_cast<CFStringRef>(value)) + "\"";
    }
    if (CFGetTypeID(value) == CFNumberGetTypeID()) {
        double d = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &d);
        return numbertext::general(d, 10);
    }
    return "(a value of another kind)";
}

// A missing key or a value that is not a number gives 0.
std::int64_t integer(CFDictionaryRef d, CFStringRef key) {
    std::int64_t v = 0;
    if (const auto n = static_cast<CFNumberRef>(CFDictionaryGetValue(d, key));
        n != nullptr && CFGetTypeID(n) == CFNumberGetTypeID()) {
        CFNumberGetValue(n, kCFNumberSInt64Type, &v);
    }
    return v;
}

// The four bytes are read most significant first: 00 00 01 02 gives 258.
std::uint32_t bigEndian(const UInt8* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Parameter names of the component the state belongs to, where it is installed.
std::map<AudioUnitParameterID, std::string> parameterNames(CFDictionaryRef state) {
    // The preset's type, subtype and manufacturer select the first matching installed component,
    // which is opened to read its parameter names. If no component is installed or it cannot be
    // opened, the map stays empty.
    const AudioComponentDescription wanted{std::uint32_t(integer(state, CFSTR("type"))),
                                           std::uint32_t(integer(state, CFSTR("subtype"))),
                                           std::uint32_t(integer(state, CFSTR("manufacturer"))), 0,
                                           0};
    std::map<AudioUnitParameterID, std::string> names;
    if (AudioComponent c = AudioComponentFindNext(nullptr, &wanted)) {
        try {
            Plugin plugin(c);
            for (const ParameterDescription& p : plugin.parameters()) {
                names[p.id] = p.name;
            }
        } catch (const Failure&) {
            // Without the plug-in the identifiers alone are shown.
        }
    }
    return names;
}

// The blob is read as groups. Each group has a 12-byte header of scope, element and count,
// followed by count 8-byte entries of identifier and float bits, all big-endian. A group starts
// only while 12 bytes remain and an entry only while 8 remain, so truncated data prints whatever
// fits.
void showBlob(CFTypeRef value, const std::map<AudioUnitParameterID, std::string>& names,
              std::ostream& out) {
    if (value == nullptr || CFGetTypeID(value) != CFDataGetTypeID()) {
        out << "  data         (none)\n";
        return;
    }
    const auto data = static_cast<CFDataRef>(value);
    const UInt8* bytes = CFDataGetBytePtr(data);
    const auto length = std::size_t(CFDataGetLength(data));
    for (std::size_t at = 0; at + 12 <= length;) {
        const std::uint32_t count = bigEndian(bytes + at + 8);
        out << "  parameters   scope " << bigEndian(bytes + at) << ", element "
            << bigEndian(bytes + at + 4) << "\n";
        at += 12;
        for (std::uint32_t k = 0; k < count && at + 8 <= length; ++k, at += 8) {
            const std::uint32_t id = bigEndian(bytes + at);
            const auto bits = bigEndian(bytes + at + 4);
            float v;
            // The 32 bits are reinterpreted as a float: 0x3F800000 gives 1.
            std::memcpy(&v, &bits, sizeof v);
            // An identifier missing from names shows as "(hidden)", as every identifier does when
            // the plug-in is not installed.
            const auto name = names.find(id);
            out << "    " << std::left << std::setw(4) << id << std::setw(16)
                << (name != names.end() ? name->second : "(hidden)") << numbertext::general(v, 6)
                << "\n";
        }
    }
}

} // namespace

// The list from readPropertyList is released on both the failure path and the success path. The
// quality line appears only when the preset holds that key.
void presetShowCommand(const std::filesystem::path& file, std::ostream& out) {
    CFPropertyListRef list = readPropertyList(file);
    if (CFGetTypeID(list) != CFDictionaryGetTypeID()) {
        CFRelease(list);
        throw Failure("'" + file.string() + "' holds no preset dictionary.");
    }
    const auto state = static_cast<CFDictionaryRef>(list);
    out << file.string() << "\n  name         " << text(CFDictionaryGetValue(state, CFSTR("name")))
        << "\n  component    " << fourCharText(std::uint32_t(integer(state, CFSTR("type")))) << " "
        << fourCharText(std::uint32_t(integer(state, CFSTR("subtype")))) << " "
        << fourCharText(std::uint32_t(integer(state, CFSTR("manufacturer")))) << "\n  version      "
        << text(CFDictionaryGetValue(state, CFSTR("version"))) << "\n";
    if (CFTypeRef quality = CFDictionaryGetValue(state, CFSTR("render-quality"))) {
        out << "  quality      " << text(quality) << "\n";
    }
    showBlob(CFDictionaryGetValue(state, CFSTR("data")), parameterNames(state), out);
    CFRelease(list);
}

// The unit is neither given a format nor initialised before its state is copied. The copied state
// is released whether writing succeeds or throws.
void presetSaveCommand(const std::string& plugin, const std::filesystem::path& file,
                       const std::vector<std::string>& settings, std::ostream& out,
                       std::ostream& notes) {
    Plugin unit(findComponent(plugin));
    applySettings(unit, settings, notes);
    CFPropertyListRef state = copyState(unit);
    try {
        writePropertyList(file, state);
    } catch (...) {
        CFRelease(state);
        throw;
    }
    CFRelease(state);
    out << "Saved " << unit.name() << "'s settings to " << file.string() << ".\n";
}

} // namespace orvane::host
