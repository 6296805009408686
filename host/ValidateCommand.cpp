// validate: the conformance run a plug-in's author makes before a release. Every check drives
// the plug-in through the C API as a host would and says PASS or FAIL with its reason.

#include "Commands.h"
#include "Failure.h"
#include "Plugin.h"
#include "Settings.h"
#include "Status.h"
#include "numbers/NumberText.h"

#include <cmath>
#include <functional>
#include <memory>
#include <random>

namespace orvane::host {

namespace {

// Every started instance runs at this rate, and the layout and format probes build their formats
// at it too.
constexpr double rate = 48000;
// The largest slice promised to each started plug-in. The last check renders one frame more than
// this and expects a refusal, and the block-size check uses it as its reference block.
constexpr UInt32 maxFrames = 1024;

using Signal = std::vector<float>;

// A failed check's reason.
struct Fault {
    std::string why;
};

// Throwing Fault ends the current check at once. validateCommand catches it, prints the reason
// after FAIL and moves on to the next check.
void require(bool ok, const std::string& why) {
    if (!ok) {
        throw Fault{why};
    }
}

// The format and maximum frames are set before initialize, so the instance starts with both. The
// default of 2 channels matches the two input and output pointers that run passes.
std::unique_ptr<Plugin> started(AudioComponent component, unsigned channels = 2) {
    auto plugin = std::make_unique<Plugin>(component);
    plugin->setFormat(rate, channels);
    plugin->setMaximumFrames(maxFrames);
    plugin->initialize();
    return plugin;
}

// The same signal into every channel, in blocks; every output channel, concatenated.
Signal run(Plugin& plugin, const Signal& input, UInt32 block = 256, unsigned channels = 2) {
    // Output holds each channel as one contiguous run of input.size() samples. With 1000 input
    // frames, channel 0 is output[0..999] and channel 1 is output[1000..1999].
    Signal output(input.size() * channels);
    for (std::size_t at = 0; at < input.size(); at += block) {
        // The last block may be short. For example, 9000 frames in blocks of 256 end with a block
        // of 9000 - 35 × 256 = 40 frames.
        const auto frames = UInt32(std::min<std::size_t>(block, input.size() - at));
        // Both input pointers name the same samples, so a two-channel plug-in gets identical left
        // and right signals.
        const float* in[] = {input.data() + at, input.data() + at};
        float* out[] = {output.data() + at, output.data() + input.size() + at};
        const OSStatus s = plugin.render(in, out, frames);
        require(s == noErr, "rendering failed: " + statusText(s));
    }
    return output;
}

Signal noise(std::size_t frames, float peak = 0.5f) {
    // A fixed seed makes every call with the same size and peak return the same samples. The Reset
    // and block-size checks rely on this when they compare two runs sample for sample.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-peak, peak);
    Signal s(frames);
    for (float& x : s) {
        x = uniform(random);
    }
    return s;
}

float get(Plugin& plugin, AudioUnitParameterID id) {
    // The value starts as NaN, and the get status is ignored. If the get fails, the NaN compares
    // unequal to everything, so any check reading it fails.
    float v = std::nanf("");
    AudioUnitGetParameter(plugin.unit(), id, kAudioUnitScope_Global, 0, &v);
    return v;
}

// The status is returned so a check can tell a refused value apart from one the plug-in quietly
// clamped.
OSStatus set(Plugin& plugin, AudioUnitParameterID id, float v) {
    return AudioUnitSetParameter(plugin.unit(), id, kAudioUnitScope_Global, 0, v, 0);
}

bool formatAccepted(AudioComponent c, const AudioStreamBasicDescription& format) {
    // A fresh instance per probe, so a refused format leaves nothing behind for the next probe.
    // The instance is destroyed when the function returns.
    Plugin plugin(c);
    for (AudioUnitScope scope : {kAudioUnitScope_Input, kAudioUnitScope_Output}) {
        // The same format is set on input and output. A refusal of either, or of initialisation,
        // counts as not accepted.
        if (AudioUnitSetProperty(plugin.unit(), kAudioUnitProperty_StreamFormat, scope, 0, &format,
                                 sizeof format) != noErr) {
            return false;
        }
    }
    return AudioUnitInitialize(plugin.unit()) == noErr;
}

// Native 32-bit float, non-interleaved. Each buffer holds one channel, so a frame and a packet are
// both 4 bytes whatever the channel count.
AudioStreamBasicDescription floatFormat(double sampleRate, UInt32 channels) {
    return {sampleRate,
            kAudioFormatLinearPCM,
            kAudioFormatFlagsNativeFloatPacked | kAudioFormatFlagIsNonInterleaved,
            4,
            1,
            4,
            channels,
            32,
            0};
}

// A named check. Its run function fails the check by throwing Fault or Failure; returning normally
// passes it.
struct Check {
    const char* name;
    std::function<void(AudioComponent)> run;
};

// The 13 checks run in this order, and each makes its own instances, so a failing check leaves no
// instance behind for the next.
const std::vector<Check> checks{
    {"opens and closes repeatedly",
     [](AudioComponent c) {
         // Each iteration constructs and destroys one instance, 25 in all.
         for (int i = 0; i < 25; ++i) {
             Plugin plugin(c);
         }
     }},
    {"starts at 8, 44.1, 48, 96 and 384 kHz",
     [](AudioComponent c) {
         // Each rate gets a fresh instance and 512 frames of noise, which run renders as two
         // blocks of 256.
         for (double r : {8000.0, 44100.0, 48000.0, 96000.0, 384000.0}) {
             Plugin plugin(c);
             plugin.setFormat(r, 2);
             plugin.initialize();
             run(plugin, noise(512));
         }
     }},
    {"refuses the channel layouts it does not list, takes the ones it does",
     [](AudioComponent c) {
         Plugin probe(c);
         UInt32 size = 0;
         Boolean writable = false;
         if (AudioUnitGetPropertyInfo(probe.unit(), kAudioUnitProperty_SupportedNumChannels,
                                      kAudioUnitScope_Global, 0, &size, &writable) != noErr) {
             return; // lists none: any layout is its own business
         }
         // The reported size is in bytes, so the number of entries is the size divided by the
         // entry size.
         std::vector<AUChannelInfo> listed(size / sizeof(AUChannelInfo));
         AudioUnitGetProperty(probe.unit(), kAudioUnitProperty_SupportedNumChannels,
                              kAudioUnitScope_Global, 0, listed.data(), &size);
         for (const AUChannelInfo& l : listed) {
             // Only entries with equal, positive input and output counts are probed. Entries with
             // zero or negative counts, or with unequal counts, are not.
             if (l.inChannels > 0 && l.inChannels == l.outChannels) {
                 require(formatAccepted(c, floatFormat(rate, UInt32(l.inChannels))),
                         "a listed layout of " + std::to_string(l.inChannels) +
                             " channels was refused");
             }
         }
         // Next comes a deliberate mismatch: 2 channels in and 1 out, set with their statuses
         // ignored. This must fail to initialise unless the list names exactly that pair.
         Plugin plugin(c);
         const auto in = floatFormat(rate, 2);
         const auto out = floatFormat(rate, 1);
         AudioUnitSetProperty(plugin.unit(), kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input,
                              0, &in, sizeof in);
         AudioUnitSetProperty(plugin.unit(), kAudioUnitProperty_StreamFormat,
                              kAudioUnitScope_Output, 0, &out, sizeof out);
         const bool listedTwoToOne =
             std::any_of(listed.begin(), listed.end(), [](const AUChannelInfo& l) {
                 return l.inChannels == 2 && l.outChannels == 1;
             });
         // Short-circuit evaluation: when 2-to-1 is listed, AudioUnitInitialize is never called
         // and this part passes.
         require(listedTwoToOne || AudioUnitInitialize(plugin.unit()) != noErr,
                 "2 in, 1 out started although not listed");
     }},
    {"refuses formats it cannot process",
     [](AudioComponent c) {
         // Starts from the float format and rewrites it as 16-bit signed integer. Each buffer
         // holds one channel, so a frame and a packet are 2 bytes.
         AudioStreamBasicDescription integer = floatFormat(rate, 2);
         integer.mFormatFlags = kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked |
                                kAudioFormatFlagIsNonInterleaved;
         integer.mBitsPerChannel = 16;
         integer.mBytesPerFrame = integer.mBytesPerPacket = 2;
         require(!formatAccepted(c, integer), "16-bit integer samples were accepted");
         // Zero channels gives a format with no buffers at all; accepting it fails the check.
         require(!formatAccepted(c, floatFormat(rate, 0)), "zero channels were accepted");
     }},
    {"parameter list and descriptions agree with the values",
     [](AudioComponent c) {
         // A started instance with no parameter changed yet, so every value read must equal its
         // advertised default.
         auto plugin = started(c);
         for (const ParameterDescription& p : plugin->parameters()) {
             require(!p.name.empty(), "parameter " + std::to_string(p.id) + " has no name");
             // The comparison is strict, so a range whose minimum equals its maximum counts as
             // empty.
             require(p.info.minValue < p.info.maxValue, p.name + " has an empty range");
             require(p.info.defaultValue >= p.info.minValue &&
                         p.info.defaultValue <= p.info.maxValue,
                     p.name + "'s default lies outside its range");
             // This is an exact float comparison, so the value read must equal the default with no
             // rounding.
             require(get(*plugin, p.id) == p.info.defaultValue,
                     p.name + " does not start at its default");
         }
     }},
    {"set and get round trip, with clamping",
     [](AudioComponent c) {
         auto plugin = started(c);
         for (const ParameterDescription& p : plugin->parameters()) {
             // Boolean parameters take their maximum, since a midpoint is no valid boolean. Other
             // parameters take the midpoint; for example, a range of -24 to 12 gives -6.
             const float middle = p.info.unit == kAudioUnitParameterUnit_Boolean
                                      ? p.info.maxValue
                                      : (p.info.minValue + p.info.maxValue) / 2;
             require(set(*plugin, p.id, middle) == noErr && get(*plugin, p.id) == middle,
                     p.name + " did not keep " + numbertext::general(middle, 9));
             // This value is always above the maximum, whatever its sign. A maximum of 10 gives
             // 21, -5 gives 1, and 0 gives 1.
             const float above = p.info.maxValue + std::fabs(p.info.maxValue) + 1;
             const OSStatus s = set(*plugin, p.id, above);
             // The plug-in passes by refusing the value or by clamping it. It fails only if it
             // stores something above the maximum.
             require(s != noErr || get(*plugin, p.id) <= p.info.maxValue,
                     p.name + " took a value above its maximum");
         }
     }},
    {"silence, noise and an impulse give finite output",
     [](AudioComponent c) {
         // Three inputs: 4096 zeros, one second of full-scale noise at 48 kHz, and a single 1 at
         // frame 100 of 4096.
         Signal impulse(4096, 0.0f);
         impulse[100] = 1;
         for (const Signal& input : {Signal(4096, 0.0f), noise(48000, 1.0f), impulse}) {
             // A fresh instance per input, so whatever one input leaves behind cannot cause or
             // hide a failure on the next.
             auto plugin = started(c);
             for (const ParameterDescription& p : plugin->parameters()) {
                 set(*plugin, p.id, p.info.maxValue); // everything up, the hardest case
             }
             // Every sample of both output channels is checked, and NaN and infinity both fail.
             for (float y : run(*plugin, input)) {
                 require(std::isfinite(y), "a non-finite sample came out");
             }
         }
     }},
    {"bypass passes the input",
     [](AudioComponent c) {
         auto plugin = started(c);
         // Bypass is switched on with its status ignored, so a plug-in that refuses it fails on
         // the comparison instead.
         const UInt32 on = 1;
         AudioUnitSetProperty(plugin->unit(), kAudioUnitProperty_BypassEffect,
                              kAudioUnitScope_Global, 0, &on, sizeof on);
         const Signal input = noise(2048);
         const Signal output = run(*plugin, input);
         // Only the first channel's run is compared against the input, exactly and sample for
         // sample.
         require(Signal(output.begin(), output.begin() + long(input.size())) == input,
                 "the bypassed output differs from the input");
     }},
    {"Reset clears: afterwards it renders as a fresh instance",
     [](AudioComponent c) {
         auto used = started(c);
         // Half a second of full-scale noise leaves the instance with whatever history it keeps
         // before the reset.
         run(*used, noise(24000, 1.0f));
         AudioUnitReset(used->unit(), kAudioUnitScope_Global, 0);
         auto fresh = started(c);
         const Signal input = noise(4096, 0.1f);
         // Both instances get the same seeded noise, so any difference must come from what the
         // used instance kept across Reset.
         require(run(*used, input) == run(*fresh, input), "the output still remembers");
     }},
    {"state saves and restores",
     [](AudioComponent c) {
         auto source = started(c);
         const auto parameters = source->parameters();
         // Moves each parameter away from its default. Booleans go to their maximum and the rest a
         // third of the way up; for example, a range of 0 to 90 gives 30.
         for (const ParameterDescription& p : parameters) {
             set(*source, p.id,
                 p.info.unit == kAudioUnitParameterUnit_Boolean
                     ? p.info.maxValue
                     : p.info.minValue + (p.info.maxValue - p.info.minValue) / 3);
         }
         // copyState returns a list the caller owns, so it is released once the target has taken
         // it.
         CFPropertyListRef state = copyState(*source);
         auto target = started(c);
         // The property takes the address of the reference, so &state is passed with the size of a
         // pointer.
         const OSStatus s = AudioUnitSetProperty(target->unit(), kAudioUnitProperty_ClassInfo,
                                                 kAudioUnitScope_Global, 0, &state, sizeof state);
         CFRelease(state);
         require(s == noErr, "its own state was refused: " + statusText(s));
         for (const ParameterDescription& p : parameters) {
             // The source is read again instead of reusing the values that were set. A source that
             // clamped or rounded them still matches a target that restores the same values.
             require(get(*target, p.id) == get(*source, p.id), p.name + " did not come back");
         }
     }},
    {"scheduled immediate and ramped events land",
     [](AudioComponent c) {
         auto plugin = started(c);
         for (const ParameterDescription& p : plugin->parameters()) {
             const float target = p.info.maxValue;
             AudioUnitParameterEvent e{};
             e.parameter = p.id;
             // Parameters flagged as able to ramp get a 100-frame ramp from their minimum,
             // starting at frame 10. Others get an immediate change at frame 10.
             const bool ramp = (p.info.flags & kAudioUnitParameterFlag_CanRamp) != 0;
             e.eventType = ramp ? kParameterEvent_Ramped : kParameterEvent_Immediate;
             if (ramp) {
                 e.eventValues.ramp = {10, 100, p.info.minValue, target};
             } else {
                 e.eventValues.immediate = {10, target};
             }
             const OSStatus s = AudioUnitScheduleParameters(plugin->unit(), &e, 1);
             require(s == noErr, p.name + "'s event was refused: " + statusText(s));
             // Scheduling alone must not apply the value. A parameter whose default already equals
             // the target is exempt, because it cannot show the difference.
             require(get(*plugin, p.id) != target || p.info.defaultValue == target,
                     p.name + " changed before its frame");
             // A 256-frame render covers both cases: the immediate event lands at frame 10 and the
             // ramp ends at frame 110.
             run(*plugin, Signal(256, 0.0f));
             require(get(*plugin, p.id) == target,
                     p.name + " did not reach " + numbertext::general(target, 9));
         }
     }},
    {"block size does not change the output",
     [](AudioComponent c) {
         const Signal input = noise(9000);
         // The reference renders in blocks of 1024. Its 9000 frames make eight full blocks and one
         // block of 808.
         auto reference = started(c);
         const Signal expected = run(*reference, input, maxFrames);
         // Block sizes of 1 and 37 give the smallest slice and uneven slices, since 37 does not
         // divide 9000. Each size uses a fresh instance, so every run starts from the same state
         // as the reference.
         for (UInt32 block : {1u, 37u, 256u}) {
             auto plugin = started(c);
             require(run(*plugin, input, block) == expected,
                     "blocks of " + std::to_string(block) + " frames render differently");
         }
     }},
    {"honours its maximum frames per slice",
     [](AudioComponent c) {
         auto plugin = started(c);
         // maxFrames + 1 frames of a constant, with both output channels laid back to back as run
         // lays them out.
         const Signal input(maxFrames + 1, 0.1f);
         Signal output(input.size() * 2);
         const float* in[] = {input.data(), input.data()};
         float* out[] = {output.data(), output.data() + input.size()};
         // The oversized call comes first; the call with exactly maxFrames must still succeed
         // after that refusal.
         require(plugin->render(in, out, maxFrames + 1) != noErr,
                 "rendered more frames than its maximum");
         require(plugin->render(in, out, maxFrames) == noErr, "refused its maximum");
     }},
};

} // namespace

void validateCommand(const std::string& which, std::ostream& out) {
    // The component is found once, and every check makes its own instances from it.
    const AudioComponent component = findComponent(which);
    out << "Validating " << componentName(component) << "\n";
    int failed = 0;
    for (const Check& check : checks) {
        std::string why;
        // Only Fault and Failure are caught; any other exception ends the whole run.
        try {
            check.run(component);
        } catch (const Fault& fault) {
            why = fault.why;
        } catch (const Failure& failure) {
            why = failure.what();
        }
        out << (why.empty() ? "PASS  " : "FAIL  ") << check.name << (why.empty() ? "" : ": " + why)
            << "\n";
        failed += why.empty() ? 0 : 1;
    }
    // Every check has run by this point. The failures are counted and reported together, for
    // example "2 of 13 checks failed."
    if (failed > 0) {
        throw Failure(std::to_string(failed) + " of " + std::to_string(checks.size()) +
                      " checks failed.");
    }
    out << "All " << checks.size() << " checks passed.\n";
}

} // namespace orvane::host
