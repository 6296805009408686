#include "Artwork.h"
#include "Texture.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Shadow.h"
#include "platform/gfx/Transform.h"

#include <cmath>
#include <numbers>

namespace artwork {

namespace {

// Where the parts stand in the reference frame: the round ones fill their parts' squares.
constexpr gfx::Point screwCentre = orvane::finish::screwHead.centre();
constexpr double screwRadius = orvane::finish::screwHead.width / 2;
constexpr gfx::Rect well = orvane::finish::knobWell;
constexpr gfx::Point capCentre = orvane::finish::knobCap.centre();
constexpr double capRadius = orvane::finish::knobCap.width / 2;
// The metal the nameplate part is cut from.
constexpr gfx::Rect plate{1236, 146, 196, 118};

bool inside(gfx::Rect r, double x, double y) {
    return x >= r.x && x < r.maxX() && y >= r.y && y < r.maxY();
}

double distance(gfx::Point c, double x, double y) {
    return std::hypot(x - c.x, y - c.y);
}

void drawScrew() {
    const gfx::Rect head{screwCentre.x - screwRadius, screwCentre.y - screwRadius, 2 * screwRadius,
                         2 * screwRadius};
    const gfx::Path disc = gfx::Path::oval(head);
    gfx::saveGraphicsState();
    disc.addClip();
    gfx::Gradient({{rgb(0xE6DCC6), 0}, {rgb(0xA49884), 0.45}, {rgb(0x4A4132), 1}})
        .drawInRect(head, gfx::Point{-0.45, -0.5});
    // The slot, a little off the horizontal: a dark cut whose lower wall catches the light.
    gfx::Transform turn;
    turn.translate(screwCentre.x, screwCentre.y);
    turn.rotate(-0.38);
    turn.concat();
    rgb(0x1A150E).setFill();
    gfx::Path::roundedRect({-screwRadius - 1, -2.6, 2 * screwRadius + 2, 5.2}, 0.8, 0.8).fill();
    rgb(0xCFC3A8, 0.75).setFill();
    gfx::Path::roundedRect({-screwRadius - 1, 1.6, 2 * screwRadius + 2, 1.1}, 0, 0).fill();
    rgb(0x000000, 0.5).setFill();
    gfx::Path::roundedRect({-screwRadius - 1, -2.6, 2 * screwRadius + 2, 1.2}, 0, 0).fill();
    gfx::restoreGraphicsState();
    gfx::Path rim = gfx::Path::oval(gfx::insetRect(head, 0.6, 0.6));
    rim.setLineWidth(1.2);
    rgb(0x2A2318, 0.8).setStroke();
    rim.stroke();
}

// A dark recess turned into the panel: lit on its lower inner wall, shaded under its top lip;
// the knob's cap sits in the middle.
void drawWell() {
    gfx::saveGraphicsState();
    gfx::Path::oval(well).addClip();
    gfx::Gradient(rgb(0x5C5446), rgb(0x16130E)).drawInRect(well, -90);
    gfx::restoreGraphicsState();
    const gfx::Rect lip = gfx::insetRect(well, 3, 3);
    const gfx::Rect recess = gfx::insetRect(well, 10, 10.5);
    gfx::saveGraphicsState();
    gfx::Path::oval(lip).addClip();
    gfx::Gradient(rgb(0x0C0B08), rgb(0x6B6152)).drawInRect(lip, 90);
    gfx::restoreGraphicsState();
    gfx::saveGraphicsState();
    gfx::Path::oval(recess).addClip();
    gfx::Gradient({{rgb(0x2E2A22), 0}, {rgb(0x14120E), 0.7}, {rgb(0x0A0907), 1}})
        .drawInRect(recess, gfx::Point{0, 0.25});
    gfx::Shadow{rgb(0x000000, 0.9), 14, {0, -10}}.set();
    gfx::Path outside = gfx::Path::roundedRect(gfx::insetRect(recess, -40, -40), 0, 0);
    outside.append(gfx::Path::oval(recess));
    outside.setWindingRule(gfx::WindingRule::evenOdd);
    rgb(0x000000).setFill();
    outside.fill();
    gfx::restoreGraphicsState();

    const gfx::Rect cap{capCentre.x - capRadius, capCentre.y - capRadius, 2 * capRadius,
                        2 * capRadius};
    gfx::saveGraphicsState();
    gfx::Path::oval(cap).addClip();
    gfx::Gradient({{rgb(0x746D60), 0}, {rgb(0x565044), 0.55}, {rgb(0x37322A), 1}})
        .drawInRect(cap, gfx::Point{0, 0});
    gfx::restoreGraphicsState();
    gfx::Path chamfer = gfx::Path::oval(gfx::insetRect(cap, 1.5, 1.5));
    chamfer.setLineWidth(3);
    rgb(0xB3A88F, 0.55).setStroke();
    chamfer.stroke();
}

void drawPlateMetal() {
    gfx::saveGraphicsState();
    gfx::Shadow{rgb(0x000000, 0.8), 8, {2, -5}}.set();
    rgb(0x8E7A5C).setFill();
    gfx::Path::roundedRect(plate, 10, 10).fill();
    gfx::restoreGraphicsState();
    gfx::saveGraphicsState();
    gfx::Path::roundedRect(plate, 10, 10).addClip();
    gfx::Gradient({{rgb(0xC2AC86), 0}, {rgb(0x9A8462), 0.5}, {rgb(0x6E5C42), 1}})
        .drawInRect(plate, 90);
    gfx::restoreGraphicsState();
}

void drawParts() {
    rgb(0x2C2820).setFill();
    gfx::Path::roundedRect({0, 0, frame.width, frame.height}, 0, 0).fill();
    drawScrew();
    drawWell();
    drawPlateMetal();
    drawMeter();
}

// Per-pixel finish: turned rings on the cap and the screw, brushing on the plate, grain on the
// paper of the meter and grit on the painted front.
void surfaceTexture(gfx::Bitmap& bitmap) {
    const gfx::Rect window = orvane::finish::meterWindow;
    bitmap.forEachPixel([&](int px, int py, gfx::Bitmap::Rgba& p) {
        const double x = px / orvane::finish::hardwarePixelsPerUnit,
                     y = py / orvane::finish::hardwarePixelsPerUnit;
        const double grit = hash(px, py, 21) - 0.5;
        if (const double r = distance(capCentre, x, y); r < capRadius - 3) {
            const double rings = noise(r * 2.2, 0.5, 22) - 0.5;
            const double fine = noise(r * 9, std::atan2(y - capCentre.y, x - capCentre.x) * 3, 23);
            shade(p, 1 + 0.30 * rings + 0.12 * (fine - 0.5) + 0.05 * grit);
        } else if (const double s = distance(screwCentre, x, y); s < screwRadius) {
            shade(p, 1 + 0.10 * (noise(s * 5, 0.5, 24) - 0.5) + 0.04 * grit);
        } else if (inside(plate, x, y)) {
            const double streaks = noise(x / 40, y * 2.5, 25) - 0.5;
            const double hairlines = hash(0, py, 26) - 0.5;
            shade(p, 1 + 0.14 * streaks + 0.10 * hairlines + 0.04 * grit);
        } else if (inside(window, x, y)) {
            shade(p, 1 + 0.025 * grit + 0.02 * (fractal(x / 30, y / 30, 3, 27) - 0.5));
        } else {
            const double mottle = fractal(x / 70, y / 70, 3, 28) - 0.5;
            shade(p, 1 + 0.14 * grit + 0.12 * mottle);
        }
    });
}

} // namespace

void drawHardware(gfx::Bitmap& bitmap) {
    bitmap.draw(drawParts);
    surfaceTexture(bitmap);
    bitmap.forEachPixel([](int px, int py, gfx::Bitmap::Rgba& p) {
        const double x = (px + 0.5) / orvane::finish::hardwarePixelsPerUnit,
                     y = (py + 0.5) / orvane::finish::hardwarePixelsPerUnit;
        for (const gfx::Rect& part : orvane::finish::hardwareParts) {
            if (inside(orvane::finish::withMargin(part), x, y)) {
                return;
            }
        }
        p = {};
    });
}

} // namespace artwork
