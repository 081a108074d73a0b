/*
 * Affine transforms that map (x, y) to (sx·x + kx·y + tx, ky·x + sy·y + ty), with builders,
 * composition and inversion. pre_concat applies its argument to points first, so chains read from
 * the outermost step inward. Inversion works in double and refuses any transform whose inverse is
 * not finite in float.
 */
#include "platform_raster/transform.hpp"

#include <cmath>
#include <numbers>

namespace skeinframe::raster {

Transform Transform::from_rotate(float degrees) {
    // Degrees become radians in double, and a positive angle turns the x axis toward +y.
    const double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(r));
    const float s = static_cast<float>(std::sin(r));
    return {c, s, -s, c, 0, 0};
}

Transform Transform::from_rotate_at(float degrees, float cx, float cy) {
    // Points are moved by (−cx, −cy), rotated, then moved back, so (cx, cy) stays fixed.
    return from_translate(cx, cy).pre_concat(from_rotate(degrees)).pre_translate(-cx, -cy);
}

Transform Transform::pre_concat(const Transform& b) const {
    const Transform& a = *this;
    return {
        a.sx * b.sx + a.kx * b.ky, a.ky * b.sx + a.sy * b.ky,        a.sx * b.kx + a.kx * b.sy,
        a.ky * b.kx + a.sy * b.sy, a.sx * b.tx + a.kx * b.ty + a.tx, a.ky * b.tx + a.sy * b.ty + a.ty,
    };
}

Transform Transform::post_concat(const Transform& other) const { return other.pre_concat(*this); }

PointF Transform::map(PointF p) const { return {sx * p.x + kx * p.y + tx, ky * p.x + sy * p.y + ty}; }

float Transform::scale() const { return std::hypot(sx, ky); }

bool Transform::is_invertible() const { return invert().has_value(); }

std::optional<Transform> Transform::invert() const {
    for (float v : {sx, ky, kx, sy, tx, ty})
        if (!std::isfinite(v)) return std::nullopt;
    const double det = double(sx) * sy - double(kx) * ky;
    // A determinant so small that its reciprocal overflows is refused, just as zero is.
    if (det == 0.0 || !std::isfinite(1.0 / det)) return std::nullopt;
    const double i = 1.0 / det;
    const double nsx = sy * i, nky = -ky * i, nkx = -kx * i, nsy = sx * i;
    const double ntx = -(nsx * tx + nkx * ty), nty = -(nky * tx + nsy * ty);
    Transform out{float(nsx), float(nky), float(nkx), float(nsy), float(ntx), float(nty)};
    // Narrowing to float can still overflow, so the result is checked again.
    for (float v : {out.sx, out.ky, out.kx, out.sy, out.tx, out.ty})
        if (!std::isfinite(v)) return std::nullopt;
    return out;
}

}  // namespace skeinframe::raster
