// list and info: what is installed, and what one plug-in offers.

#include "Commands.h"
#include "Plugin.h"
#include "Status.h"
#include "Utf8.h"
#include "variants/Codes.h"

#include <OrvanePlatform/ComponentRegistry.h>

#include <iomanip>

namespace orvane::host {

namespace {

// Unpacks the version as 16.8.8 bits: 0x00010203 prints "1.2.3".
std::string versionText(UInt32 v) {
    return std::to_string(v >> 16) + "." + std::to_string((v >> 8) & 0xFF) + "." +
           std::to_string(v & 0xFF);
}

// Type, subtype and manufacturer as four-character text, separated by spaces.
std::string codes(const AudioComponentDescription& d) {
    return fourCharText(d.componentType) + " " + fourCharText(d.componentSubType) + " " +
           fourCharText(d.componentManufacturer);
}

// The column suffix for the common units; any other unit prints as an empty column.
const char* unitText(AudioUnitParameterUnit unit) {
    switch (unit) {
    case kAudioUnitParameterUnit_Boolean:
        return "on/off";
    case kAudioUnitParameterUnit_Percent:
        return "%";
    case kAudioUnitParameterUnit_Hertz:
        return "Hz";
    case kAudioUnitParameterUnit_Decibels:
        return "dB";
    case kAudioUnitParameterUnit_Seconds:
        return "s";
    case kAudioUnitParameterUnit_Milliseconds:
        return "ms";
    default:
        return "";
    }
}

// Joins the set flags in a fixed order: readable plus writable gives "readable, writable", and
// none of these four gives "".
std::string flagText(UInt32 flags) {
    std::string text;
    const auto add = [&](UInt32 bit, const char* word) {
        if ((flags & bit) != 0) {
            text += text.empty() ? word : std::string(", ") + word;
        }
    };
    add(kAudioUnitParameterFlag_IsReadable, "readable");
    add(kAudioUnitParameterFlag_IsWritable, "writable");
    add(kAudioUnitParameterFlag_CanRamp, "can ramp");
    add(kAudioUnitParameterFlag_DisplayLogarithmic, "logarithmic");
    return text;
}

// Reads a fixed-size global-scope property straight into value, with the size taken from its type.
// The callers set value first, so a failed read prints that default.
template <class T>
bool read(AudioUnit unit, AudioUnitPropertyID id, T& value) {
    UInt32 size = sizeof value;
    return AudioUnitGetProperty(unit, id, kAudioUnitScope_Global, 0, &value, &size) == noErr;
}

} // namespace

void listCommand(std::ostream& out, std::ostream& notes) {
    const auto found = listComponents();
    for (const ComponentSummary& c : found) {
        // std::left sticks, so both padded columns align left; 28 and 8 are minimum widths, and a
        // longer name pushes the rest of the line right.
        out << codes(c.description) << "  " << std::left << std::setw(28) << c.name << " "
            << std::setw(8) << versionText(c.version) << " " << c.bundlePath;
        // Rebuilds the description with zero flags and mask, so it is looked up by its three codes
        // alone. The first component found for those codes is named as the one taking its place.
        if (c.shadowed) {
            const AudioComponentDescription same{c.description.componentType,
                                                 c.description.componentSubType,
                                                 c.description.componentManufacturer, 0, 0};
            const AudioComponent winner = AudioComponentFindNext(nullptr, &same);
            // The copied path is owned here and released below. A winner with no bundle path is
            // reported as registered in process.
            CFStringRef path = winner ? OrvaneComponentCopyBundlePath(winner) : nullptr;
            out << "  (shadowed by " << (path ? utf8(path) : "one registered in process") << ")";
            if (path != nullptr) {
                CFRelease(path);
            }
        }
        out << "\n";
    }
    // The hint goes to notes, so out holds only the table rows.
    if (found.empty()) {
        notes << "No plug-ins found. The search path is AUDIO_COMPONENT_PATH, then "
                 "~/.audio-components, /usr/local/lib/audio-components and "
                 "/usr/lib/audio-components.\n";
    }
    // The problem list is released after printing. Each sentence is copied into a 1024-byte
    // buffer, so a longer one is cut.
    if (CFArrayRef problems = OrvaneComponentRegistryCopyProblems()) {
        for (CFIndex i = 0; i < CFArrayGetCount(problems); ++i) {
            const auto sentence = static_cast<CFStringRef>(CFArrayGetValueAtIndex(problems, i));
            char text[1024] = {};
            CFStringGetCString(sentence, text, sizeof text, kCFStringEncodingUTF8);
            notes << "skipped: " << text << "\n";
        }
        CFRelease(problems);
    }
}

void infoCommand(const std::string& which, std::ostream& out) {
    const AudioComponent component = findComponent(which);
    AudioComponentDescription description{};
    AudioComponentGetDescription(component, &description);
    UInt32 version = 0;
    AudioComponentGetVersion(component, &version);
    // The component is instantiated so its unit properties can be queried.
    Plugin plugin(component);
    out << plugin.name() << "\n  component  " << codes(description) << ", version "
        << versionText(version) << "\n";

    UInt32 size = 0;
    Boolean writable = false;
    out << "  channels  ";
    // The property's reported size gives the number of AUChannelInfo entries, and each prints as "
    // 1 in / 2 out;". When the size cannot be read, " any matching" is printed instead.
    if (AudioUnitGetPropertyInfo(plugin.unit(), kAudioUnitProperty_SupportedNumChannels,
                                 kAudioUnitScope_Global, 0, &size, &writable) == noErr) {
        std::vector<AUChannelInfo> configurations(size / sizeof(AUChannelInfo));
        AudioUnitGetProperty(plugin.unit(), kAudioUnitProperty_SupportedNumChannels,
                             kAudioUnitScope_Global, 0, configurations.data(), &size);
        for (const AUChannelInfo& c : configurations) {
            out << " " << c.inChannels << " in / " << c.outChannels << " out;";
        }
    } else {
        out << " any matching";
    }
    Float64 latency = 0;
    Float64 tail = 0;
    // A failed read leaves 0, so the line still prints.
    read(plugin.unit(), kAudioUnitProperty_Latency, latency);
    read(plugin.unit(), kAudioUnitProperty_TailTime, tail);
    out << "\n  latency    " << latency << " s\n  tail       " << tail << " s\n";
    // The present preset's name is a CFString released after use. A preset without a name prints
    // no line.
    AUPreset preset{};
    if (read(plugin.unit(), kAudioUnitProperty_PresentPreset, preset) &&
        preset.presetName != nullptr) {
        // The name is cut to 255 bytes by the buffer.
        char name[256] = {};
        CFStringGetCString(preset.presetName, name, sizeof name, kCFStringEncodingUTF8);
        out << "  preset     " << preset.presetNumber << " \"" << name << "\"\n";
        CFRelease(preset.presetName);
    }
    // The header widths match the row widths below, so the columns line up.
    out << "  parameters\n    " << std::left << std::setw(4) << "id" << std::setw(16) << "name"
        << std::setw(8) << "unit" << std::setw(9) << "min" << std::setw(9) << "max" << std::setw(9)
        << "default"
        << "flags\n";
    for (const ParameterDescription& p : plugin.parameters()) {
        out << "    " << std::setw(4) << p.id << std::setw(16) << p.name << std::setw(8)
            << unitText(p.info.unit) << std::setw(9) << p.info.minValue << std::setw(9)
            << p.info.maxValue << std::setw(9) << p.info.defaultValue << flagText(p.info.flags)
            << "\n";
    }
}

} // namespace orvane::host
