/*
 * Integer and float rectangle helpers: converting a logical rect to a covering physical pixel
 * rect, intersecting and uniting pixel rects with sizes that saturate instead of overflowing,
 * point distances, and text output of rects.
 */
#include "skeinframe_core/rect.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "skeinframe_base/number_text.hpp"
#include "skeinframe_base/numeric.hpp"

namespace skeinframe {

namespace {

// A difference of two edges as a size: negative gives 0; beyond 32 bits saturates.
std::uint32_t extent(std::int64_t lo, std::int64_t hi) {
    // An edge pair with `hi` not above `lo` gives 0, so no size goes negative.
    if (hi <= lo) return 0;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(hi - lo, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

IRect Rect::to_physical(float scale) const {
    // Floor on the start and ceil on the end grow the rect outward to cover every partly touched
    // pixel: x 1.3, w 2 at scale 2 gives 2.6 → 2 and 6.6 → 7, so x 2 and width 5.
    const float fx0 = std::floor(x * scale);
    const float fy0 = std::floor(y * scale);
    const float fx1 = std::ceil((x + w) * scale);
    const float fy1 = std::ceil((y + h) * scale);
    // Edges beyond the 32-bit range saturate before the widths are taken.
    const std::int32_t x0 = num::saturate<std::int32_t>(fx0), y0 = num::saturate<std::int32_t>(fy0);
    const std::int32_t x1 = num::saturate<std::int32_t>(fx1), y1 = num::saturate<std::int32_t>(fy1);
    // The differences in 64 bits: from the most negative to the most positive edge they need 33.
    return {x0, y0, extent(x0, x1), extent(y0, y1)};
}

bool IRect::intersects(const IRect& o) const {
    // Comparisons are strict, so rects that only share an edge do not intersect.
    return std::max(x, o.x) < std::min(right(), o.right()) && std::max(y, o.y) < std::min(bottom(), o.bottom());
}

std::optional<IRect> IRect::intersect(const IRect& o) const {
    if (!intersects(o)) return std::nullopt;
    const std::int32_t x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    return IRect{x0, y0, extent(x0, std::min(right(), o.right())), extent(y0, std::min(bottom(), o.bottom()))};
}

IRect IRect::union_with(const IRect& o) const {
    // An empty rect adds nothing; with both empty, `o` is returned.
    if (is_empty()) return o;
    if (o.is_empty()) return *this;
    const std::int32_t x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    return {x0, y0, extent(x0, std::max(right(), o.right())), extent(y0, std::max(bottom(), o.bottom()))};
}

// `hypot` avoids the overflow of squaring large coordinates.
float Point::distance(Point o) const { return std::hypot(x - o.x, y - o.y); }

float Vec2::length() const { return std::hypot(x, y); }

// Floats are written in their shortest text form.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "Rect { x: " << text::shortest(r.x) << ", y: " << text::shortest(r.y)
               << ", w: " << text::shortest(r.w) << ", h: " << text::shortest(r.h) << " }";
}

std::ostream& operator<<(std::ostream& out, const IRect& r) {
    return out << "IRect { x: " << std::to_string(r.x) << ", y: " << std::to_string(r.y)
               << ", w: " << std::to_string(r.w) << ", h: " << std::to_string(r.h) << " }";
}

}  // namespace skeinframe
