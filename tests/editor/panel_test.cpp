#include "PanelPicture.h"

#include "editor/Legends.h"
#include "editor/Primitives.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orvane::editor {
namespace {

using gfx::luma;

// Each variant's static panel, drawn once per test process.
class Panel : public ::testing::TestWithParam<std::size_t> {
protected:
    static void SetUpTestSuite() { finishImages(ORVANE_FINISH_DIR); }
    static void TearDownTestSuite() {
        for (auto& p : pictures) {
            p.reset();
        }
    }

    const Variant& variant = variants[GetParam()];
    const std::span<const std::uint32_t> knobs = variant.knobs();
    const PanelPicture* picture = [this] {
        std::unique_ptr<PanelPicture>& p = pictures[GetParam()];
        if (!p) {
            p = std::make_unique<PanelPicture>(variant);
        }
        return p.get();
    }();

    static std::array<std::unique_ptr<PanelPicture>, variants.size()> pictures;
};

std::array<std::unique_ptr<PanelPicture>, variants.size()> Panel::pictures;

std::string nameOf(const ::testing::TestParamInfo<std::size_t>& info) {
    return std::string(variants[info.param].name);
}

TEST_P(Panel, TickRingsHaveTwentyOneTicksSymmetricAboutTheKnob) {
    for (std::size_t i = 0; i < knobs.size(); ++i) {
        const double cx = knobCentre(variant, i).x;
        // All ticks cross radius 40; only the five long ones reach in to 36, where the well's
        // shadow dims the lower ones.
        const std::vector<double> all = picture->brightRuns(cx, 40, 0.45);
        const std::vector<double> major = picture->brightRuns(cx, 36, 0.38);
        ASSERT_EQ(all.size(), 21u) << "knob " << i;
        ASSERT_EQ(major.size(), 5u) << "knob " << i;
        for (std::size_t j = 0; j < all.size(); ++j) {
            EXPECT_NEAR(all[j], -135 + 13.5 * static_cast<double>(j), 1.5)
                << "knob " << i << " tick " << j;
            EXPECT_NEAR(all[j] + all[20 - j], 0, 0.6) << "knob " << i << " tick " << j;
        }
        for (std::size_t j = 0; j < major.size(); ++j) {
            EXPECT_NEAR(major[j], -135 + 67.5 * static_cast<double>(j), 1.5)
                << "knob " << i << " long tick " << j;
        }
    }
}

TEST_P(Panel, WellsAreCentredOnTheVariantsKnobs) {
    for (std::size_t i = 0; i < knobs.size(); ++i) {
        const double cx = knobCentre(variant, i).x;
        // The dark recess, from its left edge to its right along the centre line.
        double left = 0, right = 0;
        for (double x = cx - 40; x <= cx + 40; x += 0.5) {
            if (luma(picture->at(x, knobCentreY)) < 0.1) {
                left = left == 0 ? x : left;
                right = x;
            }
        }
        EXPECT_GT(right - left, 50) << "knob " << i;
        EXPECT_NEAR((left + right + 0.5) / 2, cx, 1.0) << "knob " << i;
        // Face between the wells.
        if (i + 1 < knobs.size()) {
            const double between = (cx + knobCentre(variant, i + 1).x) / 2;
            EXPECT_GT(luma(picture->at(between, knobCentreY)), 0.2) << "after knob " << i;
        }
    }
}

TEST_P(Panel, CaptionsBelongToTheirKnobs) {
    for (std::size_t i = 0; i < knobs.size(); ++i) {
        const double cx = knobCentre(variant, i).x;
        const bool sweep = knobs[i] == parameter::midFrequency;
        EXPECT_EQ(picture->inked({cx - 48, 126, 16, 9}, 0.5), sweep) << "200, knob " << i;
        EXPECT_EQ(picture->inked({cx - 6, 104, 12, 9}, 0.5), sweep) << "1k, knob " << i;
        EXPECT_EQ(picture->inked({cx + 32, 126, 16, 9}, 0.5), sweep) << "5k, knob " << i;
        EXPECT_EQ(picture->inked({cx - 30, 69, 60, 9}, 0.5), knobs[i] == parameter::level)
            << "GAIN REDUCTION, knob " << i;
        EXPECT_TRUE(picture->inked({cx - 10, 217, 20, 10}, 0.6)) << "label, knob " << i;
    }
}

TEST_P(Panel, MeterFaceAndLegend) {
    // 32 UTF-16 code units, with the typographic dot and minus rather than ASCII stand-ins.
    std::size_t units = 0;
    const std::string_view legend = meterLegend.text;
    for (const char c : legend) {
        units += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    EXPECT_EQ(units, 32u);
    EXPECT_NE(legend.find("   \xC2\xB7   "), std::string_view::npos);
    EXPECT_NE(legend.find("= \xE2\x88\x92"
                          "18 dBFS"),
              std::string_view::npos);
    EXPECT_EQ(legend.find_first_of("-."), std::string_view::npos);

    EXPECT_GT(luma(picture->at(937, 150)), 0.6);
    // The legend's ink is centred under the meter.
    double left = 0, right = 0;
    for (double x = meterFace.x; x < meterFace.maxX(); x += 0.5) {
        for (double y = 261; y < 272; y += 0.5) {
            if (luma(picture->at(x, y)) > 0.6) {
                left = left == 0 ? x : left;
                right = x;
            }
        }
    }
    EXPECT_GT(right - left, 120);
    EXPECT_NEAR((left + right + 0.5) / 2, 937, 2);
}

INSTANTIATE_TEST_SUITE_P(EachVariant, Panel, ::testing::Range<std::size_t>(0, variants.size()),
                         nameOf);

// Each legend drawn alone at 4x: no pixel of its ink may fall under a screw head or the shadow
// disc the head casts, so a wider face cannot run the maker's name under the plate's screws.
TEST(Legends, InkStaysClearOfEveryScrew) {
    constexpr double scale = 4;
    std::vector<Screw> screws(cornerScrews.begin(), cornerScrews.end());
    screws.insert(screws.end(), plateScrews.begin(), plateScrews.end());
    std::vector<Legend> legends;
    for (const Variant& variant : variants) {
        const std::vector<Legend> own = staticLegends(variant);
        legends.insert(legends.end(), own.begin(), own.end());
    }
    for (const Legend& legend : legends) {
        gfx::Bitmap ink(panelSize, scale);
        ink.draw([&] { drawLegend(legend); });
        for (const Screw& s : screws) {
            // The head, and its drop disc: 1.1 wider and 1.5 lower (see `screw`).
            const std::array<std::pair<gfx::Point, double>, 2> discs{
                {{s.centre, s.radius}, {{s.centre.x, s.centre.y + 1.5}, s.radius + 1.1}}};
            double clearance = 1e9;
            for (const auto& [c, r] : discs) {
                for (int py = int((c.y - r) * scale); py <= int((c.y + r) * scale) + 1; ++py) {
                    for (int px = int((c.x - r) * scale); px <= int((c.x + r) * scale) + 1; ++px) {
                        if (ink.pixel(px, py).alpha < 26) {
                            continue;
                        }
                        const double d =
                            std::hypot((px + 0.5) / scale - c.x, (py + 0.5) / scale - c.y);
                        clearance = std::min(clearance, d - r);
                    }
                }
            }
            EXPECT_GT(clearance, 0) << "\"" << legend.text << "\" runs under the screw at "
                                    << s.centre.x << ", " << s.centre.y;
        }
    }
}

// The maker's name as the panel draws it, at the pixel scales hosts ask for: its ink, and the
// ink of each plate screw (the head and the shadow it drops), drawn alone as the panel draws them,
// with at least two points of bare plate between.
TEST(Nameplate, MakersNameClearsBothScrewsAtEveryScale) {
    finishImages(ORVANE_FINISH_DIR);
    constexpr double margin = 3; // points
    const auto inked = [](const gfx::Bitmap::Rgba& p) {
        return p.alpha >= 26;
    };
    for (const double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        gfx::Bitmap panel(panelSize, scale);
        panel.draw([] { drawStaticPanel(variants[0]); });
        gfx::Bitmap name(panelSize, scale);
        name.draw([] {
            for (const Legend& l : makerName) {
                drawLegend(l);
            }
        });
        const gfx::InkBox text = gfx::boxOf(name, inked);
        ASSERT_FALSE(text.empty());
        // That is the name the panel shows: every solid pixel of it is in the panel's picture.
        int solid = 0, shown = 0;
        for (int y = text.top; y <= text.bottom; ++y) {
            for (int x = text.left; x <= text.right; ++x) {
                if (name.pixel(x, y).alpha == 255) {
                    ++solid;
                    shown += gfx::near(name.pixel(x, y), panel.pixel(x, y));
                }
            }
        }
        EXPECT_GT(solid, 200 * scale * scale);
        EXPECT_EQ(shown, solid);

        std::array<gfx::InkBox, plateScrews.size()> heads;
        for (std::size_t i = 0; i < plateScrews.size(); ++i) {
            gfx::Bitmap alone(panelSize, scale);
            const Screw& s = plateScrews[i];
            alone.draw([&] { screw(s.centre.x, s.centre.y, s.radius); });
            heads[i] = gfx::boxOf(alone, inked);
            ASSERT_FALSE(heads[i].empty());
            // Side by side with the name, so the gap between them is what the eye sees.
            EXPECT_LT(heads[i].top, text.bottom);
            EXPECT_GT(heads[i].bottom, text.top);
        }
        // Bare pixels between the left screw's ink and the name's, and the name's and the right's.
        EXPECT_GE(text.left - heads[0].right - 1, margin * scale);
        EXPECT_GE(heads[1].left - text.right - 1, margin * scale);
    }
}

} // namespace
} // namespace orvane::editor
