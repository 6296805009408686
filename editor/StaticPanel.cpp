#include "editor/StaticPanel.h"

#include "editor/Layout.h"
#include "editor/Primitives.h"
#include "editor/Shapes.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"
#include "unit/Parameters.h"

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
    for (const gfx::Point p : {gfx::Point{22, 22}, {1078, 22}, {22, 284}, {1078, 284}}) {
        screw(p.x, p.y, 9);
    }
}

// The maker's plate, its name and screws, and the variant's engraved title beside it.
void drawNameplate() {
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

    caption("VELMOR AUDIO LAB", 159, 37, 16, 0x1E170E, 1.27, true, true);
    caption("VELMOR AUDIO LAB", 159, 36, 16, 0xD5BE96, 1.27, true, true);
    screw(65, 44, 5.9);
    screw(253, 44, 5.9);
    strokeLine({285, 27}, {285, 61}, 0xA59270, 0.85, 0.84);
    engraved(variant.title, 305, 31, 24, 2.45, false);
}

void drawLowCutLegends() {
    engraved("LOW CUT", 69, 104, 11, 1.3, true);
    engraved("75 Hz", 69, 216, 12, 0.8, true);
    strokeLine({108, 104}, {108, 239}, 0x302F24, 0.8, 0.65);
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

void drawKnobPositions() {
    for (std::size_t i = 0; i < knobs.size(); ++i) {
        const std::uint32_t id = knobs[i];
        const double cx = knobCentre(i).x;
        drawTickRing(cx);
        drawWell(cx);
        engraved(definitions[id].label, cx, 216, 12, 0.85, true);
        if (id == parameter::midFrequency) {
            // The ends and the middle of its 200 Hz … 5 kHz sweep.
            caption("200", cx - 40, 126, 8, 0xD5BD94, 0, false, true);
            caption("1k", cx, 104, 8, 0xD5BD94, 0, false, true);
            caption("5k", cx + 40, 126, 8, 0xD5BD94, 0, false, true);
        } else if (id == parameter::level) {
            caption("GAIN REDUCTION", cx, 69, 8, 0xCCB894, 0.7, false, true);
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
    engraved(meterLegend, meterFace.x + 0.5 * meterFace.width, 261, 9, 0.72, true);
}

} // namespace

bool drawStaticPanel() {
    drawChassis();
    drawNameplate();
    drawLowCutLegends();
    drawKnobPositions();
    drawMeterFace();
    return true;
}

std::shared_ptr<gfx::Image> makeStaticPanel() {
    return gfx::Image::withHandler(panelSize, [](gfx::Rect) { return drawStaticPanel(); });
}

} // namespace orvane::editor
