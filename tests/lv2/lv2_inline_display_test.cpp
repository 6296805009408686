// Ardour's inline display: the picture the LV2 plug-ins give for a mixer strip, through the
// interface Ardour calls, and the draw requests their run makes through the host's queue_draw.
#include "Lv2Host.h"
#include "Reference.h"
#include "editor/Lamp.h"
#include "editor/Meter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvane::test {
namespace {

using namespace parameter;

const std::string uris[] = {lv2::pluginUri(), lv2::monoPluginUri()};

// A picture's rows, without what lies past each row's end.
std::vector<std::uint32_t> pixelsOf(const lv2::InlineSurface& s) {
    std::vector<std::uint32_t> pixels(std::size_t(s.width) * std::size_t(s.height));
    for (int y = 0; y < s.height; ++y) {
        std::memcpy(&pixels[std::size_t(y) * std::size_t(s.width)],
                    s.data + std::ptrdiff_t(y) * s.stride,
                    std::size_t(s.width) * sizeof(std::uint32_t));
    }
    return pixels;
}

// What the picture can show of a reading: the needle's travel and the lamp's.
struct Shown {
    float level;
    float lit;
    bool operator==(const Shown&) const = default;
};

Shown shown(float level, float reduction) {
    return {std::clamp(level, meterScale.front().dB, meterScale.back().dB), lampLit(reduction)};
}

// Far enough apart to show at any width the table asks for.
bool apart(const Shown& a, const Shown& b) {
    return std::fabs(a.level - b.level) >= 2 || std::fabs(a.lit - b.lit) >= 0.1f;
}

// One way to drive the meters: the test signal at a gain for some blocks, at those Level and
// Output settings.
struct Drive {
    const char* name;
    float gain;
    float level;
    float output;
    int blocks;
};

const Drive drives[] = {
    {"at rest", 0, 0, 0, 0},
    {"quiet", 0.02f, 0, 0, 12},
    {"moderate", 0.15f, 0, 0, 12},
    {"loud, Output +18", 0.9f, 0, 18, 12},
    {"loud, Output +18, Level 20", 0.9f, 20, 18, 12},
    {"loud, Output +18, Level 50", 0.9f, 50, 18, 12},
};

void drive(Lv2Instance& plugin, const Drive& d) {
    plugin.port(std::uint32_t(lv2::controlPortOf(level))) = d.level;
    plugin.port(std::uint32_t(lv2::controlPortOf(output))) = d.output;
    const auto input = testSignal(4096, d.gain);
    for (int block = 0; block < d.blocks; ++block) {
        plugin.run(input);
    }
}

class Lv2InlineDisplay : public testing::Test {
protected:
    Lv2World world;
};

TEST_F(Lv2InlineDisplay, TheBundleOffersItToHostsThatDrawIt) {
    for (const std::string& uri : uris) {
        SCOPED_TRACE(uri);
        const LilvPlugin* plugin = world.plugin(uri);
        ASSERT_NE(plugin, nullptr);
        LilvNode* queueDraw = lilv_new_uri(world.world(), lv2::queueDrawUri);
        LilvNode* display = lilv_new_uri(world.world(), lv2::inlineDisplayUri);
        LilvNodes* optional = lilv_plugin_get_optional_features(plugin);
        LilvNodes* required = lilv_plugin_get_required_features(plugin);
        EXPECT_TRUE(lilv_nodes_contains(optional, queueDraw));
        EXPECT_FALSE(lilv_nodes_contains(required, queueDraw));
        EXPECT_TRUE(lilv_plugin_has_extension_data(plugin, display));
        lilv_nodes_free(required);
        lilv_nodes_free(optional);
        lilv_node_free(display);
        lilv_node_free(queueDraw);
    }
}

TEST_F(Lv2InlineDisplay, ThePictureHasTheWidthAskedAndChangesAsTheReadingsDo) {
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{24, 8},  {90, 30},   {90, 400},
                                                             {217, 8}, {217, 400}, {640, 30}};
    for (const std::string& uri : uris) {
        // Each drive in two instances: the same readings in both.
        struct Driven {
            Shown shown;
            std::vector<std::vector<std::uint32_t>> pictures; // one a size
        };
        std::vector<Driven> driven;
        for (const Drive& d : drives) {
            SCOPED_TRACE(uri + ": " + d.name);
            Lv2Instance plugin(world, uri);
            Lv2Instance twin(world, uri);
            drive(plugin, d);
            drive(twin, d);
            ASSERT_EQ(plugin.port(lv2::vuPort), twin.port(lv2::vuPort));
            ASSERT_EQ(plugin.port(lv2::gainReductionPort), twin.port(lv2::gainReductionPort));
            driven.push_back(
                {shown(plugin.port(lv2::vuPort), plugin.port(lv2::gainReductionPort)), {}});
            for (const auto& [width, maxHeight] : sizes) {
                SCOPED_TRACE(std::to_string(width) + " x at most " + std::to_string(maxHeight));
                const lv2::InlineSurface* surface = plugin.picture(width, maxHeight);
                ASSERT_NE(surface, nullptr);
                ASSERT_EQ(surface->width, int(width));
                ASSERT_GT(surface->height, 0);
                ASSERT_LE(surface->height, int(maxHeight));
                ASSERT_GE(surface->stride, int(4 * width));
                const auto pixels = pixelsOf(*surface);
                // Premultiplied: no colour brighter than its alpha.
                for (const std::uint32_t p : pixels) {
                    const std::uint32_t alpha = p >> 24;
                    ASSERT_LE(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}), alpha);
                }
                EXPECT_EQ(pixelsOf(*plugin.picture(width, maxHeight)), pixels);
                EXPECT_EQ(pixelsOf(*twin.picture(width, maxHeight)), pixels);
                driven.back().pictures.push_back(pixels);
            }
        }
        // The table drives the needle alone and the lamp alone, each far enough to show.
        bool needleAlone = false;
        bool lampAlone = false;
        for (std::size_t a = 0; a < driven.size(); ++a) {
            for (std::size_t b = a + 1; b < driven.size(); ++b) {
                SCOPED_TRACE(uri + ": " + drives[a].name + " against " + drives[b].name);
                const Shown& x = driven[a].shown;
                const Shown& y = driven[b].shown;
                ASSERT_TRUE(x == y || apart(x, y))
                    << x.level << " " << x.lit << ", " << y.level << " " << y.lit;
                needleAlone = needleAlone || (x.lit == y.lit && x.level != y.level);
                lampAlone = lampAlone || (x.level == y.level && x.lit != y.lit);
                for (std::size_t size = 0; size < std::size(sizes); ++size) {
                    SCOPED_TRACE("size " + std::to_string(size));
                    EXPECT_EQ(driven[a].pictures[size] == driven[b].pictures[size], x == y);
                }
            }
        }
        EXPECT_TRUE(needleAlone);
        EXPECT_TRUE(lampAlone);
    }
}

