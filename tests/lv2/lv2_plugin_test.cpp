// The LV2 plug-ins of this build's variant, loaded from their bundle by lilv as a host loads
// them: parameters through ports and timed events, bypass, state and the factory preset.
#include "Lv2Host.h"
#include "Reference.h"
#include "core/Presets.h"

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace orvane::test {
namespace {

using namespace parameter;
using lv2::controlPortOf;

struct Flavour {
    std::string uri;
    std::uint32_t channels;
};

std::vector<Flavour> flavours() {
    return {{lv2::pluginUri(), 2}, {lv2::monoPluginUri(), 1}};
}

class Lv2Plugin : public testing::Test {
protected:
    Lv2World world;

    void setPorts(Lv2Instance& instance, const ParameterVector& values) {
        for (std::uint32_t port = 0; port < lv2::controlPortCount; ++port) {
            instance.port(port) = values[variant.exposed[port]];
        }
    }

    void restore(Lv2Instance& instance, const ParameterVector& values) {
        Lv2Instance::Properties properties;
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            Lv2Instance::Property p{std::vector<std::uint8_t>(sizeof(float)),
                                    world.map(LV2_ATOM__Float)};
            std::memcpy(p.body.data(), &values[id], sizeof(float));
            properties[world.map(lv2::parameterUri(id))] = p;
        }
        ASSERT_EQ(instance.restore(properties), LV2_STATE_SUCCESS);
    }

    ParameterVector saved(Lv2Instance& instance) {
        Lv2Instance::Properties properties;
        EXPECT_EQ(instance.save(properties), LV2_STATE_SUCCESS);
        ParameterVector values;
        values.fill(std::numeric_limits<float>::quiet_NaN());
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            const auto found = properties.find(world.map(lv2::parameterUri(id)));
            if (found != properties.end() && found->second.type == world.map(LV2_ATOM__Float) &&
                found->second.body.size() == sizeof(float)) {
                std::memcpy(&values[id], found->second.body.data(), sizeof(float));
            }
        }
        EXPECT_EQ(properties.size(), parameterCount);
        return values;
    }
};

// The first identifier this variant does not expose: hosts may not set it.
std::uint32_t unexposed() {
    std::uint32_t id = 0;
    while (isExposed(id)) {
        ++id;
    }
    return id;
}

TEST_F(Lv2Plugin, PortSettingsActFromTheFirstFrameAndTheMetersReadTheEngine) {
    const auto input = testSignal(1000);
    for (const Flavour& f : flavours()) {
        SCOPED_TRACE(f.uri);
        Lv2Instance plugin(world, f.uri);
        ASSERT_EQ(plugin.channels(), f.channels);
        EXPECT_EQ(plugin.port(lv2::vuPort), meterRest);
        setPorts(plugin, settings());
        const auto out = plugin.run(input);
        Reference reference(settings());
        EXPECT_EQ(out[0], reference.render(input, f.channels));
        EXPECT_EQ(out.back(), out[0]);
        const MeterReading meters = readMeters(reference.engine);
        EXPECT_EQ(plugin.port(lv2::vuPort), meters.level);
        EXPECT_EQ(plugin.port(lv2::gainReductionPort), meters.reduction);
        EXPECT_GT(meters.reduction, 0);
    }
}

