// One table of what hosts send inside and between blocks — very many changes in one block, very
// many glides, a change at the frame where bypass turns on, a change in a flush — run through the
// CLAP, VST 3 and LV2 plug-ins, each loaded from its bundle and driven on its format's own calls.
// The last value is what the host reads back, and the audio is what `orvane render` renders of
// the same changes.
#include "../clap/ClapHost.h"
#include "../host/Cli.h"
#include "../lv2/Lv2Host.h"
#include "../lv2/Reference.h"
#include "../lv2/ThisBundle.h"
#include "../support/SameBits.h"
#include "../support/SoundFile.h"
#include "../vst3/Vst3Host.h"
#include "core/HostParameters.h"
#include "numbers/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

namespace orvane::test {
namespace {

using Channels = std::vector<std::vector<float>>;
constexpr double rate = 48000;
constexpr std::uint32_t most = 4096; // the largest block

// A host's change: a plain value for a listed parameter (the bypass as 0 or 1) at a frame.
struct HostChange {
    std::uint32_t frame;
    std::uint32_t id;
    double value;
};

// A plug-in of one format, stereo, as its hosts drive it, set to `settings()` before its first
// block.
class Format {
public:
    virtual ~Format() = default;
    // One block of the input, with its changes in time order.
    virtual Channels process(const Channels& in, const std::vector<HostChange>& changes) = 0;
    // Changes between blocks, as the format's hosts send them when nothing plays.
    virtual void flush(const std::vector<HostChange>& changes) = 0;
    // What the host reads back of a parameter, plain.
    virtual double read(std::uint32_t id) = 0;
    // LV2's bypass is a port, read at the start of each block; the others' switch at a frame.
    virtual bool bypassesAtAFrame() const { return true; }
    // VST 3's points are the corners of a line the value glides along.
    virtual bool glides() const { return false; }
};

std::vector<HostChange> settingsAsChanges() {
    std::vector<HostChange> changes;
    const ParameterVector values = settings();
    for (const std::uint32_t id : variant.exposed) {
        changes.push_back({0, id, values[id]});
    }
    return changes;
}

class Clap final : public Format {
public:
    Clap() {
        instance.flush(events(settingsAsChanges()));
        EXPECT_TRUE(instance.activate(rate, most));
    }
    Channels process(const Channels& in, const std::vector<HostChange>& changes) override {
        return instance.process(in, events(changes));
    }
    void flush(const std::vector<HostChange>& changes) override { instance.flush(events(changes)); }
    double read(std::uint32_t id) override { return instance.value(id).value_or(-1e9); }

private:
    static std::vector<ParamEvent> events(const std::vector<HostChange>& changes) {
        std::vector<ParamEvent> list;
        for (const HostChange& c : changes) {
            list.push_back({c.frame, c.id, c.value});
        }
        return list;
    }
    ClapModule module{ClapModule::builtModule()};
    ClapInstance instance{module, std::string("com.velmor.orvane-") + ORVANE_LOWER_NAME};
};

class Vst3 final : public Format {
public:
    Vst3() { flush(settingsAsChanges()); }
    Channels process(const Channels& in, const std::vector<HostChange>& changes) override {
        return instance.process(in, points(changes));
    }
    // A process call of no samples, as hosts on the SDK flush.
    void flush(const std::vector<HostChange>& changes) override {
        instance.prepare(0, points(changes));
        instance.processPrepared();
    }
    double read(std::uint32_t id) override {
        vst3::IEditController& c = instance.controller();
        // The plug-in holds floats: the value as one, whatever the double 0-1 mapping adds.
        return float(c.normalizedParamToPlain(id, c.getParamNormalized(id)));
    }
    bool glides() const override { return true; }

private:
    std::vector<Point> points(const std::vector<HostChange>& changes) {
        std::vector<Point> list;
        for (const HostChange& c : changes) {
            list.push_back(
                {c.frame, c.id, instance.controller().plainParamToNormalized(c.id, c.value)});
        }
        return list;
    }
    Vst3Module module{Vst3Module::builtModule()};
    Vst3Instance instance{module, std::string(variant.name), 2, rate, most};
};

class Lv2 final : public Format {
public:
    Lv2() { flush(settingsAsChanges()); }
    Channels process(const Channels& in, const std::vector<HostChange>& changes) override {
        std::vector<TimedSet> sets;
        for (const HostChange& c : changes) {
            if (c.id == bypassId) {
                instance.port(lv2::enabledPort) = c.value > 0 ? 0.0f : 1.0f;
            } else {
                sets.push_back({c.frame, lv2::parameterUri(c.id), c.value});
            }
        }
        // The harness runs the same input on every channel.
        return instance.run(in[0], sets);
    }
    // A run of no frames: the harness writes the events, then the plug-in runs.
    void flush(const std::vector<HostChange>& changes) override {
        process({{}}, changes);
        lilv_instance_run(instance.instance(), 0);
    }
    double read(std::uint32_t id) override {
        if (id == bypassId) {
            return instance.port(lv2::enabledPort) > 0 ? 0 : 1;
        }
        Lv2Instance::Properties saved;
        EXPECT_EQ(instance.save(saved), LV2_STATE_SUCCESS);
        float v = -1e9f;
        const auto found = saved.find(world.map(lv2::parameterUri(id)));
        if (found != saved.end() && found->second.body.size() == sizeof v) {
            std::memcpy(&v, found->second.body.data(), sizeof v);
        }
        return v;
    }
    bool bypassesAtAFrame() const override { return false; }

private:
    Lv2World world;
    Lv2Instance instance{world, lv2::pluginUri(), rate, most};
};

const std::vector<std::pair<const char*, std::function<std::unique_ptr<Format>()>>> formats{
    {"CLAP",
     [] {
         return std::make_unique<Clap>();
     }},
    {"VST 3",
     [] {
         return std::make_unique<Vst3>();
     }},
    {"LV2",
     [] {
         return std::make_unique<Lv2>();
     }},
};

// The same signal on both channels, as the LV2 harness plays it.
Channels inputOf(std::size_t frames, std::size_t from = 0) {
    const std::vector<float> signal = testSignal(from + frames, 0.7f);
    const std::vector<float> part(signal.begin() + std::ptrdiff_t(from), signal.end());
    return {part, part};
}

// `orvane render` of `frames` of the input at the settings with the script's lines (`2048f,
// Output, -6[, 6f]`), interleaved: what every format must render.
std::vector<float> rendered(std::size_t frames, const std::vector<std::string>& script) {
    const TempFolder folder;
    EXPECT_TRUE(writeSoundFile(folder / "in.wav", inputOf(frames), int(rate)));
    {
        std::ofstream file(folder / "moves.csv");
        for (const std::string& line : script) {
            file << line << "\n";
        }
    }
    std::vector<std::string> words = {"render",           ORVANE_BUNDLE,  folder / "in.wav",
                                      folder / "out.wav", "--automation", folder / "moves.csv"};
    const ParameterVector values = settings();
    for (const std::uint32_t id : variant.exposed) {
        words.insert(words.end(), {"--set", std::string(definitions[id].name) + "=" +
                                                numbertext::shortest(values[id])});
    }
    const CliResult run = orvane(words);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    int channels = 0;
    std::vector<float> out = readSoundFile(folder / "out.wav", channels);
    // The tail after the input is not played to the plug-ins.
    out.resize(std::min(out.size(), 2 * frames));
    return out;
}

std::string line(std::uint32_t frame, std::uint32_t id, double value) {
    return std::to_string(frame) + "f, " + definitions[id].name + ", " +
           numbertext::shortest(float(value));
}

std::vector<float> interleaved(const std::vector<Channels>& blocks) {
    std::vector<float> out;
    for (const Channels& b : blocks) {
        for (std::size_t k = 0; k < b[0].size(); ++k) {
            out.push_back(b[0][k]);
            out.push_back(b[1][k]);
        }
    }
    return out;
}

// Whole decibels of Output, so that every format's values and glides are exact in floats.
float outputAt(std::uint32_t k) {
    return float(int((k * 7919u) % 31u) - 18);
}

// 100,000 changes of Output in one block, every frame changed many times, the last at the last
// frame to the top of the range.
TEST(AutomationTable, AHundredThousandChangesInOneBlockAllLand) {
    ASSERT_TRUE(isExposed(parameter::output));
    constexpr std::uint32_t count = 100000;
    std::vector<HostChange> changes;
    for (std::uint32_t k = 0; k < count; ++k) {
        const auto frame = std::uint32_t(std::uint64_t(k) * most / count);
        changes.push_back({frame, parameter::output, k + 1 == count ? 12.0 : outputAt(k)});
    }
    // The last change of each frame is what renders from it.
    std::vector<std::string> script;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        if (k + 1 == changes.size() || changes[k + 1].frame != changes[k].frame) {
            script.push_back(line(changes[k].frame, changes[k].id, changes[k].value));
        }
    }
    const std::vector<float> expected = rendered(2 * most, script);
    for (const auto& [name, make] : formats) {
        SCOPED_TRACE(name);
        const std::unique_ptr<Format> format = make();
        const Channels first = format->process(inputOf(most), changes);
        EXPECT_EQ(format->read(parameter::output), 12);
        const Channels second = format->process(inputOf(most, most), {});
        EXPECT_EQ(differing(interleaved({first, second}), expected), 0u);
    }
}

// 600 glides of Output in one block, one after another, as VST 3 hosts send a curve: points
// six frames apart, the value gliding between each two.
TEST(AutomationTable, SixHundredGlidesInOneBlockAllRender) {
    ASSERT_TRUE(isExposed(parameter::output));
    constexpr std::uint32_t glides = 600;
    constexpr std::uint32_t apart = 6;
    std::vector<HostChange> points;
    std::vector<std::string> script;
    for (std::uint32_t k = 0; k <= glides; ++k) {
        points.push_back({k * apart, parameter::output, outputAt(k)});
        script.push_back(k == 0 ? line(0, parameter::output, outputAt(0))
                                : line((k - 1) * apart, parameter::output, outputAt(k)) + ", " +
                                      std::to_string(apart) + "f");
    }
    const std::vector<float> expected = rendered(2 * most, script);
    for (const auto& [name, make] : formats) {
        const std::unique_ptr<Format> format = make();
        if (!format->glides()) {
            continue;
        }
        SCOPED_TRACE(name);
        const Channels first = format->process(inputOf(most), points);
        EXPECT_EQ(format->read(parameter::output), outputAt(glides));
        const Channels second = format->process(inputOf(most, most), {});
        EXPECT_EQ(differing(interleaved({first, second}), expected), 0u);
    }
}

// A change at the frame where bypass turns on is in force at once: the host reads it back while
// bypassed, and what it sets meanwhile is what renders once bypass is off again, as for an
// instance that was never sent the first change.
TEST(AutomationTable, AChangeAtTheBypassFrameComesFirst) {
    const std::uint32_t id = variant.exposed[0];
    const Definition& d = definitions[id];
    const double atBypass = d.isSwitch ? 0 : d.maximum;
    const double meanwhile = d.isSwitch ? 1 : d.minimum;
    for (const auto& [name, make] : formats) {
        SCOPED_TRACE(name);
        const std::unique_ptr<Format> format = make();
        const std::unique_ptr<Format> twin = make();
        const std::uint32_t frame = format->bypassesAtAFrame() ? 300 : 0;
        const Channels in = inputOf(1024);
        // Where points are corners, a jump at a frame holds the old value until the frame before.
        std::vector<HostChange> held;
        if (format->glides()) {
            held.push_back({frame - 1, id, settings()[id]});
        }
        std::vector<HostChange> changes = held;
        changes.insert(changes.end(), {{frame, id, atBypass}, {frame, bypassId, 1}});
        held.push_back({frame, bypassId, 1});
        const Channels a = format->process(in, changes);
        twin->process(in, held);
        EXPECT_EQ(format->read(id), atBypass);
        EXPECT_EQ(format->read(bypassId), 1);
        EXPECT_TRUE(std::equal(a[0].begin() + frame, a[0].end(), in[0].begin() + frame));
        format->flush({{0, id, meanwhile}});
        twin->flush({{0, id, meanwhile}});
        EXPECT_EQ(format->read(id), meanwhile);
        Channels after = format->process(inputOf(1024, 1024), {{0, bypassId, 0}});
        Channels same = twin->process(inputOf(1024, 1024), {{0, bypassId, 0}});
        EXPECT_EQ(format->read(id), meanwhile);
        EXPECT_EQ(differing(interleaved({after}), interleaved({same})), 0u);
    }
}

// A change sent in a flush reads back at once and renders from the next block.
TEST(AutomationTable, AChangeInAFlushActsAtOnce) {
    ASSERT_TRUE(isExposed(parameter::output));
    const std::vector<float> expected = rendered(2 * most, {line(most, parameter::output, -6)});
    for (const auto& [name, make] : formats) {
        SCOPED_TRACE(name);
        const std::unique_ptr<Format> format = make();
        const Channels first = format->process(inputOf(most), {});
        format->flush({{0, parameter::output, -6}});
        EXPECT_EQ(format->read(parameter::output), -6);
        const Channels second = format->process(inputOf(most, most), {});
        EXPECT_EQ(differing(interleaved({first, second}), expected), 0u);
    }
}

} // namespace
} // namespace orvane::test
