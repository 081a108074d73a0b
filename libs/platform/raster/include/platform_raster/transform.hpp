#pragma once
// Affine transforms from one drawing space to another.

#include <optional>

namespace skeinframe::raster {

/// A point (x, y) of a drawing space.
struct PointF {
    float x = 0;
    float y = 0;
    friend constexpr bool operator==(const PointF&, const PointF&) = default;
};

/// An affine map (x, y) → (sx·x + kx·y + tx, ky·x + sy·y + ty). The first column (sx, ky) is
/// where the x axis goes; y grows downwards, so a positive rotation turns clockwise on screen.
struct Transform {
    float sx = 1;
    float ky = 0;
    float kx = 0;
    float sy = 1;
    float tx = 0;
    float ty = 0;

    static constexpr Transform identity() { return {}; }
    static constexpr Transform from_translate(float tx, float ty) { return {1, 0, 0, 1, tx, ty}; }
    static constexpr Transform from_scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// A rotation by `degrees` clockwise about the origin.
    static Transform from_rotate(float degrees);
    /// A rotation by `degrees` clockwise about (cx, cy).
    static Transform from_rotate_at(float degrees, float cx, float cy);

    /// `other` applied first, then this: the map x → this(other(x)).
    Transform pre_concat(const Transform& other) const;
    /// This applied first, then `other`: the map x → other(this(x)).
    Transform post_concat(const Transform& other) const;
    /// A translation applied before this transform.
    Transform pre_translate(float dx, float dy) const { return pre_concat(from_translate(dx, dy)); }
    /// A scaling applied before this transform.
    Transform pre_scale(float fx, float fy) const { return pre_concat(from_scale(fx, fy)); }
    /// A rotation (clockwise degrees about the origin) applied before this transform.
    Transform pre_rotate(float degrees) const { return pre_concat(from_rotate(degrees)); }

    /// Where the point goes.
    PointF map(PointF p) const;
    /// The length of the first column, √(sx² + ky²): the scale of a transform without skew.
    float scale() const;
    /// True when every entry is finite and the map can be undone.
    bool is_invertible() const;
    /// The inverse map, none when there is none.
    std::optional<Transform> invert() const;

    friend constexpr bool operator==(const Transform&, const Transform&) = default;
};

}  // namespace skeinframe::raster