TEST_F(Lv2Plugin, TimedSetsLandAtTheirFramesNormalisedAsTheUnitDoes) {
    struct Case {
        const char* name;
        std::vector<TimedSet> sets;
        std::vector<Change> expected;
    };
    const auto uri = [](std::uint32_t id) {
        return lv2::parameterUri(id);
    };
    const Case cases[] = {
        {"a float", {{100, uri(drive), 80}}, {{100, drive, 80}}},
        {"a double at frame 0", {{0, uri(level), 60, LV2_ATOM__Double}}, {{0, level, 60}}},
        {"an int clamped to the range",
         {{255, uri(output), -30, LV2_ATOM__Int}},
         {{255, output, -18}}},
        {"the switch rounded", {{37, uri(lowCut), 0.6}}, {{37, lowCut, 1}}},
        {"two at one frame: the later wins",
         {{64, uri(level), 20}, {64, uri(level), 70}},
         {{64, level, 20}, {64, level, 70}}},
        {"several parameters in order",
         {{10, uri(drive), 50}, {200, uri(output), 6}, {120, uri(drive), 10}},
         {{10, drive, 50}, {120, drive, 10}, {200, output, 6}}},
        {"a frame past the block held to its end", {{5000, uri(drive), 90}}, {{255, drive, 90}}},
        {"refused: NaN, a string, an unexposed or unknown parameter",
         {{30, uri(drive), std::nan("")},
          {40, uri(drive), 0, LV2_ATOM__String},
          {50, uri(unexposed()), 3},
          {60, "https://velmor.com/plugins/orvane#nothing", 3}},
         {}},
    };
    const auto input = testSignal(256);
    for (const Flavour& f : flavours()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(f.uri + ": " + c.name);
            Lv2Instance plugin(world, f.uri);
            const auto out = plugin.run(input, c.sets);
            Reference reference(defaultValues);
            EXPECT_EQ(out[0], reference.render(input, f.channels, c.expected));
            ParameterVector after = defaultValues;
            for (const Change& change : c.expected) {
                after[change.id] = change.value;
            }
            EXPECT_EQ(saved(plugin), after);
        }
    }
}

// A timed change holds until the host moves that port; a port moved in the block of an event
// gives way to the event from its frame on.
TEST_F(Lv2Plugin, PortsAndTimedSetsMeetByTheDocumentedRule) {
    const auto input = testSignal(256);
    const std::uint32_t drivePort = std::uint32_t(controlPortOf(drive));
    for (const Flavour& f : flavours()) {
        SCOPED_TRACE(f.uri);
        Lv2Instance plugin(world, f.uri);
        Reference reference(defaultValues);
        const auto block = [&](float port, std::vector<TimedSet> sets,
                               std::vector<Change> changes) {
            plugin.port(drivePort) = port;
            EXPECT_EQ(plugin.run(input, sets)[0], reference.render(input, f.channels, changes));
        };
        block(0, {}, {});
        block(0, {{64, lv2::parameterUri(drive), 80}}, {{64, drive, 80}});
        block(0, {}, {}); // the port did not move: 80 holds
        block(20, {}, {{0, drive, 20}});
        block(50, {{100, lv2::parameterUri(drive), 90}}, {{0, drive, 50}, {100, drive, 90}});
        block(50, {}, {});
        EXPECT_EQ(saved(plugin)[drive], 90);
    }
}

TEST_F(Lv2Plugin, TheEnabledPortBypassesAsTheUnitDoes) {
    const auto input = testSignal(512);
    for (const Flavour& f : flavours()) {
        SCOPED_TRACE(f.uri);
        Lv2Instance plugin(world, f.uri);
        setPorts(plugin, settings());
        const auto processed = plugin.run(input);
        EXPECT_NE(processed[0], input);
        const float level = plugin.port(lv2::vuPort);
        plugin.port(lv2::enabledPort) = 0;
        const auto bypassed = plugin.run(input, {{10, lv2::parameterUri(drive), 5}});
        for (const auto& channel : bypassed) {
            EXPECT_EQ(channel, input);
        }
        EXPECT_EQ(plugin.port(lv2::vuPort), level);
        // A change sent while bypassed is there when the plug-in is enabled again.
        EXPECT_EQ(saved(plugin)[drive], 5);
        plugin.port(lv2::enabledPort) = 1;
        EXPECT_NE(plugin.run(input)[0], input);
    }
}

