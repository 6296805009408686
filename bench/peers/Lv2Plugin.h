#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvane::bench {

// The installed LV2 plug-ins and what a host offers them: a URID map, block-length and
// sample-rate options, bounded block lengths. Host thread only.
class Lv2World {
public:
    Lv2World(double sampleRate, std::uint32_t maxBlock);
    ~Lv2World();
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    LilvWorld* world() const { return lilv; }
    const LV2_Feature* const* features() const { return featureList.data(); }
    LV2_URID map(const char* uri);

private:
    static LV2_URID mapUri(LV2_URID_Map_Handle self, const char* uri);

    LilvWorld* lilv;
    std::vector<std::string> uris; // URID n is uris[n - 1]
    LV2_URID_Map uridMap{this, mapUri};
    std::int32_t maxBlockLength;
    std::int32_t minBlockLength = 1;
    float rate;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature;
    LV2_Feature optionsFeature;
    LV2_Feature boundedFeature;
    std::vector<const LV2_Feature*> featureList;
};

// One stereo plug-in instance, its controls at their defaults except those set by symbol,
// activated and ready to run. Throws std::runtime_error when the plug-in is not installed, does
// not instantiate or lacks a named control.
class Lv2Plugin {
public:
    struct Setting {
        const char* symbol;
        float value;
    };

    Lv2Plugin(Lv2World& world, const std::string& uri, double sampleRate,
              const std::vector<Setting>& settings);
    ~Lv2Plugin();
    Lv2Plugin(const Lv2Plugin&) = delete;
    Lv2Plugin& operator=(const Lv2Plugin&) = delete;

    // Two channels in, two out, frames up to the world's largest block.
    void run(const float* const* in, float* const* out, std::uint32_t frames);

    // The last value of a control port, input or output.
    float control(const char* symbol) const;

private:
    struct Control {
        std::string symbol;
        float value;
    };
    struct AtomBuffer {
        std::vector<std::uint64_t> storage; // 8-byte aligned, as atoms need
        bool output;
    };

    LilvInstance* instance = nullptr;
    std::vector<std::unique_ptr<Control>> controls; // stable addresses: ports point into them
    std::vector<AtomBuffer> atoms;
    std::vector<std::uint32_t> audioInputs;
    std::vector<std::uint32_t> audioOutputs;
    LV2_URID sequenceType;
    LV2_URID chunkType;
};

} // namespace orvane::bench
