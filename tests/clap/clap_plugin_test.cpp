// The module through our own host harness: the factory, the parameters and their texts, audio
// ports, latency and tail, value events at their frames, bypass, and state, for this variant's
// stereo and mono plug-ins.
#include "../lv2/Reference.h"
#include "ClapHost.h"
#include "ExposedEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace orvane::test {
namespace {

using namespace parameter;

// Identifier of the bypass parameter. The parameter list reports it after every exposed one, and
// the tests use it in events, texts and states alongside the variant's own identifiers.
constexpr clap_id bypass = 1000;

// Drops the first six characters of the variant's name and lowercases the rest, so "OrvaneOne"
// gives "one". A name shorter than six characters would make substr throw std::out_of_range.
std::string lowerName() {
    std::string lower;
    for (const char c : variant.name.substr(6)) {
        lower += char(std::tolower(c));
    }
    return lower;
}

// One of the two plug-ins a variant ships: its descriptor identifier, display name and channel
// count on each audio port.
struct Flavour {
    std::string id;
    std::string name;
    std::uint32_t channels;
};

// Stereo comes first and mono second. Tests that take only flavours()[0] therefore exercise the
// stereo plug-in.
std::vector<Flavour> flavours() {
    const std::string id = "com.velmor.orvane-" + lowerName();
    return {{id, std::string(variant.name), 2},
            {id + "-mono", std::string(variant.name) + " Mono", 1}};
}

// Each test loads the built module afresh; every instance in a test comes from this one module.
class ClapPlugin : public ::testing::Test {
protected:
    ClapModule module{ClapModule::builtModule()};
};

// Reads every exposed parameter into a copy of the defaults, so hidden identifiers keep their
// defaults and whole vectors can be compared. Dereferencing the optional requires the plug-in to
// report a value for every exposed identifier.
ParameterVector valuesOf(const ClapInstance& plugin) {
    ParameterVector v = defaultValues;
    for (const std::uint32_t id : variant.exposed) {
        v[id] = float(*plugin.value(id));
    }
    return v;
}

// Descriptors come in pairs per built variant, in the order the digits of ORVANE_BUILT_VARIANTS
// list them, stereo before mono. With "13" the factory must list one, one-mono, three, three-mono.
TEST_F(ClapPlugin, TheFactoryListsSixPluginsAndMakesOnlyThem) {
    const auto descriptors = module.descriptors();
    const std::string built = ORVANE_BUILT_VARIANTS; // e.g. "123"
    ASSERT_EQ(descriptors.size(), 2 * built.size());
    const char* names[] = {"one", "two", "three"};
    for (std::size_t k = 0; k < built.size(); ++k) {
        // The digit picks the name: '1' maps to names[0], '3' to names[2].
        const std::string id = "com.velmor.orvane-" + std::string(names[built[k] - '1']);
        EXPECT_EQ(descriptors[2 * k]->id, id);
        EXPECT_EQ(descriptors[2 * k + 1]->id, id + "-mono");
    }
    for (const Flavour& f : flavours()) {
        const auto found = std::find_if(descriptors.begin(), descriptors.end(),
                                        [&](auto* d) { return d->id == f.id; });
        ASSERT_NE(found, descriptors.end());
        const clap_plugin_descriptor_t& d = **found;
        EXPECT_EQ(d.name, f.name);
        EXPECT_STREQ(d.vendor, "Velmor");
        EXPECT_GE(d.clap_version.major, 1u);
        std::vector<std::string> features;
        // The feature list is terminated by a null pointer, so the walk stops there.
        for (auto p = d.features; *p != nullptr; ++p) {
            features.push_back(*p);
        }
        for (const char* wanted : {"audio-effect", "equalizer", "compressor"}) {
            EXPECT_NE(std::find(features.begin(), features.end(), wanted), features.end());
        }
        EXPECT_NE(std::find(features.begin(), features.end(), f.channels == 1 ? "mono" : "stereo"),
                  features.end());
    }
    // An empty host is enough here because the identifier is refused before the host could be
    // used.
    clap_host_t host{};
    // The bare prefix shared by every identifier is not itself a plug-in, so creation must fail
    // rather than match loosely.
    EXPECT_EQ(module.factory().create_plugin(&module.factory(), &host, "com.velmor.orvane"),
              nullptr);
    // An unknown factory identifier yields no factory.
    EXPECT_EQ(module.entry().get_factory("clap.nothing"), nullptr);
}

// Index k maps to the k-th exposed identifier, and the index equal to the exposed count maps to
// the bypass. The loop's inclusive bound reaches exactly that last index.
TEST_F(ClapPlugin, ParametersAreTheExposedOnesByIdentifierThenTheBypass) {
    for (const Flavour& f : flavours()) {
        SCOPED_TRACE(f.id);
        ClapInstance plugin(module, f.id);
        ASSERT_EQ(plugin.params().count(plugin.plugin()), variant.exposed.size() + 1);
        for (std::uint32_t k = 0; k <= variant.exposed.size(); ++k) {
            clap_param_info_t info{};
            ASSERT_TRUE(plugin.params().get_info(plugin.plugin(), k, &info));
            const bool isBypass = k == variant.exposed.size();
            const std::uint32_t id = isBypass ? bypass : variant.exposed[k];
            EXPECT_EQ(info.id, id);
            EXPECT_TRUE(info.flags & clapParamIsAutomatable);
            if (isBypass) {
                EXPECT_STREQ(info.name, "Bypass");
                // Both flags must be set; masking and comparing with their union fails if either
                // is missing.
                EXPECT_EQ(info.flags & (clapParamIsBypass | clapParamIsStepped),
                          clapParamIsBypass | clapParamIsStepped);
                continue;
            }
            const Definition& d = definitions[id];
            EXPECT_STREQ(info.name, d.name);
            EXPECT_EQ(info.min_value, d.minimum);
            EXPECT_EQ(info.max_value, d.maximum);
            EXPECT_EQ(info.default_value, d.defaultValue);
            EXPECT_EQ((info.flags & clapParamIsStepped) != 0, d.isSwitch);
            EXPECT_EQ(plugin.value(id), d.defaultValue);
        }
        clap_param_info_t info{};
        // An index past the end must fail, given the list stays shorter than 100 entries.
        EXPECT_FALSE(plugin.params().get_info(plugin.plugin(), 99, &info));
        // Finds the lowest identifier the variant does not expose. If every identifier below
        // parameterCount is exposed, the hidden-value check is skipped.
        std::uint32_t hidden = 0;
        while (isExposed(hidden)) {
            ++hidden;
        }
        if (hidden < parameterCount) {
            EXPECT_EQ(plugin.value(hidden), std::nullopt);
        }
    }
}

// Exact texts for chosen values. Cases for parameters this variant does not expose are skipped,
// while the bypass is always present.
TEST_F(ClapPlugin, ValuesReadAsThePanelShowsThemAndTextsRoundTrip) {
    ClapInstance plugin(module, flavours()[0].id);
    struct Case {
        std::uint32_t id;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {drive, 37.2, "37%"},
        {tone, 0.3, "FLAT"},
        {tone, -12, "-12"},
        {bass, 2.5, "+2.5 dB"},
        {midFrequency, 447, "447 Hz"},
        {midFrequency, 1000, "1.00 kHz"},
        {output, -0.01, "+0.0 dB"},
        {lowCut, 1, "On"},
        {lowCut, 0, "Off"},
        {bypass, 1, "On"},
    };
    for (const Case& c : cases) {
        if (c.id != bypass && !isExposed(c.id)) {
            continue;
        }
        EXPECT_EQ(plugin.text(c.id, c.value), c.text) << c.id;
    }
    // Every text the plug-in writes reads back to a value that it writes the same way.
    for (const std::uint32_t id : variant.exposed) {
        const Definition& d = definitions[id];
        // Probes 41 evenly spaced values from minimum to maximum, both ends included. The check is
        // that text, value and text again is stable, not that the original value comes back.
        for (int k = 0; k <= 40; ++k) {
            const double v = d.minimum + (d.maximum - d.minimum) * static_cast<float>(k) / 40.0;
            const auto text = plugin.text(id, v);
            ASSERT_TRUE(text);
            const auto back = plugin.fromText(id, *text);
            ASSERT_TRUE(back) << *text;
            EXPECT_EQ(plugin.text(id, *back), text) << d.name << " " << v;
        }
    }
    struct Reading {
        std::uint32_t id;
        const char* text;
        std::optional<double> value;
    };
    // Parsing tolerates surrounding spaces, a spaced unit and any letter case. A wrong unit, a
    // word or an empty string must give no value.
    const Reading readings[] = {
        {drive, " 40 ", 40},
        {drive, "40 %", 40},
        {drive, "40 dB", std::nullopt},
        {drive, "loud", std::nullopt},
        {drive, "", std::nullopt},
        {output, "-3.5 dB", -3.5},
        {midFrequency, "2.4 khz", 2400},
        {lowCut, "ON", 1},
        {tone, "flat", 0},
        {bypass, "off", 0},
    };
    for (const Reading& r : readings) {
        if (r.id != bypass && !isExposed(r.id)) {
            continue;
        }
        EXPECT_EQ(plugin.fromText(r.id, r.text), r.value) << r.text;
    }
}

// Each flavour has exactly one main input and one main output port, with the flavour's channel
// count and matching port type.
TEST_F(ClapPlugin, PortsLatencyAndTail) {
    for (const Flavour& f : flavours()) {
        SCOPED_TRACE(f.id);
        ClapInstance plugin(module, f.id);
        const auto* ports = plugin.extension<clap_plugin_audio_ports_t>(clapExtAudioPorts);
        ASSERT_NE(ports, nullptr);
        for (const bool input : {true, false}) {
            EXPECT_EQ(ports->count(plugin.plugin(), input), 1u);
            clap_audio_port_info_t info{};
            ASSERT_TRUE(ports->get(plugin.plugin(), 0, input, &info));
            EXPECT_EQ(info.channel_count, f.channels);
            EXPECT_EQ(info.flags & clapAudioPortIsMain, clapAudioPortIsMain);
            EXPECT_STREQ(info.port_type, f.channels == 1 ? "mono" : "stereo");
            EXPECT_FALSE(ports->get(plugin.plugin(), 1, input, &info));
        }
        const auto* latency = plugin.extension<clap_plugin_latency_t>(clapExtLatency);
        const auto* tail = plugin.extension<clap_plugin_tail_t>(clapExtTail);
        ASSERT_NE(latency, nullptr);
        ASSERT_NE(tail, nullptr);
        // Activating at each rate in turn needs a deactivate in between. The tail is ceil(0.12 ×
        // rate) frames: 5292 at 44100 and 5760 at 48000.
        for (const double rate : {44100.0, 48000.0, 96000.0}) {
            ASSERT_TRUE(plugin.activate(rate));
            EXPECT_EQ(latency->get(plugin.plugin()), 0u);
            EXPECT_EQ(tail->get(plugin.plugin()), std::uint32_t(std::ceil(0.12 * rate)));
            plugin.deactivate();
        }
        EXPECT_NE(plugin.extension<void>(clapExtGui), nullptr);
        // The plug-in is an effect with no note ports.
        EXPECT_EQ(plugin.extension<void>("clap.note-ports"), nullptr) << "no notes";
    }
}

// NaN, zero, and one below and one above the accepted span must all fail activation. The test does
// not probe the exact limits themselves.
TEST_F(ClapPlugin, RatesTheEngineIsNotMadeForAreRefused) {
    ClapInstance plugin(module, flavours()[0].id);
    for (const double rate : {0.0, 7999.0, 384001.0, std::nan("")}) {
        EXPECT_FALSE(plugin.activate(rate)) << rate;
    }
}

// Values flushed before activation act from the first frame, without a glide; value events land
// at their frames, normalised as the unit normalises them; at several rates.
TEST_F(ClapPlugin, FlushedValuesAndEventsRenderAsTheEngineDoes) {
    // The events a host sends, and the changes the reference must apply to render the same output.
    // They differ where the plug-in clamps, rounds, moves or drops an event.
    struct Case {
        const char* name;
        std::vector<ParamEvent> events;
        std::vector<Change> expected;
    };
    // Output −30 becomes −18, its range's floor as this case expects. A lowCut of 0.6 rounds to 1.
    // Frame 5000 in a 256-frame block lands on the last frame, 255. A NaN value and the unknown
    // identifier 77 produce no change.
    const Case cases[] = {
        {"none", {}, {}},
        {"one at a frame", {{100, drive, 80}}, {{100, drive, 80}}},
        {"clamped to the range", {{255, output, -30}}, {{255, output, -18}}},
        {"the switch rounded", {{37, lowCut, 0.6}}, {{37, lowCut, 1}}},
        {"several in order",
         {{10, drive, 50}, {120, drive, 10}, {200, output, 6}},
         {{10, drive, 50}, {120, drive, 10}, {200, output, 6}}},
        {"past the block held to its end", {{5000, drive, 90}}, {{255, drive, 90}}},
        {"refused: NaN, unknown", {{30, drive, std::nan("")}, {40, 77, 3}}, {}},
    };
    const auto input = testSignal(256);
    for (const Flavour& f : flavours()) {
        for (const double rate : {44100.0, 48000.0, 96000.0}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(f.id + " at " + std::to_string(rate) + ": " + c.name);
                ClapInstance plugin(module, f.id);
                // Flushing before activation is what lets the reference start on settings() with
                // no glide from the defaults.
                plugin.flush(eventsOf(settings()));
                ASSERT_TRUE(plugin.activate(rate));
                const auto out = plugin.process(input, c.events);
                EXPECT_EQ(plugin.lastStatus(), clapProcessContinue);
                Reference reference(settings(), rate);
                std::vector<Change> expected;
                // Changes to parameters this variant hides are dropped from what the reference
                // sees.
                for (Change change : c.expected) {
                    if (isExposed(change.id)) {
                        expected.push_back(change);
                    }
                }
                EXPECT_EQ(out[0], reference.render(input, f.channels, expected));
                // Every channel carries the same output; for mono this compares the one channel
                // with itself.
                EXPECT_EQ(out.back(), out[0]);
                // A second block goes on from where the first left.
                const auto next = plugin.processInPlace(input);
                EXPECT_EQ(next[0], reference.render(input, f.channels));
            }
        }
    }
}