TEST_F(Lv2Plugin, StateRoundTripsAndTheRestoredValuesHoldUntilAPortMoves) {
    const auto input = testSignal(512);
    for (const Flavour& f : flavours()) {
        SCOPED_TRACE(f.uri);
        Lv2Instance source(world, f.uri);
        setPorts(source, settings());
        source.run(input, {{100, lv2::parameterUri(output), -6}});
        ParameterVector expected = settings();
        expected[output] = -6;
        EXPECT_EQ(saved(source), expected);
        LilvState* state = source.saveState();
        ASSERT_NE(state, nullptr);

        Lv2Instance target(world, f.uri);
        target.run(input);
        target.restoreState(state, false); // the internal values only; the ports stay put
        lilv_state_free(state);
        EXPECT_EQ(saved(target), expected);
        Reference reference(expected);
        EXPECT_EQ(target.run(input)[0], reference.render(input, f.channels));
        target.port(std::uint32_t(controlPortOf(level))) = 10;
        EXPECT_EQ(target.run(input)[0], reference.render(input, f.channels, {{0, level, 10}}));
    }
}

// A save gives what the next block renders with, whether or not the plug-in has run since the
// host moved its ports: a host that saves before the plug-in runs again, or while it does not
// run it at all (bypassed in the host), saves what its ports show. Reloaded into a new instance
// with the ports the host saved beside it, the state renders those values, and the next block of
// the first instance takes what was saved.
TEST_F(Lv2Plugin, ASaveGivesWhatTheNextBlockRendersWith) {
    const auto input = testSignal(256);
    const std::uint32_t outputPort = std::uint32_t(controlPortOf(output));
    ParameterVector timed = defaultValues;
    timed[output] = -6;
    ParameterVector timedThenMoved = defaultValues;
    timedThenMoved[output] = 3;
    ParameterVector restored = defaultValues;
    restored[drive] = 12;
    restored[unexposed()] = definitions[unexposed()].maximum;
    ParameterVector restoredThenMoved = restored;
    restoredThenMoved[level] = 10;
    ParameterVector portsOverRestored = settings();
    portsOverRestored[unexposed()] = restored[unexposed()];
    struct Case {
        const char* name;
        std::function<void(Lv2Instance&)> steps;
        ParameterVector expected;
    };
    const Case cases[] = {
        {"ports moved since the last block",
         [&](Lv2Instance& plugin) {
             plugin.run(input);
             setPorts(plugin, settings());
         },
         settings()},
        {"ports moved before the first block",
         [&](Lv2Instance& plugin) { setPorts(plugin, settings()); }, settings()},
        {"a timed set, its port not moved since",
         [&](Lv2Instance& plugin) {
             plugin.run(input, {{100, lv2::parameterUri(output), -6}});
         },
         timed},
        {"a timed set, then its port moved",
         [&](Lv2Instance& plugin) {
             plugin.run(input, {{100, lv2::parameterUri(output), -6}});
             plugin.port(outputPort) = 3;
         },
         timedThenMoved},
        {"a port set to NaN",
         [&](Lv2Instance& plugin) {
             plugin.run(input);
             plugin.port(std::uint32_t(controlPortOf(drive))) = std::nanf("");
         },
         defaultValues},
        {"a restored state over the ports the plug-in read",
         [&](Lv2Instance& plugin) {
             plugin.run(input);
             restore(plugin, restored);
         },
         restored},
        {"a restored state under ports set before the first block",
         [&](Lv2Instance& plugin) {
             setPorts(plugin, settings());
             restore(plugin, restored);
         },
         portsOverRestored},
        {"a port moved after a restored state was taken",
         [&](Lv2Instance& plugin) {
             restore(plugin, restored);
             plugin.run(input);
             plugin.port(std::uint32_t(controlPortOf(level))) = 10;
         },
         restoredThenMoved},
    };
    for (const Flavour& f : flavours()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(f.uri + ": " + c.name);
            Lv2Instance plugin(world, f.uri);
            c.steps(plugin);
            EXPECT_EQ(saved(plugin), c.expected);
            LilvState* state = plugin.saveState();
            ASSERT_NE(state, nullptr);
            Lv2Instance reloaded(world, f.uri);
            reloaded.restoreState(state, true);
            lilv_state_free(state);
            Reference reference(c.expected);
            EXPECT_EQ(reloaded.run(input)[0], reference.render(input, f.channels));
            plugin.run(input);
            EXPECT_EQ(saved(plugin), c.expected);
        }
    }
}

