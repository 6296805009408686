#include "editor/StaticPanel.h"

#include "editor/Layout.h"
#include "editor/Legends.h"
#include "editor/Primitives.h"
#include "editor/Shapes.h"
#include "orvane/Product.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"

#include <numbers>

namespace orvane::editor {

namespace {

using gfx::CompositingOperation;
using gfx::Path;
using gfx::Rect;

constexpr Rect body{0.5, 0.5, 1099, 305};
constexpr Rect innerRim{6.5, 6.5, 1087, 293};

gfx::Color srgb(int r, int g, int b, double alpha) {
    return gfx::Color::srgb(r / 255.0, g / 255.0, b / 255.0, alpha);
}

// Body, face and the ring of frame metal around it.
void drawChassis() {
    fill(Path::roundedRect(body, 14, 14), 0x211D16, 1.0);

    const Rect face = gfx::insetRect(body, 3, 3);
    const Path facePath = Path::roundedRect(face, 11, 11);
    gradient(facePath, 0x69634C, 0x494C3A);
    gfx::saveGraphicsState();
    facePath.addClip();
    constexpr Rect faceSource{142, 239, 1699, 398};
    material(face, faceSource, 0.52, CompositingOperation::luminosity, FinishSource::chassis);
    material(face, faceSource, 0.59, CompositingOperation::softLight, FinishSource::chassis);
    gfx::Gradient(srgb(182, 163, 122, 0.16), srgb(27, 23, 16, 0.0))
        .drawFromTo({120, 12}, {670, 252},
                    gfx::Gradient::drawsBeforeStart | gfx::Gradient::drawsAfterEnd);
    gfx::restoreGraphicsState();

    Path ring = Path::roundedRect(body, 14, 14);
    ring.append(Path::roundedRect(innerRim, 10, 10));
    ring.setWindingRule(gfx::WindingRule::evenOdd);
    gfx::saveGraphicsState();
    ring.addClip();
    material(body, {0, 83, 1983, 710}, 1.0, CompositingOperation::sourceOver,
             FinishSource::chassis);
    gfx::restoreGraphicsState();

    Path outer = Path::roundedRect({1.5, 1.5, 1097, 303}, 12, 12);
    border(outer, 0xA69777, 0.85, 0.67);
    Path inner = Path::roundedRect(innerRim, 10, 10);
    border(inner, 0x181711, 1.0, 0.85);
    for (const Screw& s : cornerScrews) {
        screw(s.centre.x, s.centre.y, s.radius);
    }
}

// The maker's plate, its name and screws, and the variant's engraved title beside it.
void drawNameplate(const Variant& variant) {
    constexpr Rect plate{52, 26, 214, 36};
    const Path q = Path::roundedRect(plate, 6, 6);
    hardwareShadow(q, 4, 3);
    gradient(q, 0x827058, 0x30271B);
    gfx::saveGraphicsState();
    q.addClip();
    material(plate, finish::nameplate, 0.77, CompositingOperation::sourceOver,
             FinishSource::hardware);
    // Darker toward the top edge: the angle points up the y-down panel.
    gfx::Gradient(srgb(41, 32, 19, 0.0), srgb(19, 15, 8, 0.45)).drawInRect(plate, -90);
    gfx::restoreGraphicsState();
    Path rim = Path::roundedRect(gfx::insetRect(plate, 0.6, 0.6), 5.4, 5.4);
    border(rim, 0xC0A67B, 0.8, 0.8);

    for (const Legend& l : makerName) {
        drawLegend(l);
    }
    for (const Screw& s : plateScrews) {
        screw(s.centre.x, s.centre.y, s.radius);
    }
    strokeLine({285, 27}, {285, 61}, 0xA59270, 0.85, 0.84);
    drawLegend(titleLegend(variant));
}

void drawLowCutLegends() {
    for (const Legend& l : lowCutLegends) {
        drawLegend(l);
    }
    strokeLine({lowCutDividerX, 104}, {lowCutDividerX, 239}, 0x302F24, 0.8, 0.65);
}

// 21 ticks over 270 degrees, every fifth one longer; each casts a shadow just below it.
void drawTickRing(double cx) {
    for (int j = 0; j <= 20; ++j) {
        const double theta = ((270.0 * j) / 20 - 135) * std::numbers::pi / 180;
        const bool major = j % 5 == 0;
        const double inner = major ? 35 : 37;
        strokeLine(onCircle(cx, knobCentreY + 0.65, theta, inner),
                   onCircle(cx, knobCentreY + 0.65, theta, tickRingRadius), 0x241E15, 1.4, 0.75);
        strokeLine(onCircle(cx, knobCentreY, theta, inner),
                   onCircle(cx, knobCentreY, theta, tickRingRadius), 0xD5C6A2, major ? 1.15 : 0.7,
                   major ? 0.9 : 0.67);
    }
}

void drawWell(double cx) {
    const Rect r{cx - 33, knobCentreY - 33, 66, 66};
    Path well = Path::oval(r);
    hardwareShadow(well, 5, 4);
    gradient(well, 0x6A604D, 0x211D16);
    gfx::saveGraphicsState();
    well.addClip();
    material(r, finish::knobWell, 0.93, CompositingOperation::sourceOver, FinishSource::hardware);
    gfx::restoreGraphicsState();
    border(well, 0x1D1810, 0.72, 1.0);
}

void drawKnobPositions(const Variant& variant) {
    for (std::size_t i = 0; i < variant.knobs().size(); ++i) {
        const double cx = knobCentre(variant, i).x;
        drawTickRing(cx);
        drawWell(cx);
        for (const Legend& l : knobLegends(variant, i)) {
            drawLegend(l);
        }
    }
}

void drawMeterFace() {
    const Path r = Path::roundedRect(meterFace, 8, 8);
    hardwareShadow(r, 5, 3);
    gfx::saveGraphicsState();
    r.addClip();
    material(meterFace, meterSource, 1.0, CompositingOperation::sourceOver, FinishSource::hardware);
    gfx::restoreGraphicsState();
    drawLegend(meterLegend);
}

} // namespace

bool drawStaticPanel(const Variant& variant) {
    drawChassis();
    drawNameplate(variant);
    drawLowCutLegends();
    drawKnobPositions(variant);
    drawMeterFace();
    caption(product::version, 1042, 278, 8, 0xBBAE94, 0.7, false, true);
    return true;
}

std::shared_ptr<gfx::Image> makeStaticPanel(const Variant& variant) {
    return gfx::Image::withHandler(panelSize,
                                   [&variant](gfx::Rect) { return drawStaticPanel(variant); });
}

} // namespace orvane::editor
