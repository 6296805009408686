#include "PlotPicture.h"

#include "platform/gfx/Path.h"
#include "platform/gfx/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvane::host {

namespace {

using gfx::Point;
using gfx::Rect;

// The panel's body, face, engraving and lamp colours.
constexpr gfx::Color body = gfx::Color::srgb(0x21 / 255.0, 0x1D / 255.0, 0x16 / 255.0);
constexpr gfx::Color face = gfx::Color::srgb(0x49 / 255.0, 0x4C / 255.0, 0x3A / 255.0);
constexpr gfx::Color ink = gfx::Color::srgb(0xDA / 255.0, 0xC6 / 255.0, 0xA0 / 255.0);
constexpr gfx::Color grid = gfx::Color::srgb(0xDA / 255.0, 0xC6 / 255.0, 0xA0 / 255.0, 0.18);
constexpr gfx::Color trace = gfx::Color::srgb(0xFF / 255.0, 0xB5 / 255.0, 0x3F / 255.0);

// A chart: where it is drawn and the ranges its axes span.
struct Chart {
    Rect frame;
    double xMin, xMax, yMin, yMax;
    bool logX;

    double x(double v) const {
        const double t =
            logX ? std::log(v / xMin) / std::log(xMax / xMin) : (v - xMin) / (xMax - xMin);
        return frame.x + t * frame.width;
    }
    double y(double v) const {
        const double t = (std::clamp(v, yMin, yMax) - yMin) / (yMax - yMin);
        return frame.maxY() - t * frame.height;
    }
};

void text(const std::string& s, Point at, double size, bool centred) {
    const gfx::TextAttributes a{gfx::Font::system(size, gfx::FontWeight::semibold), ink, 0.2};
    const double left = centred ? at.x - gfx::measureText(s, a).width / 2 : at.x;
    gfx::drawText(s, {left, at.y}, a);
}

void line(Point a, Point b, const gfx::Color& colour, double width) {
    gfx::Path p;
    p.moveTo(a);
    p.lineTo(b);
    p.setLineWidth(width);
    colour.setStroke();
    p.stroke();
}

std::string decibelLabel(double v) {
    char s[16];
    std::snprintf(s, sizeof s, "%+.0f", v);
    return v == 0 ? "0" : s;
}

void drawAxes(const Chart& c, const std::vector<std::pair<double, std::string>>& xTicks,
              double yStep, const std::string& xName, const std::string& yName) {
    face.setFill();
    gfx::Path::roundedRect(c.frame, 4, 4).fill();
    for (const auto& [v, label] : xTicks) {
        line({c.x(v), c.frame.y}, {c.x(v), c.frame.maxY()}, grid, 1);
        text(label, {c.x(v), c.frame.maxY() + 6}, 10, true);
    }
    for (double v = c.yMin; v <= c.yMax + 1e-9; v += yStep) {
        line({c.frame.x, c.y(v)}, {c.frame.maxX(), c.y(v)}, grid, v == 0 ? 1.6 : 1);
        text(decibelLabel(v), {c.frame.x - 30, c.y(v) - 7}, 10, false);
    }
    text(xName, {c.frame.centre().x, c.frame.maxY() + 24}, 11, true);
    text(yName, {c.frame.x - 30, c.frame.y - 22}, 11, false);
}

void drawTrace(const Chart& c, const std::vector<CurvePoint>& points) {
    gfx::Path p;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point at{c.x(points[i].x), c.y(points[i].y)};
        i == 0 ? p.moveTo(at) : p.lineTo(at);
    }
    p.setLineWidth(2.2);
    p.setLineCapStyle(gfx::LineCap::round);
    trace.setStroke();
    p.stroke();
}

} // namespace

void drawPlot(const std::string& title, const std::vector<CurvePoint>& response,
              const std::vector<CurvePoint>& levels) {
    body.setFill();
    gfx::Path::roundedRect({0, 0, plotSize.width, plotSize.height}, 14, 14).fill();
    text(title, {40, 18}, 15, false);

    const Chart frequency{{80, 80, 560, 290}, 20, 20000, -18, 12, true};
    drawAxes(frequency,
             {{20, "20"},
              {50, "50"},
              {100, "100"},
              {200, "200"},
              {500, "500"},
              {1000, "1k"},
              {2000, "2k"},
              {5000, "5k"},
              {10000, "10k"},
              {20000, "20k"}},
             3, "frequency, Hz (at -40 dBFS)", "gain, dB");
    drawTrace(frequency, response);

    const Chart level{{740, 80, 320, 290}, -48, 12, -48, 12, false};
    std::vector<std::pair<double, std::string>> ticks;
    for (double v = -48; v <= 12; v += 12) {
        ticks.emplace_back(v, decibelLabel(v));
    }
    drawAxes(level, ticks, 12, "input, dBFS (1 kHz sine)", "output, dBFS");
    line({level.x(-48), level.y(-48)}, {level.x(12), level.y(12)}, grid, 1.2);
    drawTrace(level, levels);
}

} // namespace orvane::host