// As Ardour loads a session: the ports set from its own record, then a state restored that
// holds values from before the last moves of the knobs (it hands the plug-in the ports only when
// it runs it, so a save before that could not see them). The ports the host set win.
TEST_F(Lv2Plugin, PortsSetBeforeTheFirstBlockWinOverARestoredState) {
    const auto input = testSignal(256);
    for (const Flavour& f : flavours()) {
        SCOPED_TRACE(f.uri);
        Lv2Instance plugin(world, f.uri);
        setPorts(plugin, settings());
        restore(plugin, defaultValues);
        Reference reference(settings());
        EXPECT_EQ(plugin.run(input)[0], reference.render(input, f.channels));
        EXPECT_EQ(saved(plugin), settings());
    }
}

// More patch:Set messages in one block than the automation queue holds (per-sample modulation
// from a host): every one lands at its frame, as the engine alone renders them and as the fewest
// sets that do the same render in blocks short enough for the queue, and the state holds the
// last value of each parameter.
TEST_F(Lv2Plugin, ABlockWithMoreTimedSetsThanTheQueueHoldsLosesNone) {
    constexpr std::uint32_t frames = 1024;
    constexpr std::uint32_t shortBlock = 16;
    const auto input = testSignal(frames);
    const auto setsIn = [](const std::vector<Change>& changes, std::uint32_t from,
                           std::uint32_t to) {
        std::vector<TimedSet> sets;
        for (const Change& c : changes) {
            if (c.frame >= from && c.frame < to) {
                sets.push_back({c.frame - from, lv2::parameterUri(c.id), c.value});
            }
        }
        return sets;
    };
    for (const std::uint32_t count : {513u, 600u, 4096u, 100000u}) {
        const std::vector<Change> changes = denseChanges(count, frames);
        const std::vector<Change> fewest = lastPerFrame(changes);
        for (const Flavour& f : flavours()) {
            SCOPED_TRACE(f.uri + ": " + std::to_string(count) + " sets");
            Lv2Instance plugin(world, f.uri, 48000, frames);
            const auto out = plugin.run(input, setsIn(changes, 0, frames));
            Reference reference(defaultValues);
            EXPECT_EQ(out[0], reference.render(input, f.channels, changes));
            EXPECT_EQ(saved(plugin), reference.values);

            Lv2Instance inShortBlocks(world, f.uri, 48000, frames);
            std::vector<float> joined;
            for (std::uint32_t b = 0; b < frames; b += shortBlock) {
                const std::vector<float> part(input.begin() + b, input.begin() + b + shortBlock);
                const auto rendered = inShortBlocks.run(part, setsIn(fewest, b, b + shortBlock));
                joined.insert(joined.end(), rendered[0].begin(), rendered[0].end());
            }
            EXPECT_EQ(out[0], joined);
        }
    }
}

