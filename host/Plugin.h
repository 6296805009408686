#pragma once

#include <AudioToolbox/AudioToolbox.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orvane::host {

// Finds a component by its name, case-insensitively, with or without the maker's prefix
// ("OrvaneThree", "Velmor: OrvaneThree"), by its subtype code ("Orv3"), or by a bundle folder,
// whose component it is even where an installed bundle has the same codes. Throws Failure when
// nothing matches.
AudioComponent findComponent(const std::string& what);

struct ComponentSummary {
    AudioComponent component;
    AudioComponentDescription description;
    std::string name;
    UInt32 version;
    std::string bundlePath;
    bool shadowed; // an earlier bundle has the same codes: only its bundle's path reaches it
};

// Every component the registry finds, in the order it found them, then the shadowed ones.
std::vector<ComponentSummary> listComponents();

std::string componentName(AudioComponent component);

struct ParameterDescription {
    AudioUnitParameterID id;
    std::string name;
    AudioUnitParameterInfo info;
};

// One instance of a component, driven as a host drives it: a stream format, initialisation,
// and rendering through a render callback that supplies the input. Host thread only.
class Plugin {
public:
    // Throws Failure when the instance cannot be made.
    explicit Plugin(AudioComponent component);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    AudioUnit unit() const { return instance; }
    const std::string& name() const { return label; }

    // Before initialise: the same float, non-interleaved format on input and output, and the
    // largest block a render call will ask for. Throw Failure with the unit's reason.
    void setFormat(double sampleRate, unsigned channels);
    void setMaximumFrames(UInt32 frames);
    void initialize();

    // The exposed parameters with their descriptions, in the unit's order.
    std::vector<ParameterDescription> parameters() const;
    // The unit's VU level and gain reduction in dB after its last render, where it offers them.
    std::optional<std::array<float, 2>> meters() const;

    // One render call: `frames` frames of input (one pointer per channel) into output. Returns
    // the unit's status; flags, when given, are passed in and read back.
    OSStatus render(const float* const* input, float* const* output, UInt32 frames,
                    AudioUnitRenderActionFlags* flags = nullptr);

private:
    static OSStatus supply(void* self, AudioUnitRenderActionFlags* flags,
                           const AudioTimeStamp* time, UInt32 bus, UInt32 frames,
                           AudioBufferList* data);

    // Failure naming the rates the unit takes, when `rate` is not among them and others are.
    void refuseRate(double rate);

    AudioUnit instance = nullptr;
    std::string label;
    AudioStreamBasicDescription streamFormat{};
    unsigned channels = 0;
    const float* const* pendingInput = nullptr;
    Float64 sampleTime = 0;
};

} // namespace orvane::host
