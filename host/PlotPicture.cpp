/*
 * Paints the plot into the current graphics context: a rounded body, the title with the settings,
 * and then three charts. These show the response against log frequency, output level against
 * input, and gain reduction against input. Each chart maps values through Chart, draws its face,
 * grid and labels with drawAxes, and strokes its curves with drawTrace. The gain ranges adapt to
 * the data within fixed limits.
 */
#include "PlotPicture.h"

#include "numbers/NumberText.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Text.h"

#include <algorithm>
#include <cmath>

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
constexpr gfx::Color reductionTrace = gfx::Color::srgb(0xE8 / 255.0, 0x5A / 255.0, 0x3C / 255.0);

constexpr double margin = 40;
// The settings get at most two lines under the title.
constexpr std::size_t settingsLines = 2;

// A chart: where it is drawn and the ranges its axes span; y may run downward.
struct Chart {
    Rect frame;
    double xMin, xMax, yBottom, yTop;
    bool logX;

    // On a log axis, xMin maps to the left edge and xMax to the right. With 20 to 20000, 632 Hz
    // (the geometric mean) lands halfway. Unlike y, x is not clamped.
    double x(double v) const {
        const double t =
            logX ? std::log(v / xMin) / std::log(xMax / xMin) : (v - xMin) / (xMax - xMin);
        return frame.x + t * frame.width;
    }
    // Clamped, so a value outside the range is drawn on the frame's top or bottom edge.
    double y(double v) const {
        const double t = (v - yBottom) / (yTop - yBottom);
        return frame.maxY() - std::clamp(t, 0.0, 1.0) * frame.height;
    }
};

gfx::TextAttributes textOf(double size) {
    return {gfx::Font::system(size, gfx::FontWeight::semibold), ink, 0.2};
}

// Centred text is shifted left by half its measured width.
void text(const std::string& s, Point at, double size, bool centred) {
    const gfx::TextAttributes a = textOf(size);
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

// Zero prints as a bare "0"; other values print with no decimals.
std::string decibelLabel(double v) {
    return v == 0 ? "0" : numbertext::fixed(v, 0, true);
}

// The text cut at a character boundary, with an ellipsis, so that it fits the width.
std::string shortened(std::string s, double width, const gfx::TextAttributes& a) {
    // Each pass removes one UTF-8 character until the text plus an ellipsis fits. If nothing fits,
    // only the ellipsis is returned.
    while (!s.empty() && gfx::measureText(s + "\u2026", a).width > width) {
        // Pops the last byte and any continuation bytes (10xxxxxx) before it. A multibyte lead
        // byte (11xxxxxx) left at the end is popped next. For "aé" (61 C3 A9) this leaves "a".
        do {
            s.pop_back();
        } while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80);
        if (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0xC0) {
            s.pop_back();
        }
    }
    return s + "\u2026";
}

// The settings set out on lines no wider than `width`, breaking between settings; what does not
// fit on the last line is cut short.
std::vector<std::string> settingLines(const std::vector<std::string>& settings, double width,
                                      const gfx::TextAttributes& a) {
    std::vector<std::string> lines;
    for (const std::string& s : settings) {
        // A setting joins the current line, after three spaces, while it fits. A new line starts
        // only while fewer than two exist, and after that everything is appended to the last line,
        // which the loop below cuts short.
        if (!lines.empty() && gfx::measureText(lines.back() + "   " + s, a).width <= width) {
            lines.back() += "   " + s;
        } else if (lines.size() < settingsLines) {
            lines.push_back(s);
        } else {
            lines.back() += "   " + s;
        }
    }
    // This also shortens a first line holding a single setting that is wider than the space alone.
    for (std::string& l : lines) {
        if (gfx::measureText(l, a).width > width) {
            l = shortened(l, width, a);
        }
    }
    return lines;
}

void drawTitle(const PlotData& data) {
    text(data.name, {margin, 16}, 16, false);
    const gfx::TextAttributes a = textOf(12);
    // The settings lines start at y 42, 17 points apart.
    double y = 42;
    for (const std::string& l : settingLines(data.settings, plotSize.width - 2 * margin, a)) {
        gfx::drawText(l, {margin, y}, a);
        y += 17;
    }
}

void drawAxes(const Chart& c, const std::vector<std::pair<double, std::string>>& xTicks,
              const std::vector<double>& yTicks, const std::string& xName,
              const std::string& yName) {
    face.setFill();
    gfx::Path::roundedRect(c.frame, 4, 4).fill();
    // Each tick gets a full-height gridline and a centred label 6 points below the chart.
    for (const auto& [v, label] : xTicks) {
        line({c.x(v), c.frame.y}, {c.x(v), c.frame.maxY()}, grid, 1);
        text(label, {c.x(v), c.frame.maxY() + 6}, 10, true);
    }
    for (const double v : yTicks) {
        // The 0 dB line is drawn heavier, at 1.6.
        line({c.frame.x, c.y(v)}, {c.frame.maxX(), c.y(v)}, grid, v == 0 ? 1.6 : 1);
        text(decibelLabel(v), {c.frame.x - 30, c.y(v) - 7}, 10, false);
    }
    text(xName, {c.frame.centre().x, c.frame.maxY() + 24}, 11, true);
    text(yName, {c.frame.x - 30, c.frame.y - 22}, 11, false);
}