// The VU level port holds its readings to the range it declares, however loud the output; an
// output that is no number (from an infinite input) reads as the lowest.
TEST_F(Lv2Plugin, TheVuLevelStaysWithinTheRangeItDeclares) {
    enum End { none, highest, lowest };
    struct Case {
        const char* name;
        float sample;
        bool alternate;
        float outputTrim;
        End end; // where the reading settles
    };
    const Case cases[] = {
        {"silence", 0, false, 0, none},
        {"a 0 dBFS square, Output +12", 1, true, 12, highest},
        {"1e38", 1e38f, false, 0, highest},
        {"a -1e38 square, Output +12", -1e38f, true, 12, highest},
        {"infinity", std::numeric_limits<float>::infinity(), false, 0, lowest},
    };
    for (const Flavour& f : flavours()) {
        const LilvPlugin* description = world.plugin(f.uri);
        ASSERT_NE(description, nullptr);
        std::vector<float> minimum(lilv_plugin_get_num_ports(description));
        std::vector<float> maximum(minimum.size());
        lilv_plugin_get_port_ranges_float(description, minimum.data(), maximum.data(), nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(f.uri + ": " + c.name);
            Lv2Instance plugin(world, f.uri);
            plugin.port(std::uint32_t(controlPortOf(output))) = c.outputTrim;
            std::vector<float> input(4096);
            for (std::size_t n = 0; n < input.size(); ++n) {
                input[n] = c.alternate && (n / 24) % 2 == 1 ? -c.sample : c.sample;
            }
            for (int block = 0; block < 24; ++block) {
                plugin.run(input);
                const float reading = plugin.port(lv2::vuPort);
                EXPECT_GE(reading, minimum[lv2::vuPort]) << "block " << block;
                EXPECT_LE(reading, maximum[lv2::vuPort]) << "block " << block;
            }
            if (c.end != none) {
                EXPECT_EQ(plugin.port(lv2::vuPort),
                          c.end == highest ? maximum[lv2::vuPort] : minimum[lv2::vuPort]);
            }
        }
    }
}

TEST_F(Lv2Plugin, BadStatesAreRefusedWholeAndChangeNothing) {
    const LV2_URID floatType = world.map(LV2_ATOM__Float);
    const auto key = [&](std::uint32_t id) {
        return world.map(lv2::parameterUri(id));
    };
    const auto value = [&](float v) {
        Lv2Instance::Property p{std::vector<std::uint8_t>(sizeof v), floatType};
        std::memcpy(p.body.data(), &v, sizeof v);
        return p;
    };
    using Properties = Lv2Instance::Properties;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void(Properties&)> change;
        LV2_State_Status status;
    };
    const Case cases[] = {
        {"Drive missing", [&](Properties& p) { p.erase(key(drive)); }, LV2_STATE_ERR_NO_PROPERTY},
        {"Level as a string",
         [&](Properties& p) {
             p[key(level)] = {{'4', '0', 0}, world.map(LV2_ATOM__String)};
         },
         LV2_STATE_ERR_BAD_TYPE},
        {"Output as a float of the wrong size",
         [&](Properties& p) { p[key(output)].body.push_back(0); }, LV2_STATE_ERR_BAD_TYPE},
        {"Drive above its range", [&](Properties& p) { p[key(drive)] = value(100.5f); },
         LV2_STATE_ERR_UNKNOWN},
        {"Mid Frequency below its range", [&](Properties& p) { p[key(midFrequency)] = value(150); },
         LV2_STATE_ERR_UNKNOWN},
        {"Output NaN", [&](Properties& p) { p[key(output)] = value(std::nanf("")); },
         LV2_STATE_ERR_UNKNOWN},
        {"Level infinite", [&](Properties& p) { p[key(level)] = value(inf); },
         LV2_STATE_ERR_UNKNOWN},
        {"Low Cut not whole", [&](Properties& p) { p[key(lowCut)] = value(0.5f); },
         LV2_STATE_ERR_UNKNOWN},
        {"an unexposed parameter out of range",
         [&](Properties& p) { p[key(unexposed())] = value(definitions[unexposed()].maximum + 1); },
         LV2_STATE_ERR_UNKNOWN},
    };
    const auto input = testSignal(256);
    for (const Flavour& f : flavours()) {
        Lv2Instance source(world, f.uri);
        setPorts(source, settings());
        source.run(input);
        Properties good;
        ASSERT_EQ(source.save(good), LV2_STATE_SUCCESS);
        for (const Case& c : cases) {
            SCOPED_TRACE(f.uri + ": " + c.name);
            Lv2Instance target(world, f.uri);
            Properties bad = good;
            c.change(bad);
            EXPECT_EQ(target.restore(bad), c.status);
            EXPECT_EQ(saved(target), defaultValues);
            Reference reference(defaultValues);
            EXPECT_EQ(target.run(input)[0], reference.render(input, f.channels));
        }
        // Other number types are taken, as any number is in the unit's state.
        Properties other = good;
        const double driveValue = 40;
        other[key(drive)] = {{reinterpret_cast<const std::uint8_t*>(&driveValue),
                              reinterpret_cast<const std::uint8_t*>(&driveValue) + 8},
                             world.map(LV2_ATOM__Double)};
        const std::int32_t one = 1;
        other[key(lowCut)] = {{reinterpret_cast<const std::uint8_t*>(&one),
                               reinterpret_cast<const std::uint8_t*>(&one) + 4},
                              world.map(LV2_ATOM__Int)};
        Lv2Instance target(world, f.uri);
        EXPECT_EQ(target.restore(other), LV2_STATE_SUCCESS);
        ParameterVector expected = settings();
        expected[drive] = 40;
        EXPECT_EQ(saved(target), expected);
    }
}

