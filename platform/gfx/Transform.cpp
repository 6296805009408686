#include "platform/gfx/Transform.h"

#include "platform/gfx/Context.h"

#include <cairo.h>
#include <cmath>

namespace gfx {

void Transform::translate(double dx, double dy) {
    tx_ += a_ * dx + c_ * dy;
    ty_ += b_ * dx + d_ * dy;
}

void Transform::rotate(double radians) {
    const double cs = std::cos(radians), sn = std::sin(radians);
    const double a = a_ * cs + c_ * sn, b = b_ * cs + d_ * sn;
    const double c = -a_ * sn + c_ * cs, d = -b_ * sn + d_ * cs;
    a_ = a;
    b_ = b;
    c_ = c;
    d_ = d;
}

void Transform::scale(double sx, double sy) {
    a_ *= sx;
    b_ *= sx;
    c_ *= sy;
    d_ *= sy;
}

Point Transform::apply(Point p) const {
    return {a_ * p.x + c_ * p.y + tx_, b_ * p.x + d_ * p.y + ty_};
}

void Transform::concat() const {
    if (Context* context = currentContext()) {
        cairo_matrix_t m;
        cairo_matrix_init(&m, a_, b_, c_, d_, tx_, ty_);
        cairo_transform(context->cairo(), &m);
    }
}

} // namespace gfx