std::vector<double> steps(double from, double to, double step) {
    std::vector<double> v;
    // The 1e-9 slack keeps rounding in the repeated addition from dropping the end: steps(-18, 12,
    // 3) gives 11 values ending at 12.
    for (double at = from; at <= to + 1e-9; at += step) {
        v.push_back(at);
    }
    return v;
}

void drawTrace(const Chart& c, const std::vector<CurvePoint>& points, const gfx::Color& colour) {
    gfx::Path p;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point at{c.x(points[i].x), c.y(points[i].y)};
        i == 0 ? p.moveTo(at) : p.lineTo(at);
    }
    p.setLineWidth(2.2);
    p.setLineCapStyle(gfx::LineCap::round);
    colour.setStroke();
    p.stroke();
}

// The gain range: −18 … +12 dB, widened in 6 dB steps to hold the whole response.
std::pair<double, double> responseRange(const std::vector<CurvePoint>& response) {
    // A response dipping to -20.5 dB gives floor(-3.42) × 6 = -24 as the low end. The range never
    // narrows below -18..12 and is capped to -60..36.
    double low = -18, high = 12;
    for (const CurvePoint& p : response) {
        low = std::min(low, std::floor(p.y / 6) * 6);
        high = std::max(high, std::ceil(p.y / 6) * 6);
    }
    return {std::max(low, -60.0), std::min(high, 36.0)};
}

// A dashed line up the chart at the frequency, named at its top.
void drawMark(const Chart& c, const FrequencyMark& mark) {
    // Marks outside 20 Hz to 20 kHz, or NaN, are skipped.
    if (!(mark.hz >= c.xMin && mark.hz <= c.xMax)) {
        return;
    }
    const double x = c.x(mark.hz);
    // Dashes are 4 long every 8, starting 18 below the top to leave room for the label; the last
    // one is cut at the bottom edge.
    for (double y = c.frame.y + 18; y < c.frame.maxY(); y += 8) {
        line({x, y}, {x, std::min(y + 4, c.frame.maxY())}, ink, 0.8);
    }
    // Below 1000 the value shows whole hertz; above that it shows kHz to two decimals.
    const std::string value = mark.hz < 1000 ? numbertext::fixed(mark.hz, 0) + " Hz"
                                             : numbertext::fixed(mark.hz / 1000, 2) + " kHz";
    text(mark.name + " " + value, {x, c.frame.y + 4}, 9, true);
}

void drawResponse(const std::vector<CurvePoint>& response,
                  const std::vector<FrequencyMark>& marks) {
    const auto [low, high] = responseRange(response);
    const Chart c{responseFrame, 20, 20000, low, high, true};
    // Gridlines are 6 dB apart when the range spans more than 36 dB, otherwise 3. The default
    // -18..12 spans 30, so it gets 3 dB steps.
    drawAxes(c,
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
             steps(low, high, (high - low) > 36 ? 6 : 3), "frequency, Hz (at -40 dBFS)",
             "gain, dB");
    for (const FrequencyMark& m : marks) {
        drawMark(c, m);
    }
    drawTrace(c, response, trace);
}

std::vector<std::pair<double, std::string>> inputTicks() {
    std::vector<std::pair<double, std::string>> ticks;
    for (const double v : steps(lowestInput, highestInput, 12)) {
        ticks.emplace_back(v, decibelLabel(v));
    }
    return ticks;
}

void drawLevels(const LevelCurve& levels) {
    // Both axes span the same -48..+12, so the unity line runs from corner to corner.
    const Chart c{levelFrame, lowestInput, highestInput, lowestInput, highestInput, false};
    drawAxes(c, inputTicks(), steps(lowestInput, highestInput, 12), "input, dBFS (1 kHz sine)",
             "output, dBFS");
    // Unity gain, for reference.
    line({c.x(lowestInput), c.y(lowestInput)}, {c.x(highestInput), c.y(highestInput)}, grid, 1.2);
    drawTrace(c, levels.output, trace);
}

// Reduction as a gain change: 0 at the top, falling as a meter's needle falls back.
void drawReduction(const std::vector<CurvePoint>& reduction) {
    // The depth is at least 12 dB and rounded up to a multiple of 6, then capped at 48: a largest
    // reduction of 14 dB gives an 18 dB axis. Ticks are 12 dB apart once the depth passes 24.
    double deepest = 12;
    std::vector<CurvePoint> fall;
    for (const CurvePoint& p : reduction) {
        deepest = std::max(deepest, std::ceil(p.y / 6) * 6);
        // Negated so that more reduction plots lower, below the 0 at the top.
        fall.push_back({p.x, -p.y});
    }
    deepest = std::min(deepest, 48.0);
    const Chart c{reductionFrame, lowestInput, highestInput, -deepest, 0, false};
    drawAxes(c, inputTicks(), steps(-deepest, 0, deepest > 24 ? 12 : 6), "input, dBFS",
             "gain reduction, dB");
    // The axes are drawn anyway, so the layout is the same when the plug-in reports no reduction.
    if (fall.empty()) {
        text("not reported", {c.frame.centre().x, c.frame.centre().y - 7}, 11, true);
        return;
    }
    drawTrace(c, fall, reductionTrace);
}

} // namespace

void drawPlot(const PlotData& data) {
    // The body is filled first, since every chart and label is painted over it.
    body.setFill();
    gfx::Path::roundedRect({0, 0, plotSize.width, plotSize.height}, 14, 14).fill();
    drawTitle(data);
    drawResponse(data.response, data.marks);
    drawLevels(data.levels);
    drawReduction(data.levels.reduction);
}

} // namespace orvane::host