TEST_F(Lv2InlineDisplay, RunAsksForADrawWhenTheReadingsChangeAndOnlyThen) {
    struct Step {
        const char* name;
        std::uint32_t frames;
        bool enabled;
        bool draws;
    };
    const Step steps[] = {
        {"the first sound", 1024, true, true},
        {"more sound", 1024, true, true},
        {"bypassed: the meters hold", 1024, false, false},
        {"bypassed again", 256, false, false},
        {"enabled, no frames", 0, true, false},
        {"sound again", 1024, true, true},
    };
    const auto input = testSignal(1024);
    for (const std::string& uri : uris) {
        Lv2Instance plugin(world, uri);
        std::vector<float> block(input);
        for (const Step& s : steps) {
            SCOPED_TRACE(uri + ": " + s.name);
            plugin.port(lv2::enabledPort) = s.enabled ? 1.0f : 0.0f;
            const float vu = plugin.port(lv2::vuPort);
            const int before = world.drawRequests();
            if (s.frames == 0) {
                lilv_instance_run(plugin.instance(), 0);
            } else {
                block.resize(s.frames);
                plugin.run(block);
            }
            EXPECT_EQ(world.drawRequests() - before, s.draws ? 1 : 0);
            EXPECT_EQ(plugin.port(lv2::vuPort) != vu, s.draws);
        }
    }
}

} // namespace
} // namespace orvane::test
