// orvane.vst3 under a decimal-comma locale, as Qt and GTK hosts set one for the whole process:
// each class's state saves and loads again, a state written with a comma before still loads,
// and the value texts keep the point both ways.
#include "Vst3Host.h"
#include "core/Parameters.h"
#include "support/CommaLocale.h"
#include "variants/Variant.h"
#include "vst3/Utf16.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace orvane::test {
namespace {

using vst3text::utf8FromUtf16;

class Vst3UnderCommaLocale : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(comma.active()) << "no comma locale to test under"; }
    CommaLocale comma;
    Vst3Module module{Vst3Module::builtModule()};
};

constexpr double fraction = 0.37;

TEST_F(Vst3UnderCommaLocale, AStateSavedLoadsAgain) {
    for (const Variant& v : variants) {
        SCOPED_TRACE(std::string(v.name));
        Vst3Instance first(module, std::string(v.name));
        for (const std::uint32_t id : v.exposed) {
            ASSERT_EQ(first.controller().setParamNormalized(id, fraction), vst3::resultOk);
        }
        const std::string state = first.save();
        EXPECT_EQ(state.find(','), std::string::npos) << state;
        Vst3Instance second(module, std::string(v.name));
        ASSERT_TRUE(second.load(state)) << state;
        EXPECT_EQ(second.save(), state);
        for (const std::uint32_t id : v.exposed) {
            EXPECT_FLOAT_EQ(float(second.controller().getParamNormalized(id)),
                            float(first.controller().getParamNormalized(id)));
        }
    }
}

// What the writer wrote under this locale before it kept to the C one: "0 37,5".
TEST_F(Vst3UnderCommaLocale, AStateWithACommaFromBeforeLoads) {
    for (const Variant& v : variants) {
        SCOPED_TRACE(std::string(v.name));
        ParameterVector values = defaultValues;
        for (const std::uint32_t id : v.exposed) {
            const Definition& d = definitions[id];
            values[id] = d.text == ValueText::onOff
                             ? 1.0f
                             : d.minimum + (d.maximum - d.minimum) * float(fraction);
        }
        std::string old = std::string(v.name) + " state 1\n";
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            char line[48];
            std::snprintf(line, sizeof line, "%u %.9g\n", id, double(values[id]));
            old += line;
        }
        ASSERT_NE(old.find(','), std::string::npos) << old;
        Vst3Instance instance(module, std::string(v.name));
        ASSERT_TRUE(instance.load(old)) << old;
        for (const std::uint32_t id : v.exposed) {
            EXPECT_FLOAT_EQ(float(instance.controller().normalizedParamToPlain(
                                id, instance.controller().getParamNormalized(id))),
                            values[id])
                << definitions[id].name;
        }
    }
}

TEST_F(Vst3UnderCommaLocale, ValueTextsKeepThePointBothWays) {
    for (const Variant& v : variants) {
        SCOPED_TRACE(std::string(v.name));
        Vst3Instance instance(module, std::string(v.name));
        vst3::IEditController& c = instance.controller();
        for (const std::uint32_t id : v.exposed) {
            for (int step = 0; step <= 20; ++step) {
                vst3::String128 text{};
                ASSERT_EQ(c.getParamStringByValue(id, step / 20.0, text), vst3::resultOk);
                const std::string written = utf8FromUtf16(text);
                EXPECT_EQ(written.find(','), std::string::npos) << written;
                double back = -1;
                ASSERT_EQ(c.getParamValueByString(id, text, back), vst3::resultOk) << written;
                vst3::String128 again{};
                ASSERT_EQ(c.getParamStringByValue(id, back, again), vst3::resultOk);
                EXPECT_EQ(utf8FromUtf16(again), written);
            }
        }
        struct Typed {
            std::uint32_t id;
            std::u16string text;
            double plain;
        };
        using namespace parameter;
        const Typed typed[] = {
            {midFrequency, u"1.5 kHz", 1500},
            {output, u"-3.5 dB", -3.5},
            {bass, u"+2.5", 2.5},
            {drive, u"37.5%", 37.5},
        };
        for (const Typed& t : typed) {
            if (!v.exposes(t.id)) {
                continue;
            }
            std::u16string text = t.text;
            double normalised = -1;
            ASSERT_EQ(c.getParamValueByString(t.id, text.data(), normalised), vst3::resultOk)
                << utf8FromUtf16(text.data());
            EXPECT_FLOAT_EQ(float(c.normalizedParamToPlain(t.id, normalised)), float(t.plain))
                << utf8FromUtf16(text.data());
        }
    }
}

} // namespace
} // namespace orvane::test
