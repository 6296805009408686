#pragma once

#include "lv2/InlineDisplay.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane::test {

// The LV2 plug-ins on LV2_PATH as a host sees them through lilv, with a URID map and unmap
// the plug-ins and the state functions share, and Ardour's inline display's queue_draw, which
// counts the requests (from any thread). Host thread only otherwise.
class Lv2World {
public:
    Lv2World();
    ~Lv2World();
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    LilvWorld* world() const { return lilv; }
    const LilvPlugin* plugin(const std::string& uri) const; // null when not found
    LV2_URID map(const std::string& uri);
    const char* unmap(LV2_URID urid) const;
    LV2_URID_Map* mapFeature() { return &uridMap; }
    LV2_URID_Unmap* unmapFeature() { return &uridUnmap; }
    const LV2_Feature* const* features() const { return featureList.data(); }
    // How often any plug-in of this world asked for its picture to be drawn again.
    int drawRequests() const { return drawRequestCount.load(); }

private:
    LilvWorld* lilv;
    std::vector<std::string> uris; // URID n is uris[n - 1]
    LV2_URID_Map uridMap;
    LV2_URID_Unmap uridUnmap;
    LV2_Feature mapF;
    LV2_Feature unmapF;
    std::atomic<int> drawRequestCount{0};
    lv2::QueueDraw queueDraw;
    LV2_Feature queueDrawF;
    std::vector<const LV2_Feature*> featureList;
};

// A patch:Set for the events port: the parameter URI and the value as an atom of the given
// type (atom:Float unless told).
struct TimedSet {
    std::uint32_t frame;
    std::string property;
    double value;
    const char* type = LV2_ATOM__Float;
};

// One instance of a plug-in of this build, its ports connected to buffers owned here, the
// controls at their defaults, activated.
class Lv2Instance {
public:
    Lv2Instance(Lv2World& world, const std::string& uri, double rate = 48000,
                std::uint32_t maxFrames = 4096);
    ~Lv2Instance();
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    std::uint32_t channels() const { return std::uint32_t(inputs.size()); }
    float& port(std::uint32_t index) { return controls.at(index); }

    // Runs one block of the given input (the same on every channel) with the timed sets on the
    // events port; returns each output channel.
    std::vector<std::vector<float>> run(const std::vector<float>& input,
                                        const std::vector<TimedSet>& sets = {});

    // Through lilv, as hosts save and load projects and presets.
    LilvState* saveState();
    void restoreState(const LilvState* state, bool setPorts);

    // The plug-in's own state calls, with the properties held in a plain map.
    struct Property {
        std::vector<std::uint8_t> body;
        LV2_URID type;
    };
    using Properties = std::map<LV2_URID, Property>;
    LV2_State_Status save(Properties& out);
    LV2_State_Status restore(const Properties& in);

    LilvInstance* instance() const { return lilvInstance; }

    // The picture Ardour's mixer strip shows, through the plug-in's inline display interface, as
    // long as the next call leaves it; null when the plug-in gives none.
    const lv2::InlineSurface* picture(std::uint32_t width, std::uint32_t maxHeight);

private:
    Lv2World& world;
    const LilvPlugin* plugin;
    LilvInstance* lilvInstance = nullptr;
    std::map<std::uint32_t, float> controls;
    std::vector<std::uint64_t> eventBuffer; // 8-byte aligned, as atoms are
    std::vector<std::vector<float>> inputs;
    std::vector<std::vector<float>> outputs;
    std::uint32_t eventsIndex = UINT32_MAX;
};

} // namespace orvane::test
