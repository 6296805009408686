// The module under a decimal-comma locale, as Qt and GTK hosts set one for the whole process:
// its state saves and loads again, a state written with a comma before still loads, and the
// value texts keep the point both ways.
#include "../VariantUnderTest.h"
#include "ClapHost.h"
#include "ExposedEvents.h"
#include "core/Parameters.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace orvane::test {
namespace {

class ClapUnderCommaLocale : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(comma.active()) << "no comma locale to test under"; }
    CommaLocale comma;
    ClapModule module{ClapModule::builtModule()};
    const std::string id = "com.velmor.orvane-" ORVANE_LOWER_NAME;
};

// Values with fractions in every exposed parameter.
ParameterVector fractions() {
    ParameterVector values = defaultValues;
    for (const std::uint32_t p : variant.exposed) {
        const Definition& d = definitions[p];
        values[p] = d.text == ValueText::onOff ? 1.0f : d.minimum + (d.maximum - d.minimum) * 0.37f;
    }
    return values;
}

TEST_F(ClapUnderCommaLocale, AStateSavedLoadsAgain) {
    ClapInstance source(module, id);
    source.flush(eventsOf(fractions()));
    const auto state = source.save();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->find(','), std::string::npos) << *state;
    ClapInstance target(module, id);
    ASSERT_TRUE(target.load(*state)) << *state;
    for (const std::uint32_t p : variant.exposed) {
        EXPECT_EQ(float(*target.value(p)), fractions()[p]) << definitions[p].name;
    }
    EXPECT_EQ(target.save(), state);
}

// What the writer wrote under this locale before it kept to the C one: "0 37,5".
TEST_F(ClapUnderCommaLocale, AStateWithACommaFromBeforeLoads) {
    std::string old = std::string(variant.name) + " state 1\n";
    for (std::uint32_t p = 0; p < parameterCount; ++p) {
        char line[48];
        std::snprintf(line, sizeof line, "%u %.9g\n", p, double(fractions()[p]));
        old += line;
    }
    ASSERT_NE(old.find(','), std::string::npos) << old;
    ClapInstance target(module, id);
    ASSERT_TRUE(target.load(old)) << old;
    for (const std::uint32_t p : variant.exposed) {
        EXPECT_EQ(float(*target.value(p)), fractions()[p]) << definitions[p].name;
    }
}

TEST_F(ClapUnderCommaLocale, ValueTextsKeepThePointBothWays) {
    ClapInstance plugin(module, id);
    for (const std::uint32_t p : variant.exposed) {
        const Definition& d = definitions[p];
        for (int k = 0; k <= 20; ++k) {
            const double v = d.minimum + (d.maximum - d.minimum) * double(k) / 20;
            const auto text = plugin.text(p, v);
            ASSERT_TRUE(text);
            EXPECT_EQ(text->find(','), std::string::npos) << *text;
            const auto back = plugin.fromText(p, *text);
            ASSERT_TRUE(back) << *text;
            EXPECT_EQ(plugin.text(p, *back), text) << d.name << " " << v;
        }
    }
    struct Typed {
        std::uint32_t id;
        const char* text;
        double value;
    };
    using namespace parameter;
    const Typed typed[] = {
        {midFrequency, "1.5 kHz", 1500},
        {output, "-3.5 dB", -3.5},
        {bass, "+2.5", 2.5},
        {drive, "37.5%", 37.5},
    };
    for (const Typed& t : typed) {
        if (isExposed(t.id)) {
            EXPECT_EQ(plugin.fromText(t.id, t.text), t.value) << t.text;
        }
    }
}

} // namespace
} // namespace orvane::test
