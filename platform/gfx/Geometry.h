#pragma once

namespace gfx {

// Points in a y-down space: origin at the top-left, x to the right, y downward.
struct Point {
    double x = 0;
    double y = 0;
};

struct Size {
    double width = 0;
    double height = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr double maxX() const { return x + width; }
    constexpr double maxY() const { return y + height; }
    constexpr Point centre() const { return {x + width / 2, y + height / 2}; }
    constexpr bool empty() const { return !(width > 0 && height > 0); }
};

// Whether two rectangles share some area; touching edges share none.
constexpr bool intersects(Rect a, Rect b) {
    return !a.empty() && !b.empty() && a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() &&
           b.y < a.maxY();
}

// The smallest rectangle holding both; an empty one adds nothing.
constexpr Rect unionRect(Rect a, Rect b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    const double x = a.x < b.x ? a.x : b.x, y = a.y < b.y ? a.y : b.y;
    const double right = a.maxX() > b.maxX() ? a.maxX() : b.maxX();
    const double bottom = a.maxY() > b.maxY() ? a.maxY() : b.maxY();
    return {x, y, right - x, bottom - y};
}

// Shrinks the rectangle by dx on the left and right and dy at the top and bottom.
constexpr Rect insetRect(Rect r, double dx, double dy) {
    return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

// A box of whole device pixels, from its top-left pixel.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int maxX() const { return x + width; }
    constexpr int maxY() const { return y + height; }
    bool operator==(const PixelBox&) const = default;
};

} // namespace gfx