// Per-sample modulation from a host: more value events in one block than the automation queue
// holds. Every one lands at its frame, as the engine alone renders them and as the fewest events
// that do the same render in blocks short enough for the queue, and the host reads back the last
// value of each parameter.
TEST_F(ClapPlugin, ABlockWithMoreValueEventsThanTheQueueHoldsLosesNone) {
    // 1024 is a whole multiple of 16, so the short blocks tile the input exactly with no partial
    // last block.
    constexpr std::uint32_t frames = 1024;
    constexpr std::uint32_t shortBlock = 16;
    const auto input = testSignal(frames);
    // Keeps the changes with frames in [from, to) and makes their frames relative to from, as a
    // block's events are.
    const auto eventsIn = [](const std::vector<Change>& changes, std::uint32_t from,
                             std::uint32_t to) {
        std::vector<ParamEvent> events;
        for (const Change& c : changes) {
            if (c.frame >= from && c.frame < to) {
                events.push_back({c.frame - from, c.id, c.value});
            }
        }
        return events;
    };
    // The counts range from just over half the frame count to far more events than frames.
    for (const std::uint32_t count : {513u, 4096u, 100000u}) {
        const std::vector<Change> changes = denseChanges(count, frames);
        // Only the last change per frame is kept, which renders the same while needing fewer
        // events in each short block.
        const std::vector<Change> fewest = lastPerFrame(changes);
        for (const Flavour& f : flavours()) {
            SCOPED_TRACE(f.id + ": " + std::to_string(count) + " events");
            ClapInstance plugin(module, f.id);
            ASSERT_TRUE(plugin.activate(48000));
            const auto out = plugin.process(input, eventsIn(changes, 0, frames));
            // Nothing was flushed, so both renders start from the defaults.
            Reference reference(defaultValues);
            EXPECT_EQ(out[0], reference.render(input, f.channels, changes));
            // After the block, each parameter's reported value must equal the last one the
            // reference applied.
            EXPECT_EQ(valuesOf(plugin), reference.values);

            ClapInstance inShortBlocks(module, f.id);
            ASSERT_TRUE(inShortBlocks.activate(48000));
            std::vector<float> joined;
            // 64 blocks of 16 frames, each given only its own slice of the fewest events.
            for (std::uint32_t b = 0; b < frames; b += shortBlock) {
                const std::vector<float> part(input.begin() + b, input.begin() + b + shortBlock);
                const auto rendered =
                    inShortBlocks.process(part, eventsIn(fewest, b, b + shortBlock));
                joined.insert(joined.end(), rendered[0].begin(), rendered[0].end());
            }
            // The one long block and the short blocks must render identically, sample for sample.
            EXPECT_EQ(out[0], joined);
        }
    }
}