// The factory preset and the starting points for common jobs, each as a host loads it: found by
// its plug-in, named, and restoring its values for this variant into a running instance.
TEST_F(Lv2Plugin, EachPresetLoadsItsValues) {
    LilvWorld* lilv = world.world();
    LilvNode* presetClass = lilv_new_uri(lilv, LV2_PRESETS__Preset);
    LilvNode* label = lilv_new_uri(lilv, LILV_NS_RDFS "label");
    const auto input = testSignal(256);
    for (const Flavour& f : flavours()) {
        const LilvPlugin* plugin = world.plugin(f.uri);
        ASSERT_NE(plugin, nullptr);
        LilvNodes* related = lilv_plugin_get_related(plugin, presetClass);
        EXPECT_EQ(lilv_nodes_size(related), presets.size());
        for (const Preset& p : presets) {
            SCOPED_TRACE(f.uri + ": " + std::string(p.name));
            LilvNode* preset = lilv_new_uri(lilv, lv2::presetUri(f.uri, p.name).c_str());
            EXPECT_TRUE(lilv_nodes_contains(related, preset));
            lilv_world_load_resource(lilv, preset);
            LilvNode* name = lilv_world_get(lilv, preset, label, nullptr);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(std::string(lilv_node_as_string(name)), p.name);
            lilv_node_free(name);
            LilvState* state = lilv_state_new_from_world(lilv, world.mapFeature(), preset);
            lilv_node_free(preset);
            ASSERT_NE(state, nullptr);

            const ParameterVector values = presetValues(p, variant);
            Lv2Instance instance(world, f.uri);
            setPorts(instance, settings());
            instance.run(input, {{0, lv2::parameterUri(unexposed()), 1}});
            instance.restoreState(state, true);
            lilv_state_free(state);
            for (std::uint32_t port = 0; port < lv2::controlPortCount; ++port) {
                EXPECT_EQ(instance.port(port), values[variant.exposed[port]]);
            }
            EXPECT_EQ(saved(instance), values);
            Reference reference(values);
            EXPECT_EQ(instance.run(input)[0], reference.render(input, f.channels));
        }
        lilv_nodes_free(related);
    }
    lilv_node_free(label);
    lilv_node_free(presetClass);
}

TEST_F(Lv2Plugin, RatesTheEngineIsNotMadeForAreRefused) {
    const struct {
        double rate;
        bool taken;
    } cases[] = {{7999, false}, {8000, true}, {384000, true}, {384001, false}};
    for (const Flavour& f : flavours()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(f.uri + " at " + std::to_string(c.rate));
            LilvInstance* instance =
                lilv_plugin_instantiate(world.plugin(f.uri), c.rate, world.features());
            EXPECT_EQ(instance != nullptr, c.taken);
            if (instance != nullptr) {
                lilv_instance_free(instance);
            }
        }
    }
}

} // namespace
} // namespace orvane::test
