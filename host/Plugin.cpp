/*
 * Finds audio components through the platform registry, opens one as a Plugin and drives it the
 * way a host does. listComponents describes each registered component and then the shadowed ones,
 * and findComponent picks one from that list by bundle folder, name or subtype code. The Plugin
 * constructor opens the instance and installs supply as its input render callback. setFormat,
 * setMaximumFrames and initialize then prepare the unit before render is called. render lends the
 * caller's input to supply through pendingInput for the length of one AudioUnitRender call, and
 * format or start failures go through refuseRate, which probes common rates so it can name the
 * ones the unit takes.
 */
#include "Plugin.h"

#include "Failure.h"
#include "Status.h"
#include "Utf8.h"
#include "Words.h"
#include "numbers/NumberText.h"
#include "variants/Codes.h"

#include <OrvanePlatform/ComponentRegistry.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace orvane::host {

namespace {

// wanted must already be lowercase. Either the whole lowercased name matches, or the part after
// the first ": " does: "Velmor: OrvaneThree" lowers to "velmor: orvanethree", whose suffix matches
// "orvanethree".
bool nameMatches(const std::string& name, const std::string& wanted) {
    const std::string full = lower(name);
    const auto colon = full.find(": ");
    return full == wanted || (colon != std::string::npos && full.substr(colon + 2) == wanted);
}

std::string hertz(double rate) {
    return numbertext::general(rate, 10);
}

} // namespace

// An empty string is returned when no name can be copied. The copied CFString belongs to this
// function and is released after conversion.
std::string componentName(AudioComponent component) {
    CFStringRef name = nullptr;
    if (AudioComponentCopyName(component, &name) != noErr) {
        return {};
    }
    std::string result = utf8(name);
    CFRelease(name);
    return result;
}

// A component the registry knows no bundle path for keeps an empty bundlePath, and findComponent
// never matches such a component against a folder.
std::vector<ComponentSummary> listComponents() {
    std::vector<ComponentSummary> found;
    // The statuses of the description and version queries are ignored, so a failed query leaves a
    // zeroed description or a version of 0.
    const auto add = [&](AudioComponent c, bool shadowed) {
        ComponentSummary s{c, {}, componentName(c), 0, {}, shadowed};
        AudioComponentGetDescription(c, &s.description);
        AudioComponentGetVersion(c, &s.version);
        if (CFStringRef path = OrvaneComponentCopyBundlePath(c)) {
            s.bundlePath = utf8(path);
            CFRelease(path);
        }
        found.push_back(s);
    };
    // Zero fields in a description are wildcards to AudioComponentFindNext, so this walk visits
    // every registered component.
    const AudioComponentDescription any{};
    for (AudioComponent c = AudioComponentFindNext(nullptr, &any); c != nullptr;
         c = AudioComponentFindNext(c, &any)) {
        add(c, false);
    }
    // Shadowed components are appended after the others and flagged, so a lookup by name or code
    // skips them.
    for (AudioComponent c = OrvaneComponentFindNextShadowed(nullptr); c != nullptr;
         c = OrvaneComponentFindNextShadowed(c)) {
        add(c, true);
    }
    return found;
}

// A folder is registered as a bundle first and then matched by file identity rather than by name,
// which is how a shadowed component is reached. Filesystem errors go into `error` instead of
// throwing. If canonical fails, the path is empty, no entry is equivalent, and the bundle is
// reported as registering nothing.
AudioComponent findComponent(const std::string& what) {
    std::error_code error;
    // A path that does not exist is simply not a directory here and falls through to the name
    // lookup.
    if (std::filesystem::is_directory(what, error)) {
        if (OrvaneComponentRegistryAddBundle(what.c_str()) != noErr) {
            throw Failure(std::string(OrvaneComponentRegistryLastMessage()));
        }
        // equivalent compares file identity, so two different spellings of the same folder still
        // match.
        const auto bundle = std::filesystem::canonical(what, error);
        for (const ComponentSummary& s : listComponents()) {
            if (!s.bundlePath.empty() && std::filesystem::equivalent(s.bundlePath, bundle, error)) {
                return s.component;
            }
        }
        throw Failure("The bundle '" + what + "' registers no component.");
    }
    // The first unshadowed match in registry order wins. Names are compared lowercased, but the
    // subtype code is compared with `what` exactly as given, so case matters there.
    const std::string wanted = lower(what);
    for (const ComponentSummary& s : listComponents()) {
        if (!s.shadowed &&
            (nameMatches(s.name, wanted) || fourCharText(s.description.componentSubType) == what)) {
            return s.component;
        }
    }
    throw Failure("No plug-in called '" + what +
                  "' is installed: 'orvane list' shows what is, or give a bundle's path.");
}