TEST_F(ClapPlugin, BypassPassesTheInputFromItsFrameAndValuesStillReachTheStore) {
    for (const Flavour& f : flavours()) {
        SCOPED_TRACE(f.id);
        ClapInstance plugin(module, f.id);
        plugin.flush(eventsOf(settings()));
        ASSERT_TRUE(plugin.activate(48000));
        const auto input = testSignal(512);
        // The bypass turns on at frame 200 and a drive change follows at 300, while already
        // bypassed.
        const auto out = plugin.process(input, {{200, bypass, 1}, {300, drive, 70}});
        Reference reference(settings());
        const auto rendered = reference.render(input, f.channels);
        for (std::uint32_t n = 0; n < 512; ++n) {
            // Frames before 200 are processed; from 200 on, the input passes unchanged.
            ASSERT_EQ(out[0][n], n < 200 ? rendered[n] : input[n]) << n;
        }
        EXPECT_EQ(plugin.value(bypass), 1.0);
        // The drive change made while bypassed still reaches the stored values.
        EXPECT_EQ(plugin.value(drive), 70.0);
        const auto after = plugin.process(input, {{0, bypass, 0}});
        // Leaving bypass at frame 0 of the next block makes the output differ from the input
        // again.
        EXPECT_NE(after[0], input);
    }
}

