// A redraw of part of the panel gives the pixels a full draw gives: each moving part is drawn
// wherever it leaves ink, however little of the window is drawn again.
#include "PanelRig.h"
#include "editor/Layout.h"
#include "editor/Readout.h"
#include "editor/Regions.h"
#include "platform/gfx/Transform.h"
#include "support/Pixels.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace orvane::editor {
namespace {

// The window cut into columns and rows of the given width: a column drawn alone misses ink a
// part leaves left or right of where it is drawn, a row ink above or below.
std::vector<gfx::Rect> strips(double width) {
    std::vector<gfx::Rect> all;
    for (double x = 0; x < panelSize.width; x += width) {
        all.push_back({x, 0, width, panelSize.height});
    }
    for (double y = 0; y < panelSize.height; y += width) {
        all.push_back({0, y, panelSize.width, width});
    }
    return all;
}

// How many pixels of the rectangle (points) differ between the two pictures.
int differences(const gfx::Bitmap& a, const gfx::Bitmap& b, gfx::Rect r, double scale) {
    int count = 0;
    for (int y = int(std::floor(r.y * scale)); y < int(std::ceil(r.maxY() * scale)); ++y) {
        for (int x = int(std::floor(r.x * scale)); x < int(std::ceil(r.maxX() * scale)); ++x) {
            const gfx::Bitmap::Rgba p = a.pixel(x, y), q = b.pixel(x, y);
            count += p.red != q.red || p.green != q.green || p.blue != q.blue || p.alpha != q.alpha;
        }
    }
    return count;
}

TEST(PanelRedraw, EachStripDrawnAloneMatchesTheWholePicture) {
    struct Look {
        const char* name;
        bool top; // every control at its maximum, or its minimum
        float vu, reductionDb;
    };
    const Look looks[] = {{"controls up, needle pinned right, lamp lit", true, 3, 20},
                          {"controls down, needle at rest, lamp dark", false, -55, 0}};
    for (const double scale : {1.0, 1.5, 2.0}) {
        for (const Look& look : looks) {
            PanelRig r;
            for (const std::uint32_t id : variant.exposed) {
                const Definition& d = definitions[id];
                PanelProbe::setValue(*r.panel, id, look.top ? d.maximum : d.minimum);
            }
            PanelProbe::show(*r.panel, look.vu, look.reductionDb);
            const auto whole = r.window.render(scale);
            for (const gfx::Rect& strip : strips(8)) {
                r.panel->setNeedsDisplayInRect(strip);
                const auto redrawn = r.window.render(scale);
                EXPECT_EQ(differences(*whole, *redrawn, strip, scale), 0)
                    << look.name << " at scale " << scale << ", strip " << strip.x << "," << strip.y
                    << " " << strip.width << "x" << strip.height;
            }
        }
    }
}

// A layer keeps only what falls inside its area: each moving part, in each of its looks, leaves
// all its ink there, at every scale.
TEST(PanelRedraw, EachMovingPartsInkLiesInsideItsLayer) {
    struct Part {
        std::string name;
        gfx::Rect area;
        std::function<void()> draw;
    };
    PanelRig r; // the finish images
    std::vector<Part> parts;
    for (const bool on : {false, true}) {
        parts.push_back({"switch " + std::to_string(on), lowCutSwitchArea, [on] {
                             PanelProbe::drawLowCutSwitch(on);
                         }});
    }
    const double cx = knobCentre(variant, 0).x;
    for (const float lit : {0.0f, 1.0f}) {
        parts.push_back({"lamp " + std::to_string(lit), lampArea(cx), [=] {
                             PanelProbe::drawReductionLamp(cx, lit);
                         }});
    }
    for (const float vu : {-55.0f, -20.0f, -7.0f, -3.0f, 0.0f, 3.0f}) {
        parts.push_back({"needle " + std::to_string(vu), PanelProbe::needleArea(vu), [vu] {
                             PanelProbe::drawNeedle(needleTip(vu));
                         }});
    }
    parts.push_back({"pivot cover", PanelProbe::pivotCoverArea(), [] {
                         PanelProbe::drawPivotCover();
                     }});
    for (std::size_t i = 0; i < variant.knobs().size(); ++i) {
        const std::uint32_t id = variant.knobs()[i];
        const Definition& d = definitions[id];
        for (int step = 0; step <= 20; ++step) {
            const std::string text =
                readout(id, d.minimum + float(step) / 20 * (d.maximum - d.minimum));
            const double x = knobCentre(variant, i).x;
            parts.push_back({"readout " + text, readoutArea(variant, i), [=] {
                                 PanelProbe::drawReadout(text, x);
                             }});
        }
    }
    for (const double scale : {1.0, 1.5, 2.0}) {
        for (const Part& part : parts) {
            // The part with 40 points around it, from a corner on whole pixels at every scale.
            const gfx::Rect a = part.area;
            const gfx::Point corner{2 * std::floor((a.x - 40) / 2), 2 * std::floor((a.y - 40) / 2)};
            gfx::Bitmap b({a.width + 84, a.height + 84}, scale);
            b.draw([&] {
                gfx::Transform t;
                t.translate(-corner.x, -corner.y);
                t.concat();
                part.draw();
            });
            const gfx::InkBox ink =
                gfx::boxOf(b, [](const gfx::Bitmap::Rgba& p) { return p.alpha > 0; });
            ASSERT_FALSE(ink.empty()) << part.name;
            const auto x = [&](double points) {
                return (points - corner.x) * scale;
            };
            const auto y = [&](double points) {
                return (points - corner.y) * scale;
            };
            EXPECT_GE(ink.left, int(std::floor(x(a.x)))) << part.name << " at " << scale;
            EXPECT_GE(ink.top, int(std::floor(y(a.y)))) << part.name << " at " << scale;
            EXPECT_LT(ink.right, int(std::ceil(x(a.maxX())))) << part.name << " at " << scale;
            EXPECT_LT(ink.bottom, int(std::ceil(y(a.maxY())))) << part.name << " at " << scale;
        }
    }
}

} // namespace
} // namespace orvane::editor
