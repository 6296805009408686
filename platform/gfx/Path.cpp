#include "platform/gfx/Path.h"

#include "platform/gfx/Internal.h"

#include <algorithm>
#include <cairo.h>

namespace gfx {

namespace {
// Control-point distance, as a fraction of the radius, of a cubic quarter circle.
constexpr double kappa = 0.5522847498307936;
void ink(const Path& path, detail::Ink ink) {
    Context* c = currentContext();
    if (!c || path.empty()) {
        return;
    }
    const Color colour = ink == detail::Ink::fill ? c->state().fill : c->state().stroke;
    detail::castShadow(*c, colour.alpha, ink, [&path](cairo_t* cr) { path.apply(cr); });
    path.apply(c->cairo());
    detail::setSource(c->cairo(), colour);
    if (ink == detail::Ink::fill) {
        cairo_fill(c->cairo());
    } else {
        cairo_stroke(c->cairo());
    }
}

} // namespace

Path Path::oval(Rect r) {
    return roundedRect(r, r.width / 2, r.height / 2);
}

Path Path::roundedRect(Rect r, double xRadius, double yRadius) {
    Path p;
    const double rx = std::clamp(xRadius, 0.0, r.width / 2);
    const double ry = std::clamp(yRadius, 0.0, r.height / 2);
    const double cx = rx * kappa;
    const double cy = ry * kappa;
    const double left = r.x, top = r.y, right = r.maxX(), bottom = r.maxY();
    p.moveTo({left + rx, top});
    p.lineTo({right - rx, top});
    p.curveTo({right, top + ry}, {right - rx + cx, top}, {right, top + ry - cy});
    p.lineTo({right, bottom - ry});
    p.curveTo({right - rx, bottom}, {right, bottom - ry + cy}, {right - rx + cx, bottom});
    p.lineTo({left + rx, bottom});
    p.curveTo({left, bottom - ry}, {left + rx - cx, bottom}, {left, bottom - ry + cy});
    p.lineTo({left, top + ry});
    p.curveTo({left + rx, top}, {left, top + ry - cy}, {left + rx - cx, top});
    p.close();
    return p;
}

void Path::moveTo(Point p) {
    elements_.push_back({Kind::move, {p}});
}

void Path::lineTo(Point p) {
    elements_.push_back({Kind::line, {p}});
}

void Path::curveTo(Point end, Point control1, Point control2) {
    elements_.push_back({Kind::curve, {control1, control2, end}});
}

void Path::close() {
    elements_.push_back({Kind::close, {}});
}

void Path::append(const Path& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

Rect Path::bounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Element& e : elements_) {
        const int count = e.kind == Kind::curve ? 3 : e.kind == Kind::close ? 0 : 1;
        for (int i = 0; i < count; ++i) {
            const Point& p = e.points[i];
            x0 = any ? std::min(x0, p.x) : p.x;
            y0 = any ? std::min(y0, p.y) : p.y;
            x1 = any ? std::max(x1, p.x) : p.x;
            y1 = any ? std::max(y1, p.y) : p.y;
            any = true;
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Path::apply(cairo_t* cr) const {
    cairo_new_path(cr);
    for (const Element& e : elements_) {
        switch (e.kind) {
        case Kind::move:
            cairo_move_to(cr, e.points[0].x, e.points[0].y);
            break;
        case Kind::line:
            cairo_line_to(cr, e.points[0].x, e.points[0].y);
            break;
        case Kind::curve:
            cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y,
                           e.points[2].x, e.points[2].y);
            break;
        case Kind::close:
            cairo_close_path(cr);
            break;
        }
    }
    cairo_set_fill_rule(cr, windingRule_ == WindingRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                 : CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(cr, lineWidth_);
    cairo_set_line_cap(cr, lineCap_ == LineCap::round    ? CAIRO_LINE_CAP_ROUND
                           : lineCap_ == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                         : CAIRO_LINE_CAP_BUTT);
}

void Path::fill() const {
    ink(*this, detail::Ink::fill);
}

void Path::stroke() const {
    ink(*this, detail::Ink::stroke);
}

void Path::addClip() const {
    if (Context* c = currentContext()) {
        apply(c->cairo());
        cairo_clip(c->cairo());
    }
}

} // namespace gfx