// Saves in writes of 3 bytes and loads in reads of 1 byte, so the format must survive being split
// anywhere.
TEST_F(ClapPlugin, StateRoundTripsThroughShortReadsAndWrites) {
    for (const Flavour& f : flavours()) {
        SCOPED_TRACE(f.id);
        ClapInstance source(module, f.id);
        source.flush(eventsOf(settings()));
        const auto state = source.save(3);
        ASSERT_TRUE(state);
        // The first line names the variant and format version 2.
        EXPECT_EQ(state->substr(0, state->find('\n')), std::string(variant.name) + " state 2");
        // A state from either flavour loads into either flavour and saves back byte for byte.
        for (const Flavour& g : flavours()) {
            ClapInstance target(module, g.id);
            ASSERT_TRUE(target.load(*state, 1));
            EXPECT_EQ(valuesOf(target), settings());
            EXPECT_EQ(target.save(), state);
            // Loaded while active, the values act from the next block with no glide.
            ClapInstance running(module, g.id);
            ASSERT_TRUE(running.activate(48000));
            const auto input = testSignal(256);
            running.process(input);
            ASSERT_TRUE(running.load(*state));
            Reference reference(settings());
            EXPECT_EQ(running.process(input)[0], reference.render(input, g.channels));
        }
    }
}

