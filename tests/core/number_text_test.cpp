// Numbers as text under a decimal-comma locale, as hosts set one for the whole process: the
// state text and the value texts write a point and read it back, states written with a comma
// before the writer kept to the C locale still load, and the writer's forms match printf's in
// the C locale, which the texts already saved were written with.
#include "core/StateText.h"
#include "core/ValueText.h"
#include "numbers/NumberText.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

using namespace orvane;
using orvane::test::CommaLocale;

class NumberText : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(comma.active()) << "no comma locale to test under"; }
    CommaLocale comma;
};

// printf's text in the C locale: what states and texts were written as before.
std::string printfInC(const char* pattern, double v) {
    std::setlocale(LC_ALL, "C");
    char text[64];
    std::snprintf(text, sizeof text, pattern, v);
    std::setlocale(LC_ALL, test::commaLocaleName);
    return text;
}

TEST_F(NumberText, WritesAsPrintfInTheCLocale) {
    for (const double v :
         {0.0, -0.0, 37.5, -3.25, 0.125, 1e-7, 123456789.0, 16.77, 2.2841, 999.5, -0.04, 1.0 / 3}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(numbertext::general(v, 9), printfInC("%.9g", v));
        EXPECT_EQ(numbertext::general(v, 10), printfInC("%.10g", v));
        EXPECT_EQ(numbertext::fixed(v, 0), printfInC("%.0f", v));
        EXPECT_EQ(numbertext::fixed(v, 2), printfInC("%.2f", v));
        EXPECT_EQ(numbertext::fixed(v, 1, true), printfInC("%+.1f", v));
    }
}

TEST_F(NumberText, ReadsAPointWhateverTheLocale) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"37.5", 37.5}, {"-3.25", -3.25}, {"+12", 12},  {".5", 0.5}, {"1e3", 1000},   {"37,5", {}},
        {"", {}},       {"+-1", {}},      {"0x10", {}}, {" 1", {}},  {"1.5 kHz", {}}, {"-", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numbertext::read(c.text), c.value) << c.text;
    }
}

// Every value of every variant with a fraction in it, written and read back under the comma
// locale: the text keeps the point and loads to the same floats.
TEST_F(NumberText, StatesWrittenUnderACommaLocaleReadBack) {
    for (const Variant& v : variants) {
        ParameterVector values = defaultValues;
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            const Definition& d = definitions[id];
            values[id] = d.minimum + (d.maximum - d.minimum) * 0.3f;
        }
        const std::string text = stateText(v, values, false);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        const auto back = stateValues(v, text);
        ASSERT_TRUE(back) << text;
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            EXPECT_EQ(float(back->values[id]), values[id]) << v.name << " " << id;
        }
    }
}

// States as the writer wrote them before, under either kind of locale, load to the same values.
TEST_F(NumberText, StatesWithACommaFromBeforeStillLoad) {
    const Variant& v = variants[2];
    struct Case {
        const char* drive;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"37,5", 37.5}, {"37.5", 37.5}, {"2,5e-05", 2.5e-05},
        {"40", 40},     {"37,,5", {}},  {"37,5,1", {}},
        {"37.5,1", {}}, {",", {}},      {"37,5 ", {}},
    };
    for (const Case& c : cases) {
        std::string text = stateText(v, defaultValues, false);
        const std::size_t at = text.find("\n0 ") + 3;
        text.replace(at, text.find('\n', at) - at, c.drive);
        const auto values = stateValues(v, text);
        ASSERT_EQ(values.has_value(), c.value.has_value()) << c.drive;
        if (c.value) {
            EXPECT_EQ(values->values[0], *c.value) << c.drive;
        }
    }
}

// The texts show a point and read one back, both ways, under the comma locale.
TEST_F(NumberText, ValueTextsKeepThePointBothWays) {
    using namespace parameter;
    struct Case {
        std::uint32_t id;
        double value;
        const char* shown;
        const char* typed; // another text for the same value
    };
    const Case cases[] = {
        {midFrequency, 1500, "1.50 kHz", "1.5 kHz"},
        {midFrequency, 447, "447 Hz", "447.0"},
        {output, -3.5, "-3.5 dB", " -3.50 dB "},
        {bass, 2.5, "+2.5 dB", "2.5"},
        {drive, 37.5, "38%", "37.5 %"},
        {tone, -12, "-12", "-12.0"},
    };
    for (const Case& c : cases) {
        const Definition& d = definitions[c.id];
        EXPECT_EQ(valueText(d, c.value), c.shown) << d.name;
        EXPECT_EQ(parseValue(d, c.typed), c.value) << c.typed;
        const auto back = parseValue(d, c.shown);
        ASSERT_TRUE(back) << c.shown;
        EXPECT_EQ(valueText(d, *back), c.shown);
    }
    EXPECT_EQ(parseValue(definitions[midFrequency], "1,5 kHz"), std::nullopt);
}

} // namespace