// label is set first so the failure message can name the plug-in. The registry's last message is
// preferred to the status text when it is not empty. The render callback carries `this`, and
// copying is deleted, so that pointer stays tied to this object. The status of the callback
// SetProperty is not checked.
Plugin::Plugin(AudioComponent component) : label(componentName(component)) {
    if (const OSStatus s = AudioComponentInstanceNew(component, &instance); s != noErr) {
        instance = nullptr;
        const std::string why = OrvaneComponentRegistryLastMessage();
        throw Failure("Cannot open " + label + ": " + (why.empty() ? statusText(s) : why) + ".");
    }
    const AURenderCallbackStruct callback{supply, this};
    AudioUnitSetProperty(instance, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0,
                         &callback, sizeof callback);
}

// The unit is uninitialised before it is disposed.
Plugin::~Plugin() {
    if (instance != nullptr) {
        AudioUnitUninitialize(instance);
        AudioComponentInstanceDispose(instance);
    }
}

// The format is 32-bit native float, non-interleaved: each buffer holds one channel, so bytes per
// packet and bytes per frame stay 4 whatever the channel count. streamFormat is stored before the
// unit is asked so that refuseRate and initialize can reuse it. channels changes only once both
// scopes accept the format.
void Plugin::setFormat(double sampleRate, unsigned channelCount) {
    const AudioStreamBasicDescription format{sampleRate,
                                             kAudioFormatLinearPCM,
                                             kAudioFormatFlagsNativeFloatPacked |
                                                 kAudioFormatFlagIsNonInterleaved,
                                             4,
                                             1,
                                             4,
                                             channelCount,
                                             32,
                                             0};
    streamFormat = format;
    for (AudioUnitScope scope : {kAudioUnitScope_Input, kAudioUnitScope_Output}) {
        const OSStatus s = AudioUnitSetProperty(instance, kAudioUnitProperty_StreamFormat, scope, 0,
                                                &format, sizeof format);
        if (s != noErr) {
            // refuseRate throws its own message when it can name the rates the unit takes.
            // Otherwise this generic message follows.
            refuseRate(sampleRate);
            throw Failure(label + " does not take " + std::to_string(channelCount) +
                          " channel(s) at " + hertz(sampleRate) + " Hz: " + statusText(s) + ".");
        }
    }
    channels = channelCount;
}

void Plugin::setMaximumFrames(UInt32 frames) {
    if (const OSStatus s = AudioUnitSetProperty(instance, kAudioUnitProperty_MaximumFramesPerSlice,
                                                kAudioUnitScope_Global, 0, &frames, sizeof frames);
        s != noErr) {
        throw Failure(label + " refuses blocks of " + std::to_string(frames) +
                      " frames: " + statusText(s) + ".");
    }
}

void Plugin::initialize() {
    if (const OSStatus s = AudioUnitInitialize(instance); s != noErr) {
        refuseRate(streamFormat.mSampleRate);
        throw Failure(label + " cannot start with this format: " + statusText(s) + ".");
    }
}

// Each listed rate is tried on both scopes with the stored format and kept if AudioUnitInitialize
// succeeds, with the unit uninitialised again after each try. The stream format is left at the
// last rate tried. The message gives the first and last rates taken: if 44100, 48000 and 96000 are
// taken it says 44100 to 96000, even though 88200 may have failed. It returns quietly when no rate
// is taken or `rate` is among them.
void Plugin::refuseRate(double rate) {
    // A unit tells no range of rates: the common ones it starts at say what it would take.
    AudioStreamBasicDescription format = streamFormat;
    std::vector<double> taken;
    for (double r : {8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0,
                     176400.0, 192000.0, 352800.0, 384000.0, 705600.0, 768000.0}) {
        format.mSampleRate = r;
        bool set = true;
        for (AudioUnitScope scope : {kAudioUnitScope_Input, kAudioUnitScope_Output}) {
            // Because `&&` short-circuits, the output scope is not tried once the input scope has
            // refused.
            set = set && AudioUnitSetProperty(instance, kAudioUnitProperty_StreamFormat, scope, 0,
                                              &format, sizeof format) == noErr;
        }
        if (set && AudioUnitInitialize(instance) == noErr) {
            AudioUnitUninitialize(instance);
            taken.push_back(r);
        }
    }
    if (!taken.empty() && std::find(taken.begin(), taken.end(), rate) == taken.end()) {
        throw Failure(label + " does not take audio at " + hertz(rate) + " Hz: it takes " +
                      hertz(taken.front()) + " to " + hertz(taken.back()) + " Hz.");
    }
}

// Exactly two floats must come back. A failed read or any other size counts as the unit offering
// no meters.
std::optional<std::array<float, 2>> Plugin::meters() const {
    std::array<float, 2> m{};
    UInt32 size = sizeof m;
    if (AudioUnitGetProperty(instance, meterProperty, kAudioUnitScope_Global, 0, m.data(), &size) !=
            noErr ||
        size != sizeof m) {
        return std::nullopt;
    }
    return m;
}