// The bypass is one of the parameters listed, so the state holds it as it holds the values; a
// state saved before it did loads as not bypassed.
TEST_F(ClapPlugin, BypassIsSavedWithTheState) {
    // The target starts on the opposite bypass value, so a correct load has to change it.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "bypassed" : "not bypassed");
        ClapInstance source(module, flavours()[0].id);
        source.flush({{0, bypass, on ? 1.0 : 0.0}});
        const auto state = source.save();
        ASSERT_TRUE(state);
        EXPECT_NE(state->find(on ? "\nbypass 1\n" : "\nbypass 0\n"), std::string::npos);
        ClapInstance target(module, flavours()[0].id);
        target.flush({{0, bypass, on ? 0.0 : 1.0}});
        ASSERT_TRUE(target.load(*state));
        EXPECT_EQ(target.value(bypass), on ? 1.0 : 0.0);
        EXPECT_EQ(target.save(), state);
    }
    ClapInstance source(module, flavours()[0].id);
    source.flush(eventsOf(settings()));
    // Builds a version-1 state by relabelling the header and cutting from the last "bypass 0" line
    // to the end. The target is bypassed first, so the load must clear it.
    std::string earlier = *source.save();
    earlier.replace(earlier.find(" state 2\n"), 9, " state 1\n");
    earlier.erase(earlier.rfind("bypass 0\n"));
    ClapInstance target(module, flavours()[0].id);
    target.flush({{0, bypass, 1}});
    ASSERT_TRUE(target.load(earlier));
    EXPECT_EQ(target.value(bypass), 0.0);
    EXPECT_EQ(valuesOf(target), settings());
}

