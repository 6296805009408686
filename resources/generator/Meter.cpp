#include "Artwork.h"

#include "editor/Meter.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Shadow.h"
#include "platform/gfx/Text.h"

#include <cmath>
#include <string>

namespace artwork {

namespace {

using orvane::meterScale;
using orvane::meterSource;

constexpr gfx::Rect window = orvane::finish::meterWindow;
constexpr double windowRadius = 35;
constexpr gfx::Point pivot = orvane::finish::needlePivot;
constexpr gfx::Rect pivotCover = orvane::finish::pivotCover;
constexpr unsigned ink = orvane::meterInk;
constexpr unsigned red = orvane::meterRed;
// The scale line runs this far inside the needle's stop points, toward the pivot, and the marks
// stand up from it through those points, so the needle's tip crosses a mark as on a meter face
// rather than stopping short at the line.
constexpr double scaleInset = 14;
constexpr double markBeyond = 4; // how far a mark reaches past its stop point

gfx::Point point(std::size_t i) {
    return {meterScale[i].x, meterScale[i].y};
}

// The unit vector from the pivot through a point: the way ticks and numerals point.
gfx::Point ray(gfx::Point p) {
    const double length = std::hypot(p.x - pivot.x, p.y - pivot.y);
    return {(p.x - pivot.x) / length, (p.y - pivot.y) / length};
}

gfx::Point along(gfx::Point p, gfx::Point direction, double distance) {
    return {p.x + direction.x * distance, p.y + direction.y * distance};
}

// Mark i's stop point moved `distance` outward along its ray (inward when negative).
gfx::Point outward(std::size_t i, double distance) {
    return along(point(i), ray(point(i)), distance);
}

// A smooth curve from mark first to mark last, `distance` outward of their stop points
// (Catmull-Rom as cubic segments).
gfx::Path scaleCurve(std::size_t first, std::size_t last, double distance) {
    const auto at = [distance](std::size_t i) {
        return outward(i, distance);
    };
    gfx::Path path;
    path.moveTo(at(first));
    for (std::size_t i = first; i < last; ++i) {
        const gfx::Point p0 = at(i == 0 ? 0 : i - 1), p1 = at(i), p2 = at(i + 1);
        const gfx::Point p3 = at(std::min(i + 2, meterScale.size() - 1));
        path.curveTo(p2, {p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6},
                     {p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6});
    }
    return path;
}

void line(gfx::Point a, gfx::Point b, double width, gfx::Color colour) {
    gfx::Path path;
    path.moveTo(a);
    path.lineTo(b);
    path.setLineWidth(width);
    colour.setStroke();
    path.stroke();
}

void centredText(const std::string& text, gfx::Point centre, double size, unsigned colour) {
    const gfx::TextAttributes attributes{
        gfx::Font::named("AvenirNext-DemiBold", size)
            .value_or(gfx::Font::system(size, gfx::FontWeight::semibold)),
        rgb(colour), 0};
    const gfx::Size extent = gfx::measureText(text, attributes);
    gfx::drawText(text, {centre.x - extent.width / 2, centre.y - extent.height / 2}, attributes);
}

void drawBezel() {
    const gfx::Path outer = gfx::Path::roundedRect(meterSource, 17, 17);
    gfx::saveGraphicsState();
    outer.addClip();
    gfx::Gradient(rgb(0x6A604E), rgb(0x0B0A08)).drawInRect(meterSource, 90);
    gfx::Path lip = gfx::Path::roundedRect(gfx::insetRect(window, -9, -9), 42, 42);
    lip.setLineWidth(6);
    rgb(0x050403, 0.8).setStroke();
    lip.stroke();
    gfx::restoreGraphicsState();
    gfx::Path edge = gfx::Path::roundedRect(gfx::insetRect(meterSource, 1.5, 1.5), 16, 16);
    edge.setLineWidth(2.5);
    rgb(0xA89878, 0.35).setStroke();
    edge.stroke();
}

void drawPaper() {
    gfx::Gradient({{rgb(orvane::meterPaper[0]), 0},
                   {rgb(orvane::meterPaper[1]), 0.55},
                   {rgb(orvane::meterPaper[2]), 1}})
        .drawInRect(window, gfx::Point{0, 0.35});
}

void drawScale() {
    gfx::Path black = scaleCurve(0, 7, -scaleInset);
    black.setLineWidth(3);
    black.setLineCapStyle(gfx::LineCap::round);
    rgb(ink).setStroke();
    black.stroke();
    // The red zone: the scale above 0 with a broad band outside it.
    gfx::Path hot = scaleCurve(7, meterScale.size() - 1, -scaleInset);
    hot.setLineWidth(3);
    hot.setLineCapStyle(gfx::LineCap::round);
    rgb(red).setStroke();
    hot.stroke();
    for (std::size_t i = 7; i + 1 < meterScale.size(); ++i) {
        gfx::Path band;
        band.moveTo(outward(i, -scaleInset));
        band.lineTo(outward(i, -scaleInset + 9));
        band.lineTo(outward(i + 1, -scaleInset + 9));
        band.lineTo(outward(i + 1, -scaleInset));
        band.close();
        rgb(red).setFill();
        band.fill();
    }
    const char* numerals[] = {"", "20", "10", "7", "5", "3", "1", "0", "1", "2", "3"};
    for (std::size_t i = 0; i < meterScale.size(); ++i) {
        // The end stop's mark is the short, thin one that closes the scale.
        const bool major = i != 0;
        line(outward(i, -scaleInset - 3), outward(i, major ? markBeyond : 1), major ? 3.2 : 2.4,
             rgb(i >= 7 ? red : ink));
        centredText(numerals[i], outward(i, markBeyond + 20), 25, i >= 7 ? red : ink);
    }
    centredText("\u2212", outward(0, 18), 34, ink);
    centredText("+", {1642, 520}, 32, red);
    centredText("VU", {pivot.x, 505}, 62, ink);
}

// A dome standing on the bottom edge of the window.
void drawPivotCover() {
    const gfx::Path dome =
        gfx::Path::oval({pivotCover.x, pivotCover.y, pivotCover.width, 2 * pivotCover.height});
    gfx::saveGraphicsState();
    gfx::Path::roundedRect(window, windowRadius, windowRadius).addClip();
    gfx::Shadow{rgb(0x000000, 0.6), 8, {0, -3}}.set();
    rgb(0x14110D).setFill();
    dome.fill();
    dome.addClip();
    gfx::Gradient({{rgb(0x6C6456), 0}, {rgb(0x2A2520), 0.5}, {rgb(0x0D0B09), 1}})
        .drawInRect({pivotCover.x, pivotCover.y, pivotCover.width, 2 * pivotCover.height},
                    gfx::Point{-0.3, -0.6});
    gfx::restoreGraphicsState();
}

// The glass: the bezel's shadow along the top of the window and a faint diagonal reflection.
void drawGlass() {
    gfx::saveGraphicsState();
    const gfx::Path opening = gfx::Path::roundedRect(window, windowRadius, windowRadius);
    opening.addClip();
    gfx::Shadow{rgb(0x000000, 0.75), 16, {0, -9}}.set();
    gfx::Path surround = gfx::Path::roundedRect(gfx::insetRect(window, -60, -60), 0, 0);
    surround.append(opening);
    surround.setWindingRule(gfx::WindingRule::evenOdd);
    rgb(0x000000).setFill();
    surround.fill();
    gfx::restoreGraphicsState();
    gfx::saveGraphicsState();
    opening.addClip();
    gfx::Gradient({{rgb(0xFFFFFF, 0.16), 0}, {rgb(0xFFFFFF, 0.05), 0.38}, {rgb(0xFFFFFF, 0), 0.4}})
        .drawFromTo({window.x, window.y}, {window.x + 260, window.maxY()}, 0);
    gfx::restoreGraphicsState();
}

} // namespace

void drawMeter() {
    drawBezel();
    gfx::saveGraphicsState();
    gfx::Path::roundedRect(window, windowRadius, windowRadius).addClip();
    drawPaper();
    drawScale();
    gfx::restoreGraphicsState();
    drawPivotCover();
    drawGlass();
}

} // namespace artwork
