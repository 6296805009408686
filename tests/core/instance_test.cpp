#include "core/Instance.h"
#include "core/ParameterStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// What every edition means by reset, restore, bypass and a state load, checked once on the
// instance they all translate onto, for each variant.
namespace {

using namespace orvane;
using Values = std::array<double, parameterCount>;

constexpr double rate = 48000;
constexpr std::uint32_t frames = 512;

struct Rig {
    explicit Rig(const Variant& v) : instance(v) { instance.activate(rate); }

    // One stereo block of a steady tone, the input kept in `in`.
    std::vector<float> block() {
        for (std::uint32_t i = 0; i < frames; ++i) {
            left[i] = right[i] = 0.5f * float(std::sin(0.05 * double(phase++)));
        }
        const std::array<const float*, 2> from{left.data(), right.data()};
        std::vector<float> out(2 * frames);
        const std::array<float*, 2> to{out.data(), out.data() + frames};
        instance.process(from.data(), to.data(), frames, 2, [](auto&) {});
        return out;
    }

    Instance<ParameterStore> instance;
    std::vector<float> left = std::vector<float>(frames);
    std::vector<float> right = std::vector<float>(frames);
    std::uint64_t phase = 0;
};

// Every exposed control away from its default, the switch on.
Values moved(const Variant& v) {
    Values values{};
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        const Definition& d = definitions[id];
        values[id] = !v.exposes(id) ? d.defaultValue
                     : d.isSwitch   ? 1.0
                                    : d.minimum + 0.3 * (d.maximum - d.minimum);
    }
    return values;
}

Values asValues(const ParameterVector& v) {
    Values values{};
    std::copy(v.begin(), v.end(), values.begin());
    return values;
}

// A fresh instance whose first block starts from `values`: the engine jumps to them.
std::vector<float> freshBlock(const Variant& v, const Values& values, std::uint64_t phase) {
    Rig fresh(v);
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        fresh.instance.set(id, float(values[id]));
    }
    fresh.phase = phase;
    return fresh.block();
}

class InstanceTest : public ::testing::TestWithParam<std::size_t> {
protected:
    const Variant& variant = variants[GetParam()];
};

TEST_P(InstanceTest, ALoadIsTakenWholeAtTheNextBlockWithoutAGlide) {
    Rig rig(variant);
    rig.block();
    const Values values = moved(variant);
    ASSERT_TRUE(rig.instance.load(values));
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        EXPECT_EQ(rig.instance.values()[id], float(values[id])) << "the store holds it at once";
    }
    const std::uint64_t phase = rig.phase;
    EXPECT_EQ(rig.block(), freshBlock(variant, values, phase));
}

TEST_P(InstanceTest, ADamagedStateIsRefusedWithNothingChanged) {
    const struct {
        std::uint32_t id;
        double value;
    } damage[] = {{parameter::drive, 101}, {parameter::lowCut, 0.5}, {parameter::output, NAN}};
    for (const auto& d : damage) {
        Rig rig(variant);
        rig.instance.set(parameter::level, 40);
        const ParameterVector before = rig.instance.values();
        Values values = moved(variant);
        values[d.id] = d.value;
        EXPECT_FALSE(rig.instance.load(values));
        EXPECT_EQ(rig.instance.values(), before);
        EXPECT_EQ(rig.block(), freshBlock(variant, asValues(before), 0));
    }
}

TEST_P(InstanceTest, AResetDropsQueuedChangesAndStartsAfreshFromTheValuesInForce) {
    Rig rig(variant);
    rig.instance.set(parameter::drive, 60);
    rig.block();
    velmorstrip::Event queued;
    queued.offset = 10;
    queued.parameter = parameter::output;
    queued.startValue = -12;
    ASSERT_TRUE(rig.instance.schedule(queued));
    rig.instance.reset();
    EXPECT_EQ(rig.instance.meters().level, meterRest);
    const std::uint64_t phase = rig.phase;
    EXPECT_EQ(rig.block(), freshBlock(variant, asValues(rig.instance.values()), phase));
    EXPECT_EQ(rig.instance.values()[parameter::output], 0) << "the queued change is gone";
}

TEST_P(InstanceTest, BypassedTheInputPassesAndChangesWaitInTheStore) {
    Rig rig(variant);
    rig.block();
    const MeterReading meters = rig.instance.meters();
    rig.instance.setBypassed(true);
    const std::vector<float> out = rig.block();
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + frames), rig.left);
    EXPECT_EQ(rig.instance.meters().level, meters.level) << "the engine did not run";

    const std::array<const float*, 2> from{rig.left.data(), rig.right.data()};
    std::vector<float> through(2 * frames);
    const std::array<float*, 2> to{through.data(), through.data() + frames};
    rig.instance.process(from.data(), to.data(), frames, 2,
                         [](auto& changes) { changes.step(100, parameter::level, 55); });
    EXPECT_EQ(rig.instance.values()[parameter::level], 55);
    EXPECT_EQ(std::vector<float>(through.begin(), through.begin() + frames), rig.left);
}

TEST_P(InstanceTest, AValueSetBetweenBlocksActsFromTheNextBlock) {
    Rig rig(variant);
    Rig same(variant);
    rig.block();
    same.block();
    rig.instance.set(parameter::output, -6);
    EXPECT_NE(rig.block(), same.block());
    EXPECT_EQ(rig.instance.values()[parameter::output], -6);
}

// A host's flush: a block of no frames renders nothing, so its changes go to the store at once
// and act from the next block as a value set between blocks does.
TEST_P(InstanceTest, ABlockOfNoFramesTakesItsChangesAtOnce) {
    Rig rig(variant);
    Rig same(variant);
    rig.block();
    same.block();
    const std::array<const float*, 2> none{};
    const std::array<float*, 2> nowhere{};
    rig.instance.process(none.data(), nowhere.data(), 0, 2, [](auto& changes) {
        changes.step(0, parameter::output, -9);
        changes.step(0, parameter::output, -6);
    });
    EXPECT_EQ(rig.instance.values()[parameter::output], -6);
    same.instance.set(parameter::output, -6);
    EXPECT_EQ(rig.block(), same.block());
}

// A state's bypass reads back at once with its values; a refused state leaves it as it was.
TEST_P(InstanceTest, AStatesBypassIsLoadedWithItsValues) {
    for (const bool on : {true, false}) {
        Rig rig(variant);
        rig.instance.setBypassed(!on);
        ASSERT_TRUE(rig.instance.load(moved(variant), on));
        EXPECT_EQ(rig.instance.bypassed(), on);
        Values damaged = moved(variant);
        damaged[parameter::drive] = 101;
        EXPECT_FALSE(rig.instance.load(damaged, !on));
        EXPECT_EQ(rig.instance.bypassed(), on);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVariant, InstanceTest, ::testing::Values(0, 1, 2));

} // namespace