// A stream whose read says it gave more bytes than it was asked for breaks its contract: the
// plug-in takes nothing past what it asked for (reading on past its buffer) and refuses the
// state, changing nothing.
TEST_F(ClapPlugin, AReadThatClaimsMoreThanItWasAskedForIsRefused) {
    ClapInstance source(module, flavours()[0].id);
    source.flush(eventsOf(settings()));
    const auto state = source.save();
    ASSERT_TRUE(state);
    // One claim of a mebibyte and one of the largest 64-bit count, each far beyond the 65536-byte
    // reads asked for.
    for (const std::int64_t claimed :
         {std::int64_t(1) << 20, std::numeric_limits<std::int64_t>::max()}) {
        SCOPED_TRACE("each read says it gave " + std::to_string(claimed) + " bytes");
        ClapInstance target(module, flavours()[0].id);
        target.flush({{0, drive, 12}});
        EXPECT_FALSE(target.load(*state, 1 << 16, claimed));
        // Only the drive set before the load may differ from the defaults.
        ParameterVector expected = defaultValues;
        expected[drive] = 12;
        EXPECT_EQ(valuesOf(target), expected);
    }
}

TEST_F(ClapPlugin, BadStatesAreRefusedWholeAndChangeNothing) {
    // A default-valued state is the base every bad case is made from.
    ClapInstance source(module, flavours()[0].id);
    const std::string good = *source.save();
    // Replaces the first occurrence only. The text must be present, or find returns npos and
    // replace throws.
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // A header naming the other variant with the same format version.
    const std::string other =
        std::string(variant.name == "OrvaneOne" ? "OrvaneTwo" : "OrvaneOne") + " state 2";
    // Each case changes one thing about the good state: header, bypass line, a value's line, its
    // ending, or its length.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"another variant's", replace(std::string(variant.name) + " state 2", other)},
        {"a later format", replace(" state 2", " state 3")},
        {"no bypass line", good.substr(0, good.rfind("bypass"))},
        {"a bypass between", replace("bypass 0\n", "bypass 0.5\n")},
        {"a bypass line in the earlier format", replace(" state 2", " state 1")},
        {"a value missing", good.substr(0, good.rfind("8 "))},
        {"no last newline", good.substr(0, good.size() - 1)},
        {"an identifier twice", replace("1 0\n", "0 0\n")},
        {"out of range", replace("0 0\n", "0 101\n")},
        {"not a number", replace("0 0\n", "0 nan\n")},
        {"the switch between", replace("8 0\n", "8 0.5\n")},
        {"something after", good + "9 1\n"},
        {"too long", good + std::string(2000, '#')},
    };
    for (const auto& [name, state] : cases) {
        SCOPED_TRACE(name);
        // Drive is set to 12 before each load, so a refused load that changed anything would show
        // against the defaults.
        ClapInstance target(module, flavours()[0].id);
        target.flush({{0, drive, 12}});
        EXPECT_FALSE(target.load(state));
        ParameterVector expected = defaultValues;
        expected[drive] = 12;
        EXPECT_EQ(valuesOf(target), expected);
    }
}

} // namespace
} // namespace orvane::test