// This is two steps: the list size, then the identifiers. An empty list skips the second call. A
// parameter whose info cannot be read is skipped, so the result can be shorter than the identifier
// list.
std::vector<ParameterDescription> Plugin::parameters() const {
    UInt32 size = 0;
    Boolean writable = false;
    if (AudioUnitGetPropertyInfo(instance, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global,
                                 0, &size, &writable) != noErr) {
        return {};
    }
    std::vector<AudioUnitParameterID> ids(size / sizeof(AudioUnitParameterID));
    if (!ids.empty() &&
        AudioUnitGetProperty(instance, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0,
                             ids.data(), &size) != noErr) {
        return {};
    }
    std::vector<ParameterDescription> described;
    for (AudioUnitParameterID id : ids) {
        ParameterDescription d{id, {}, {}};
        UInt32 infoSize = sizeof d.info;
        if (AudioUnitGetProperty(instance, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global,
                                 id, &d.info, &infoSize) != noErr) {
            continue;
        }
        // The fixed name array need not end in a null, so strnlen bounds it.
        d.name = (d.info.flags & kAudioUnitParameterFlag_HasCFNameString) != 0
                     ? utf8(d.info.cfNameString)
                     : std::string(d.info.name, strnlen(d.info.name, sizeof d.info.name));
        // With CFNameRelease set, the caller owns these strings and releases them here. Both
        // pointers are then nulled so the returned copies hold no references to released strings.
        if ((d.info.flags & kAudioUnitParameterFlag_CFNameRelease) != 0) {
            if (d.info.cfNameString != nullptr) {
                CFRelease(d.info.cfNameString);
            }
            if (d.info.unitName != nullptr) {
                CFRelease(d.info.unitName);
            }
        }
        d.info.cfNameString = nullptr;
        d.info.unitName = nullptr;
        described.push_back(d);
    }
    return described;
}

// The local struct is laid out like AudioBufferList with room for two buffers, and the
// static_assert checks that the cast lines up. Each buffer points at the caller's output channel.
// pendingInput is set only for the duration of AudioUnitRender, so a pull outside a render fails
// in supply. sampleTime advances by frames even when the render fails.
OSStatus Plugin::render(const float* const* input, float* const* output, UInt32 frames,
                        AudioUnitRenderActionFlags* flags) {
    struct {
        UInt32 mNumberBuffers;
        std::array<AudioBuffer, 2> mBuffers;
    } list{channels, {}};
    static_assert(offsetof(decltype(list), mBuffers) == offsetof(AudioBufferList, mBuffers));
    for (unsigned c = 0; c < channels; ++c) {
        list.mBuffers[c] = {1, frames * UInt32(sizeof(float)), output[c]};
    }
    AudioTimeStamp time{};
    time.mSampleTime = sampleTime;
    time.mFlags = kAudioTimeStampSampleTimeValid;
    AudioUnitRenderActionFlags ownFlags = 0;
    pendingInput = input;
    const OSStatus s = AudioUnitRender(instance, flags != nullptr ? flags : &ownFlags, &time, 0,
                                       frames, reinterpret_cast<AudioBufferList*>(&list));
    pendingInput = nullptr;
    sampleTime += frames;
    // The unit may have answered with buffers of its own; the caller's output gets the samples.
    for (unsigned c = 0; c < channels && s == noErr; ++c) {
        if (list.mBuffers[c].mData != output[c]) {
            std::memcpy(output[c], list.mBuffers[c].mData, frames * sizeof(float));
        }
    }
    return s;
}

// A pull is refused when no render is in progress or when it asks for a different channel count
// from the format's. A null mData asks for the host's memory, so the buffer is pointed at the
// caller's input; otherwise the input is copied into the unit's buffer. Either way the byte size
// becomes frames floats.
OSStatus Plugin::supply(void* self, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32,
                        UInt32 frames, AudioBufferList* data) {
    const auto* plugin = static_cast<Plugin*>(self);
    if (plugin->pendingInput == nullptr || data->mNumberBuffers != plugin->channels) {
        return kAudio_ParamError;
    }
    for (UInt32 c = 0; c < data->mNumberBuffers; ++c) {
        AudioBuffer& buffer = data->mBuffers[c];
        if (buffer.mData == nullptr) {
            buffer.mData = const_cast<float*>(plugin->pendingInput[c]);
        } else {
            std::memcpy(buffer.mData, plugin->pendingInput[c], frames * sizeof(float));
        }
        buffer.mDataByteSize = frames * UInt32(sizeof(float));
    }
    return noErr;
}

} // namespace orvane::host
