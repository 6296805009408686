/*
 * Paints linear and radial gradients onto the current context, each inside a cairo save/restore so
 * that the clip and source set here do not outlast the call. Each draw builds a cairo pattern from
 * the stops, pads it, paints the clip with it and releases it. drawFromTo limits the paint with
 * its own clip band unless both ends extend. The drawInRect variants clip to the rectangle through
 * clippedTo, which leaves the state saved for them to restore.
 */
#include "platform/gfx/Gradient.h"

#include "platform/gfx/Context.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <numbers>

namespace gfx {

namespace {

// Stops are passed in vector order with their locations unchanged.
void addStops(cairo_pattern_t* pattern, const std::vector<Gradient::Stop>& stops) {
    for (const Gradient::Stop& s : stops) {
        cairo_pattern_add_color_stop_rgba(pattern, s.location, s.color.red, s.color.green,
                                          s.color.blue, s.color.alpha);
    }
}

// The current context clipped to the rectangle, in a saved state; null when there is nothing to
// draw.
cairo_t* clippedTo(Rect r) {
    Context* c = currentContext();
    // Returns before saving, so a null result must not be followed by a restore.
    if (!c || r.empty()) {
        return nullptr;
    }
    cairo_t* cr = c->cairo();
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    return cr;
}

void paint(cairo_t* cr, cairo_pattern_t* pattern) {
    // Pad continues the end colours past both ends; drawFromTo's band clip is what stops them when
    // they are not wanted.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    // cairo_set_source took its own reference, so the pattern can be released here.
    cairo_pattern_destroy(pattern);
}

} // namespace

Gradient::Gradient(Color start, Color end) : stops_{{start, 0}, {end, 1}} {}

Gradient::Gradient(std::vector<Stop> stops) : stops_(std::move(stops)) {}

void Gradient::drawFromTo(Point start, Point end, unsigned options) const {
    Context* c = currentContext();
    const double length = std::hypot(end.x - start.x, end.y - start.y);
    // Coincident points give no direction; the negated test also rejects NaN.
    if (!c || !(length > 0)) {
        return;
    }
    cairo_t* cr = c->cairo();
    cairo_save(cr);
    // With both ends extending, the padded pattern may cover the whole clip, so no band is needed.
    if ((options & (drawsBeforeStart | drawsAfterEnd)) != (drawsBeforeStart | drawsAfterEnd)) {
        // Clip to the band the gradient covers, opened on the sides that extend.
        // Far enough to pass every corner of the clip; not huge, which cairo rasterises badly.
        double x0, y0, x1, y1;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        // Longer than the distance from start to any clip corner, plus length so it also passes
        // them from the end: for a clip 0…100 square and start (10, 10) it is about 127.3 + length
        // + 1.
        const double far = std::hypot(std::max(std::abs(x0 - start.x), std::abs(x1 - start.x)),
                                      std::max(std::abs(y0 - start.y), std::abs(y1 - start.y))) +
                           length + 1;
        const double ux = (end.x - start.x) / length, uy = (end.y - start.y) / length;
        const double t0 = options & drawsBeforeStart ? -far : 0;
        const double t1 = options & drawsAfterEnd ? length + far : length;
        // The normal to the direction, scaled to far: the band's half width.
        const double nx = -uy * far, ny = ux * far;
        cairo_new_path(cr);
        // Corners run from t0 to t1 along the line, offset by ±far sideways: start (0, 0) and end
        // (10, 0) with no options give a band over x 0…10 and y −far…far.
        cairo_move_to(cr, start.x + ux * t0 + nx, start.y + uy * t0 + ny);
        cairo_line_to(cr, start.x + ux * t1 + nx, start.y + uy * t1 + ny);
        cairo_line_to(cr, start.x + ux * t1 - nx, start.y + uy * t1 - ny);
        cairo_line_to(cr, start.x + ux * t0 - nx, start.y + uy * t0 - ny);
        cairo_close_path(cr);
        cairo_clip(cr);
    }
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    addStops(pattern, stops_);
    paint(cr, pattern);
    cairo_restore(cr);
}

void Gradient::drawInRect(Rect r, double angleDegrees) const {
    cairo_t* cr = clippedTo(r);
    if (!cr) {
        return;
    }
    const double a = angleDegrees * std::numbers::pi / 180;
    const double ux = std::cos(a), uy = std::sin(a);
    // The half diagonal projected on the direction, so the ends reach the farthest corners: a 100
    // × 50 rectangle gives 50 at 0° and 25 at 90°.
    const double half = std::abs(r.width / 2 * ux) + std::abs(r.height / 2 * uy);
    const Point mid = r.centre();
    cairo_pattern_t* pattern = cairo_pattern_create_linear(mid.x - ux * half, mid.y - uy * half,
                                                           mid.x + ux * half, mid.y + uy * half);
    addStops(pattern, stops_);
    paint(cr, pattern);
    cairo_restore(cr);
}

void Gradient::drawInRect(Rect r, Point relativeCentre) const {
    cairo_t* cr = clippedTo(r);
    if (!cr) {
        return;
    }
    // In a space where the rectangle is the square −1 … 1 the end circle is the unit circle.
    const Point mid = r.centre();
    // clippedTo rejected empty rectangles, so this scale is never zero.
    cairo_translate(cr, mid.x, mid.y);
    cairo_scale(cr, r.width / 2, r.height / 2);
    cairo_pattern_t* pattern =
        cairo_pattern_create_radial(relativeCentre.x, relativeCentre.y, 0, 0, 0, 1);
    addStops(pattern, stops_);
    paint(cr, pattern);
    // Ends the save from clippedTo, which also undoes the translate and scale.
    cairo_restore(cr);
}

} // namespace gfx
