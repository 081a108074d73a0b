#pragma once
// The five sizes the editor is shown at, and the snapping of a factor or a proposed window
// size to one of them.

#include <array>

namespace skeinframe::zoom {

/// The zoom steps, smallest first: a step times the panel's base size is the window's logical
/// size. The digit keys "1" to "5" choose them in this order.
inline constexpr std::array<float, 5> ZOOM_STEPS = {0.75f, 1.0f, 1.25f, 1.5f, 2.0f};

/// The step nearest to `factor`; a tie keeps the smaller step, and NaN or an infinite factor
/// gives 0.75.
float nearest_zoom(float factor) noexcept;

/// The step for a proposed window of `width` × `height` over a panel of `base_width` ×
/// `base_height` (all logical units): the nearest step to the geometric mean of the two ratios,
/// or 1.0 when that mean is not finite (a base of zero, for one).
float zoom_for_size(float base_width, float base_height, double width, double height) noexcept;

}  // namespace skeinframe::zoom
