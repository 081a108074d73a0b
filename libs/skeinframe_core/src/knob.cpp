/*
 * Draws a rotary knob as a full track ring, a value arc from the origin position to the value, a
 * body disc and a pointer line at the value angle. `arc` approximates each ring part with a
 * polyline whose segment count follows its on-screen length.
 */
#include "skeinframe_core/knob.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "skeinframe_base/numeric.hpp"
#include "widget_paint.hpp"

namespace skeinframe {

namespace {
// Angles in degrees: the 270° sweep runs from −135 to 135, leaving a 90° gap.
constexpr float SWEEP_START = -135.0f;
constexpr float SWEEP = 270.0f;
}  // namespace

std::optional<raster::Path> Knob::arc(float cx, float cy, float r, float a0, float a1, float scale) {
    const float span = a1 - a0;
    // Arc length in physical pixels divided by 3, about one segment per 3 pixels: 270° at r 20 and
    // scale 1 is 270·π/180·20/3 ≈ 31.4, so 32 segments.
    const float length = std::fabs(span) * std::numbers::pi_v<float> / 180.0f * scale * r / 3.0f;
    // At least 2 and at most 512 segments, whatever the size.
    const auto n = std::clamp(num::saturate<std::int64_t>(std::ceil(length)), std::int64_t{2}, std::int64_t{512});

    raster::PathBuilder pb;
    const raster::PointF start = widget_paint::polar(cx, cy, a0, r);
    pb.move_to(start.x, start.y);
    for (std::int64_t k = 1; k <= n; ++k) {
        const raster::PointF p = widget_paint::polar(cx, cy, a0 + float(k) / float(n) * span, r);
        pb.line_to(p.x, p.y);
    }
    return std::move(pb).finish();
}

void Knob::draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
                const WidgetState& state) {
    using widget_paint::unit;
    const float cx = rect.x + rect.w / 2.0f;
    const float cy = rect.y + rect.h / 2.0f;
    // All proportions are of half the shorter side, so the knob stays round in a non-square rect.
    const float g = std::min(rect.w, rect.h) / 2.0f;
    const float s = transform.scale();
    const float ring = 0.88f * g;
    const float ring_width = 0.12f * g;

    widget_paint::stroke(pixmap, arc(cx, cy, ring, SWEEP_START, SWEEP_START + SWEEP, s), colours.track, ring_width,
                         raster::LineCap::Round, transform);

    // The value and origin map from 0…1 onto the sweep.
    const float va = unit(state.value) * SWEEP + SWEEP_START;
    const float oa = unit(state.origin) * SWEEP + SWEEP_START;
    // The arc always runs from the smaller to the larger angle, whichever side of the origin the
    // value is on.
    const float lo = num::min_nan(va, oa), hi = num::max_nan(va, oa);
    // Arcs of 0.01° or less are skipped, so a value at its origin shows only the track.
    if (hi - lo > 0.01f)
        widget_paint::stroke(pixmap, arc(cx, cy, ring, lo, hi, s), colours.value, ring_width, raster::LineCap::Round,
                             transform);

    widget_paint::disc(pixmap, cx, cy, 0.66f * g, state.hovered || state.pressed ? colours.body_hover : colours.body,
                       transform);

    widget_paint::stroke(
        pixmap,
        widget_paint::line(widget_paint::polar(cx, cy, va, 0.18f * g), widget_paint::polar(cx, cy, va, 0.56f * g)),
        state.pressed ? colours.value : colours.pointer, 0.09f * g, raster::LineCap::Round, transform);
}

}  // namespace skeinframe
