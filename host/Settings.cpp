/*
 * Applies command-line settings and preset files to an Audio Unit, and reads and writes its state
 * as property lists. A NAME=VALUE setting is split at its first '=', and the name is matched
 * without regard to case through findParameter. The value is parsed with parameterValue and set
 * through the plug-in's own SetParameter, then read back to see whether the plug-in changed it.
 * State moves as a CFPropertyListRef through the ClassInfo property. A preset is a parsed file
 * that restorePreset hands to the plug-in, and writePropertyList writes a state out as XML. Every
 * failure is thrown as Failure with one sentence.
 */
#include "Settings.h"

#include "Failure.h"
#include "ParameterValue.h"
#include "Status.h"
#include "Utf8.h"
#include "Words.h"
#include "files/OutputFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>

namespace orvane::host {

const ParameterDescription& findParameter(const std::vector<ParameterDescription>& parameters,
                                          const std::string& name, const std::string& plugin) {
    // The name is trimmed and lowercased, and each parameter name is lowercased before comparing,
    // so " drive" matches "Drive". The first match wins.
    const std::string wanted = lower(std::string(trim(name)));
    for (const ParameterDescription& p : parameters) {
        if (lower(p.name) == wanted) {
            return p;
        }
    }
    // The failure lists every parameter name, separated by commas, in the plug-in's own order.
    std::string choices;
    for (const ParameterDescription& p : parameters) {
        choices += (choices.empty() ? "" : ", ") + p.name;
    }
    throw Failure(plugin + " has no parameter called '" + std::string(trim(name)) + "'; it has " +
                  choices + ".");
}

void applySettings(Plugin& plugin, const std::vector<std::string>& settings, std::ostream& notes) {
    const auto parameters = plugin.parameters();
    // Settings apply in the order given, so a later setting for the same name overrides an earlier
    // one.
    for (const std::string& setting : settings) {
        // Only the first '=' splits the setting, so the value may itself contain '='.
        const auto equals = setting.find('=');
        if (equals == std::string::npos) {
            throw Failure("'" + setting + "' is not a setting: write NAME=VALUE, as in Drive=40.");
        }
        const ParameterDescription& p =
            findParameter(parameters, setting.substr(0, equals), plugin.name());
        const std::string text(trim(std::string_view(setting).substr(equals + 1)));
        const ParameterValue parsed = parameterValue(text);
        if (!parsed.refusal.empty()) {
            throw Failure(parsed.refusal + " for " + p.name + ".");
        }
        const float value = parsed.value;
        const OSStatus s =
            AudioUnitSetParameter(plugin.unit(), p.id, kAudioUnitScope_Global, 0, value, 0);
        if (s != noErr) {
            throw Failure(plugin.name() + " refused " + p.name + " = " + text + ": " +
                          statusText(s) + ".");
        }
        // The value is read back so that rounding or clamping done by the plug-in can be reported.
        // The comparison is exact, so any change at all gives a note.
        float stored = value;
        AudioUnitGetParameter(plugin.unit(), p.id, kAudioUnitScope_Global, 0, &stored);
        if (stored == value) {
            continue;
        }
        // For a range of 0 to 100, 40.5 stored as 40 counts as a stepped value, while 150 stored
        // as 100 counts as outside the range.
        if (value >= p.info.minValue && value <= p.info.maxValue) {
            notes << p.name << " takes only certain values from " << p.info.minValue << " to "
                  << p.info.maxValue << "; " << plugin.name() << " set " << text << " to " << stored
                  << ".\n";
        } else {
            notes << p.name << " " << text << " is outside " << p.info.minValue << " to "
                  << p.info.maxValue << "; " << plugin.name() << " set it to " << stored << ".\n";
        }
    }
}

CFPropertyListRef copyState(Plugin& plugin) {
    CFPropertyListRef state = nullptr;
    // The ClassInfo property is a CFPropertyListRef written into `state`, so its size is the size
    // of the pointer. The caller releases the result.
    UInt32 size = sizeof state;
    const OSStatus s = AudioUnitGetProperty(plugin.unit(), kAudioUnitProperty_ClassInfo,
                                            kAudioUnitScope_Global, 0, &state, &size);
    if (s != noErr || state == nullptr) {
        throw Failure(plugin.name() + " did not give its state: " + statusText(s) + ".");
    }
    return state;
}

CFPropertyListRef readPropertyList(const std::filesystem::path& path) {
    // A preset of these plug-ins is a few kilobytes; the cap keeps a wrong file (or a device
    // that never ends) from being read into memory whole.
    constexpr std::size_t largest = 16 << 20;
    // A file that fails to open is told apart as either missing or present but unreadable.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code error;
        throw Failure(quoted(path) + (std::filesystem::exists(path, error) ? " cannot be read."
                                                                           : " does not exist."));
    }
    std::string bytes;
    char chunk[1 << 16];
    // The loop also runs when the last read falls short but still returned bytes, so the final
    // partial chunk is kept.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, std::size_t(in.gcount()));
        // The size is checked after each 64 KiB chunk, so at most one chunk past the limit is held
        // before the render gives up.
        if (bytes.size() > largest) {
            throw Failure(quoted(path) + " is larger than 16 MB, too large to be a preset.");
        }
    }
    // A bad stream here means a read error, as opposed to the normal end of the file.
    if (in.bad()) {
        throw Failure(quoted(path) + " cannot be read.");
    }
    CFDataRef data =
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size()));
    CFErrorRef error = nullptr;
    // Any property-list format is accepted. The data object is released right after parsing,
    // whether the parse worked or not.
    CFPropertyListRef list = CFPropertyListCreateWithData(nullptr, data, 0, nullptr, &error);
    CFRelease(data);
    if (list == nullptr) {
        // The error's description is used when there is one, and both CF objects are released
        // before throwing.
        CFStringRef why = error ? CFErrorCopyDescription(error) : nullptr;
        const std::string reason = utf8(why);
        if (why != nullptr) {
            CFRelease(why);
        }
        if (error != nullptr) {
            CFRelease(error);
        }
        throw Failure(quoted(path) + " cannot be read" + (reason.empty() ? "" : ": " + reason) +
                      ".");
    }
    return list;
}

void writePropertyList(const std::filesystem::path& path, CFPropertyListRef list) {
    // The unique_ptr releases the XML data on every path, including a throw from the file writing
    // below.
    const std::unique_ptr<const __CFData, decltype(&CFRelease)> xml(
        CFPropertyListCreateData(nullptr, list, kCFPropertyListXMLFormat_v1_0, 0, nullptr),
        &CFRelease);
    if (xml == nullptr) {
        throw Failure("The state cannot be written as a property list.");
    }
    OutputFile file(path);
    file.write({reinterpret_cast<const char*>(CFDataGetBytePtr(xml.get())),
                std::size_t(CFDataGetLength(xml.get()))});
    // Commit comes last, so a write that throws leaves nothing renamed into place.
    file.commit();
}

void restorePreset(Plugin& plugin, const std::filesystem::path& path) {
    CFPropertyListRef state = readPropertyList(path);
    // The address of the reference is passed, as ClassInfo expects.
    const OSStatus s = AudioUnitSetProperty(plugin.unit(), kAudioUnitProperty_ClassInfo,
                                            kAudioUnitScope_Global, 0, &state, sizeof state);
    // The parsed list is released right after the call, whether or not the plug-in took it.
    CFRelease(state);
    if (s != noErr) {
        throw Failure(plugin.name() + " refused the preset " + quoted(path) + ": " + statusText(s) +
                      ".");
    }
}

} // namespace orvane::host
