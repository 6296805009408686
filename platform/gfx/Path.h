#pragma once

#include "platform/gfx/Geometry.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace gfx {

enum class WindingRule { nonZero = 0, evenOdd = 1 };
enum class LineCap { butt = 0, round = 1, square = 2 };

// A shape made of straight and cubic segments. It carries its own winding rule, line width and
// cap style, and draws into the current context.
class Path {
public:
    static Path oval(Rect r);
    // Corner radii larger than half the rectangle are reduced to fit.
    static Path roundedRect(Rect r, double xRadius, double yRadius);

    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point end, Point control1, Point control2);
    void close();
    void append(const Path& other);

    void setWindingRule(WindingRule rule) { windingRule_ = rule; }
    WindingRule windingRule() const { return windingRule_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    double lineWidth() const { return lineWidth_; }
    void setLineCapStyle(LineCap cap) { lineCap_ = cap; }
    LineCap lineCapStyle() const { return lineCap_; }

    bool empty() const { return elements_.empty(); }
    // The smallest rectangle holding every point, control points included; empty for no points.
    Rect bounds() const;

    // Fill with the current fill colour, stroke with the current stroke colour, both casting
    // the current shadow; or intersect the current clip with the inside of the path.
    void fill() const;
    void stroke() const;
    void addClip() const;

    // Puts the path and its fill and stroke settings into a cairo context.
    void apply(cairo_t* cairo) const;

private:
    enum class Kind { move, line, curve, close };
    struct Element {
        Kind kind;
        Point points[3];
    };
    std::vector<Element> elements_;
    WindingRule windingRule_ = WindingRule::nonZero;
    double lineWidth_ = 1;
    LineCap lineCap_ = LineCap::butt;
};

} // namespace gfx
