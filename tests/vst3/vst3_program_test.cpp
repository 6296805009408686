// The presets as VST 3 hosts find them: the root unit's one program list names them in the
// table's order, and the root unit's program-change parameter loads the one it chooses whole,
// tells the host to reread the values, and leaves a state that saves and loads as any other.
#include "Vst3Host.h"
#include "core/HostParameters.h"
#include "core/Presets.h"
#include "variants/Variant.h"
#include "vst3/Utf16.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane::test {
namespace {

using vst3text::utf8FromUtf16;

// The listed parameter flagged as the program change; the test fails unless there is one.
vst3::ParameterInfo programChange(vst3::IEditController& c) {
    vst3::ParameterInfo found{};
    int count = 0;
    for (std::int32_t k = 0; k < c.getParameterCount(); ++k) {
        vst3::ParameterInfo info{};
        EXPECT_EQ(c.getParameterInfo(k, info), vst3::resultOk);
        if ((info.flags & vst3::parameterIsProgramChange) != 0) {
            found = info;
            ++count;
        }
    }
    EXPECT_EQ(count, 1);
    return found;
}

// The fraction that chooses program `index` of the list, as hosts space them.
double fractionOf(std::size_t index) {
    return double(index) / double(presets.size() - 1);
}

// Every exposed parameter 30 % up its range, where no preset leaves them.
void moveAway(Vst3Instance& instance, const Variant& v) {
    for (const std::uint32_t id : v.exposed) {
        ASSERT_EQ(instance.controller().setParamNormalized(id, 0.3), vst3::resultOk);
    }
}

// The exposed parameters' values as the controller reads them back, normalised.
std::vector<double> readBack(Vst3Instance& instance, const Variant& v) {
    std::vector<double> values;
    for (const std::uint32_t id : v.exposed) {
        values.push_back(instance.controller().getParamNormalized(id));
    }
    return values;
}

// The preset's values of the exposed parameters, normalised as the controller normalises them.
std::vector<double> presetOf(Vst3Instance& instance, const Preset& p, const Variant& v) {
    const ParameterVector values = presetValues(p, v);
    std::vector<double> exposed;
    for (const std::uint32_t id : v.exposed) {
        exposed.push_back(instance.controller().plainParamToNormalized(id, values[id]));
    }
    return exposed;
}

TEST(Vst3Programs, TheRootUnitListsThePresetsInOrder) {
    const Vst3Module module(Vst3Module::builtModule());
    for (const Variant& v : variants) {
        SCOPED_TRACE(std::string(v.name));
        Vst3Instance instance(module, std::string(v.name));
        vst3::IUnitInfo* units = instance.unitInfo();
        ASSERT_NE(units, nullptr);
        ASSERT_EQ(units->getUnitCount(), 1);
        vst3::UnitInfo unit{};
        ASSERT_EQ(units->getUnitInfo(0, unit), vst3::resultOk);
        EXPECT_EQ(unit.id, vst3::rootUnitId);
        EXPECT_EQ(unit.parentUnitId, vst3::noParentUnitId);
        ASSERT_EQ(units->getProgramListCount(), 1);
        vst3::ProgramListInfo list{};
        ASSERT_EQ(units->getProgramListInfo(0, list), vst3::resultOk);
        EXPECT_EQ(unit.programListId, list.id);
        EXPECT_NE(list.id, vst3::noProgramListId);
        ASSERT_EQ(list.programCount, std::int32_t(presets.size()));
        for (std::int32_t k = 0; k < list.programCount; ++k) {
            vst3::String128 name{};
            ASSERT_EQ(units->getProgramName(list.id, k, name), vst3::resultOk);
            EXPECT_EQ(utf8FromUtf16(name), presets[std::size_t(k)].name);
        }
        vst3::String128 first{};
        units->getProgramName(list.id, 0, first);
        EXPECT_EQ(utf8FromUtf16(first), "Clean Console");

        const vst3::ParameterInfo program = programChange(instance.controller());
        EXPECT_EQ(program.unitId, unit.id);
        EXPECT_EQ(program.stepCount, list.programCount - 1);
        EXPECT_GE(program.id, 1001u); // outside the nine and the bypass
        EXPECT_EQ(program.flags & vst3::parameterCanAutomate, 0);
        // The parameter's texts are the presets' names.
        for (std::size_t k = 0; k < presets.size(); ++k) {
            vst3::String128 text{};
            ASSERT_EQ(instance.controller().getParamStringByValue(program.id, fractionOf(k), text),
                      vst3::resultOk);
            EXPECT_EQ(utf8FromUtf16(text), presets[k].name);
            double back = -1;
            ASSERT_EQ(instance.controller().getParamValueByString(program.id, text, back),
                      vst3::resultOk);
            EXPECT_EQ(back, fractionOf(k));
        }
    }
}

// Programs past either end, of another list, and units and lists past the one there is.
TEST(Vst3Programs, RefuseWhatIsNotThere) {
    const Vst3Module module(Vst3Module::builtModule());
    Vst3Instance instance(module, "OrvaneTwo");
    vst3::IUnitInfo& units = *instance.unitInfo();
    vst3::ProgramListInfo list{};
    ASSERT_EQ(units.getProgramListInfo(0, list), vst3::resultOk);
    const struct {
        vst3::ProgramListID list;
        std::int32_t program;
    } names[] = {{list.id, -1},
                 {list.id, std::int32_t(presets.size())},
                 {list.id + 1, 0},
                 {vst3::noProgramListId, 0}};
    for (const auto& c : names) {
        SCOPED_TRACE(std::to_string(c.list) + " " + std::to_string(c.program));
        vst3::String128 name{};
        EXPECT_NE(units.getProgramName(c.list, c.program, name), vst3::resultOk);
    }
    vst3::UnitInfo unit{};
    EXPECT_NE(units.getUnitInfo(1, unit), vst3::resultOk);
    EXPECT_NE(units.getUnitInfo(-1, unit), vst3::resultOk);
    EXPECT_NE(units.getProgramListInfo(1, list), vst3::resultOk);

    // A fraction that chooses no program changes nothing.
    const vst3::ParameterInfo program = programChange(instance.controller());
    moveAway(instance, variants[1]);
    const std::string before = instance.save();
    for (const double bad : {-0.25, 1.25, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(instance.controller().setParamNormalized(program.id, bad), vst3::invalidArgument);
        EXPECT_EQ(instance.save(), before);
    }
}

// Each preset chosen over values it does not hold reads back at once and is the program the
// parameter then says; the host hears the new values as the next block's output changes, not
// through its handler from inside its own call, and the block after brings none.
TEST(Vst3Programs, ChoosingAPresetLoadsItWhole) {
    const Vst3Module module(Vst3Module::builtModule());
    const std::vector<std::vector<float>> block(2, std::vector<float>(64, 0.25f));
    for (const Variant& v : variants) {
        for (std::size_t k = 0; k < presets.size(); ++k) {
            SCOPED_TRACE(std::string(v.name) + " " + std::string(presets[k].name));
            Vst3Instance instance(module, std::string(v.name));
            vst3::IEditController& c = instance.controller();
            ComponentHandler handler;
            ASSERT_EQ(c.setComponentHandler(&handler), vst3::resultOk);
            const vst3::ParameterInfo program = programChange(c);
            moveAway(instance, v);
            instance.process(block);
            ASSERT_NE(readBack(instance, v), presetOf(instance, presets[k], v));
            ASSERT_TRUE(instance.outputPoints().empty());
            ASSERT_EQ(c.setParamNormalized(program.id, fractionOf(k)), vst3::resultOk);
            EXPECT_EQ(readBack(instance, v), presetOf(instance, presets[k], v));
            EXPECT_EQ(c.getParamNormalized(program.id), fractionOf(k));
            EXPECT_TRUE(handler.calls.empty());

            instance.process(block);
            std::vector<std::uint32_t> ids(v.exposed.begin(), v.exposed.end());
            ids.push_back(bypassId);
            const std::vector<Point> told = instance.outputPoints();
            ASSERT_EQ(told.size(), ids.size());
            for (std::size_t n = 0; n < ids.size(); ++n) {
                EXPECT_EQ(told[n].frame, 0u);
                EXPECT_EQ(told[n].id, ids[n]);
                EXPECT_EQ(told[n].normalised, c.getParamNormalized(ids[n]));
            }
            EXPECT_EQ(readBack(instance, v), presetOf(instance, presets[k], v));
            instance.process(block);
            EXPECT_TRUE(instance.outputPoints().empty());
            ASSERT_EQ(c.setComponentHandler(nullptr), vst3::resultOk);
        }
    }
}

// The state saved after a choice is the preset's, and loads into another instance as it is.
TEST(Vst3Programs, TheStateAfterAChoiceSavesAndLoads) {
    const Vst3Module module(Vst3Module::builtModule());
    for (const Variant& v : variants) {
        SCOPED_TRACE(std::string(v.name));
        const std::string name(v.name);
        Vst3Instance source(module, name);
        const vst3::ParameterInfo program = programChange(source.controller());
        ASSERT_EQ(source.controller().setParamNormalized(program.id, fractionOf(1)),
                  vst3::resultOk);
        const std::string state = source.save();
        Vst3Instance target(module, name);
        moveAway(target, v);
        ASSERT_TRUE(target.load(state));
        EXPECT_EQ(readBack(target, v), presetOf(target, presets[1], v));
        EXPECT_EQ(target.save(), state);
    }
}

} // namespace
} // namespace orvane::test
