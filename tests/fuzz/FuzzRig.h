#pragma once
// What the fuzz targets share: this build's plug-in, found on the search path as a host finds
// it, and the check that a refused input left the unit exactly as it was.
#include "tests/unit/UnitRig.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <memory>

namespace orvane::fuzz {

using test::UnitRig;

// The bundles this build made, unless AUDIO_COMPONENT_PATH names others: set as the target
// starts, before the registry first reads the path.
inline const bool bundlesFound = setenv("AUDIO_COMPONENT_PATH", ORVANE_BUNDLES, 0) == 0;

// Crash at once, so that libFuzzer keeps the input: a broken promise is a finding like any
// sanitizer report.
#define ORVANE_FUZZ_CHECK(condition)                                                               \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: %s does not hold\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// All nine stored values and the current preset's name: what a refused input must not change.
struct Observed {
    explicit Observed(const UnitRig& rig) {
        for (AudioUnitParameterID id = 0; id < parameterCount; ++id) {
            AudioUnitGetParameter(rig.unit(), id, kAudioUnitScope_Global, 0, &values[id]);
        }
        AUPreset preset{};
        UInt32 size = sizeof preset;
        AudioUnitGetProperty(rig.unit(), kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global,
                             0, &preset, &size);
        name.reset(preset.presetName);
    }

    bool operator==(const Observed& other) const {
        return values == other.values &&
               (name == other.name || (name != nullptr && other.name != nullptr &&
                                       CFEqual(name.get(), other.name.get())));
    }

    // Every stored value inside its definition's range, as every road into the store promises.
    bool valid() const {
        for (AudioUnitParameterID id = 0; id < parameterCount; ++id) {
            if (!(values[id] >= definitions[id].minimum && values[id] <= definitions[id].maximum)) {
                return false;
            }
        }
        return true;
    }

    struct Release {
        void operator()(CFStringRef s) const { CFRelease(s); }
    };
    ParameterVector values{};
    std::unique_ptr<const __CFString, Release> name;
};

// A probe in the automation queue: an Output change due at the second frame of the next
// render call. A refused input leaves it queued; an accepted state drops it with the rest.
class QueueProbe {
public:
    explicit QueueProbe(UnitRig& rig) : rig(rig) {
        value = rig.get(parameter::output) == -7.5f ? -6.5f : -7.5f;
        ORVANE_FUZZ_CHECK(rig.set(parameter::output, value, 1) == noErr);
    }

    // Renders past the probe's frame.
    void renderPast() {
        const test::Signal quiet(2, 0.0f);
        rig.render(quiet);
        ORVANE_FUZZ_CHECK(rig.status == noErr);
    }

    bool applied() const { return rig.get(parameter::output) == value; }

private:
    UnitRig& rig;
    float value;
};

} // namespace orvane::fuzz
