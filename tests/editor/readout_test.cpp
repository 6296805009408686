#include "editor/Readout.h"
#include "engine/Controls.h"

#include <gtest/gtest.h>

namespace orvane::editor {
namespace {

TEST(Readout, FormatsEachKindOfValue) {
    using namespace parameter;
    struct Case {
        std::uint32_t id;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {drive, 0, "0%"},
        {drive, 37.4f, "37%"},
        {level, 100, "100%"},
        {tone, 0.3f, "FLAT"},
        {tone, -0.49f, "FLAT"},
        {tone, -0.7f, "-1"},
        {tone, 12, "+12"},
        {tone, -40, "-40"},
        {midFrequency, 200, "200 Hz"},
        {midFrequency, 447.2f, "447 Hz"},
        {midFrequency, 999.4f, "999 Hz"},
        {midFrequency, 1000, "1.00 kHz"},
        {midFrequency, 4999, "5.00 kHz"},
        {output, -0.04f, "+0.0 dB"},
        {output, -0.06f, "-0.1 dB"},
        {output, 12, "+12.0 dB"},
        {bass, -3.5f, "-3.5 dB"},
        {treble, 0.04f, "+0.0 dB"},
        {midGain, 2.5f, "+2.5 dB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readout(c.id, c.value), c.text) << c.id << " " << c.value;
    }
}

} // namespace
} // namespace orvane::editor
