// The panel's moving parts, drawn over the static picture at every redraw from the panel's own
// copy of the values; the drawing never talks to the unit.
#include "editor/KnobFrame.h"
#include "editor/KnobTravel.h"
#include "editor/Lamp.h"
#include "editor/Layout.h"
#include "editor/Meter.h"
#include "editor/Panel.h"
#include "editor/PanelLayers.h"
#include "editor/Primitives.h"
#include "editor/Readout.h"
#include "editor/Regions.h"
#include "editor/Shapes.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"

#include <algorithm>

namespace orvane::editor {

namespace {

using gfx::CompositingOperation;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

constexpr Rect switchBezel{lowCutX - 17, 151, 34, 34};
constexpr Rect switchSocket{lowCutX - 10.5, 157.5, 21, 21};
// Hardware artwork the switch bezel and the knob wells share.
constexpr Rect bezelSource = finish::knobWell;

gfx::Color srgb(int r, int g, int b) {
    return gfx::Color::srgb(r / 255.0, g / 255.0, b / 255.0);
}

// From a rectangle in the finish's reference frame, by its corners, to one on the panel.
Rect meterRect(Rect reference) {
    const Point a = meterPoint({reference.x, reference.y}),
                b = meterPoint({reference.maxX(), reference.maxY()});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// The corners of the meter's window.
constexpr double meterWindowRadius = 17;

// Where the needle and its shadow fall from the pivot to a tip.
Rect needleAreaTo(Point tip) {
    const Point pivot = meterPoint(finish::needlePivot);
    // The needle's line and its shadow, which falls 0.8 right and down, with their widths.
    const double left = std::min(pivot.x, tip.x) - 2, top = std::min(pivot.y, tip.y) - 2;
    return {left, top, std::max(pivot.x, tip.x) + 3 - left, std::max(pivot.y, tip.y) + 3 - top};
}

} // namespace

void Panel::drawRect(gfx::Rect) {
    // The window clips to what it redraws; a part away from it costs nothing to skip. Each moving
    // part comes from its layer, drawn again only when what it shows changed.
    staticPanel->draw(bounds());
    if (needsToDrawRect(lowCutSwitchArea)) {
        const bool on = values[parameter::lowCut] >= 0.5f;
        layers->lowCutSwitch.show(on, lowCutSwitchArea, [on] { drawLowCutSwitch(on); });
    }
    for (std::size_t i = 0; i < variant_.knobs().size(); ++i) {
        const std::uint32_t id = variant_.knobs()[i];
        const float v = values[id];
        const double cx = knobCentre(variant_, i).x;
        const Rect cap = knobCapArea(variant_, i), text = readoutArea(variant_, i);
        if (needsToDrawRect(cap)) {
            const float position = knobPosition(id, v);
            layers->caps[i].show(position, cap, [&] { knobFrame(position)->draw(cap); });
        }
        if (needsToDrawRect(text)) {
            const std::string shown = readout(id, v);
            layers->readouts[i].show(shown, text, [&] { drawReadout(shown, cx); });
        }
        if (id == parameter::level && needsToDrawRect(lampArea(cx))) {
            const float lit = lampShown(reductionDb);
            layers->lamp.show(lit, lampArea(cx), [&] { drawReductionLamp(cx, lit); });
        }
    }
    const Rect needle = needleArea(displayVU);
    if (needsToDrawRect(needle)) {
        const Point tip = needleTip(displayVU);
        layers->needle.show(std::pair(tip.x, tip.y), needle, [tip] { drawNeedle(tip); });
    }
    if (needsToDrawRect(pivotCoverArea())) {
        layers->pivotCover.show(true, pivotCoverArea(), [] { drawPivotCover(); });
    }
}

gfx::Rect Panel::meterWindowArea() {
    return meterRect(finish::meterWindow);
}

std::vector<gfx::Rect> Panel::needleSweep(float from, float to) {
    // Bands a few points high across the wedge the needle sweeps from one reading to the other,
    // each as wide as the two needles and the wedge between them are within it: a slanting
    // needle crosses a small part of its bounding box.
    constexpr double band = 8;
    const Point pivot = meterPoint(finish::needlePivot);
    const Point tips[] = {needleTip(from), needleTip(to)};
    const Rect whole = unionRect(needleArea(from), needleArea(to));
    std::vector<Rect> bands;
    for (double y = whole.y; y < whole.maxY(); y += band) {
        const double bottom = std::min(y + band, whole.maxY());
        // Where each needle is over the band, reaching as far as its ink above and below it.
        double left = whole.maxX(), right = whole.x;
        for (const Point tip : tips) {
            for (const double atY : {y - 3, bottom + 2}) {
                const double t = std::clamp((atY - pivot.y) / (tip.y - pivot.y), 0.0, 1.0);
                const double x = pivot.x + t * (tip.x - pivot.x);
                left = std::min(left, x - 2);
                right = std::max(right, x + 3);
            }
        }
        bands.push_back({left, y, right - left, bottom - y});
    }
    return bands;
}

gfx::Rect Panel::needleArea(float vu) {
    return needleAreaTo(needleTip(vu));
}

void Panel::drawReductionLamp(double cx, float g) {
    // Translucent discs pile up toward the centre, where all fifteen overlap.
    for (int n = 22; n >= 8; --n) {
        fill(Path::oval({cx - n, lampY - n, 2.0 * n, 2.0 * n}), 0xEE9B31, g * 0.015);
    }
    gradient(Path::oval({cx - 8, lampY - 8, 16, 16}), 0x998365, 0x382B1E);
    const Path lens = Path::oval({cx - 5.7, lampY - 5.7, 11.4, 11.4});
    gradient(lens, lampLensTop, lampLensBottom);
    fill(lens, lampGlow, g * lampGlowOpacity);
    fill(Path::oval({cx - 1 - 1.6, lampY - 3.6, 3.2, 3.2}), 0xFFE6AE, 0.27 + g * 0.66);
}

void Panel::drawReadout(const std::string& text, double cx) {
    caption(text, cx, readoutY, 11, 0xCFBA93, 0.1, false, true);
}

void Panel::drawLowCutSwitch(bool on) {
    Path bezel = Path::oval(switchBezel);
    hardwareShadow(bezel, 3, 2);
    gfx::saveGraphicsState();
    bezel.addClip();
    material(switchBezel, bezelSource, 1.0, CompositingOperation::sourceOver,
             FinishSource::hardware);
    gfx::restoreGraphicsState();
    border(bezel, 0x211C13, 1.05, 1.0);

    Path socket = Path::oval(switchSocket);
    gradient(socket, 0x181510, 0x554634);
    border(socket, 0x100D09, 0.75, 1.0);

    // The lever points up when on.
    const double end = on ? 154 : 179;
    strokeLine({lowCutX + 1, 169}, {lowCutX + 1, end + 2}, 0x20170F, 11.5, 0.9);
    strokeLine({lowCutX, 168}, {lowCutX, end}, 0x867355, 8.5, 1.0);
    strokeLine({lowCutX - 1.6, 168}, {lowCutX - 1.6, end}, 0xD0B898, 1.6, 0.67);

    const Rect ballRect{lowCutX - 7.8, end - 7.8, 15.6, 15.6};
    Path ball = Path::oval(ballRect);
    gfx::saveGraphicsState();
    ball.addClip();
    gfx::Gradient({{srgb(218, 198, 167), 0},
                   {srgb(157, 140, 113), 0.35},
                   {srgb(86, 70, 51), 0.62},
                   {srgb(52, 44, 32), 1.0}})
        .drawInRect(ballRect, Point{-0.35, -0.35});
    gfx::restoreGraphicsState();
    border(ball, 0x2D261B, 0.8, 1.0);

    if (on) {
        fill(Path::oval({lowCutX - 2, 193, 4, 4}), 0xFFC968, 1.0);
    }
}

void Panel::drawNeedle(Point tip) {
    gfx::saveGraphicsState();
    // The window's rounded corners cut a needle that reaches them; elsewhere their clip would
    // only cost a mask at every swing.
    const Rect window = meterWindowArea(), ink = needleAreaTo(tip);
    const auto inside = [ink](Rect r) {
        return ink.x >= r.x && ink.y >= r.y && ink.maxX() <= r.maxX() && ink.maxY() <= r.maxY();
    };
    if (!inside(insetRect(window, meterWindowRadius, 0)) &&
        !inside(insetRect(window, 0, meterWindowRadius))) {
        Path::roundedRect(window, meterWindowRadius, meterWindowRadius).addClip();
    }
    const Point pivot = meterPoint(finish::needlePivot);
    strokeLine({pivot.x + 0.8, pivot.y + 0.8}, {tip.x + 0.8, tip.y + 0.8}, 0x493019, 1.6, 0.32);
    strokeLine(pivot, tip, 0x21170C, 1.05, 1.0);
    gfx::restoreGraphicsState();
}

Rect Panel::pivotCoverArea() {
    return meterRect(finish::pivotCover);
}

void Panel::drawPivotCover() {
    // The meter's pivot cover, painted again over the needle's root: a dome with a flat base.
    gfx::saveGraphicsState();
    Path::roundedRect(meterWindowArea(), meterWindowRadius, meterWindowRadius).addClip();
    const Rect cover = pivotCoverArea();
    Path::oval({cover.x, cover.y, cover.width, 2 * cover.height}).addClip();
    material(cover, finish::pivotCover, 1.0, CompositingOperation::sourceOver,
             FinishSource::hardware);
    gfx::restoreGraphicsState();
}

} // namespace orvane::editor
