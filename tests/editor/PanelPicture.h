#pragma once

#include "editor/Finish.h"
#include "editor/Layout.h"
#include "editor/StaticPanel.h"
#include "support/Pixels.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace orvane::editor {

// A variant's static panel drawn at 2x, read in panel points.
class PanelPicture {
public:
    static constexpr double scale = 2;

    explicit PanelPicture(const Variant& variant) : bitmap_(panelSize, scale) {
        bitmap_.draw([&] { drawStaticPanel(variant); });
    }

    gfx::Bitmap::Rgba at(double x, double y) const {
        return bitmap_.pixel(static_cast<int>(std::floor(x * scale)),
                             static_cast<int>(std::floor(y * scale)));
    }

    // Whether any pixel in the rectangle (points) is brighter than `level`.
    bool inked(gfx::Rect r, double level) const {
        for (double y = r.y; y < r.maxY(); y += 1 / scale) {
            for (double x = r.x; x < r.maxX(); x += 1 / scale) {
                if (gfx::luma(at(x, y)) > level) {
                    return true;
                }
            }
        }
        return false;
    }

    // The angles (degrees, clockwise from up) at the middle of each bright run met going round
    // a circle about a knob's centre.
    std::vector<double> brightRuns(double cx, double radius, double level) const {
        std::vector<double> centres;
        double start = 0;
        bool inside = false;
        for (double a = -175; a <= 175; a += 0.1) {
            const double t = a * std::numbers::pi / 180;
            const bool bright = gfx::luma(at(cx + radius * std::sin(t),
                                             knobCentreY - radius * std::cos(t))) > level;
            if (bright && !inside) {
                start = a;
            } else if (!bright && inside) {
                centres.push_back((start + a - 0.1) / 2);
            }
            inside = bright;
        }
        return centres;
    }

private:
    gfx::Bitmap bitmap_;
};

} // namespace orvane::editor
