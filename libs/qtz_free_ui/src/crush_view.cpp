/*
 * Pictures the quantiser on the editor thread. crush_cycle runs one sine cycle through
 * qtz_free_dsp's crush::Prepared with the panel's settings, blends dry and wet by Mix and returns
 * both at the unit sine's scale. CrushView::update copies seven model values into `values` and
 * reports whether any of them changed. draw rebuilds the cycle from `values` every time, one point
 * per logical unit of plot width. Until update has run once, draw paints only the screen colour.
 */
#include "qtz_free_ui/crush_view.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform_raster/colour.hpp"
#include "platform_raster/paint.hpp"
#include "platform_raster/path.hpp"
#include "qtz_free_dsp/crush.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe_base/numeric.hpp"
#include "skeinframe_base/units.hpp"

namespace qtz_free_ui::crush_view {

namespace {

using skeinframe::raster::Colour;
using skeinframe::raster::LineCap;
using skeinframe::raster::LineJoin;
using skeinframe::raster::Paint;
using skeinframe::raster::PathBuilder;
using skeinframe::raster::Stroke;
namespace units = skeinframe::units;

// The input level without the automatic gain: -3 dB.
constexpr float LEVEL = 0.7079458f;
// Most points one trace is drawn with, whatever the screen's width.
constexpr std::size_t MAX_POINTS = 65536;

Colour colour(Rgb c, std::uint8_t alpha) { return Colour::rgba8(c.r, c.g, c.b, alpha); }

constexpr Stroke line(float width) { return Stroke{width, 4.0f, LineCap::Round, LineJoin::Round}; }

}  // namespace

std::vector<std::pair<float, float>> crush_cycle(const CrushCycle& settings, std::size_t n) {
    // With the automatic gain on, both the input level and the gain are 1, so the Gain knob has no
    // effect. Without it, the sine enters at -3 dB and the knob's dB value becomes a linear gain.
    const float a = settings.automatic ? 1.0f : LEVEL;
    const float g = settings.automatic ? 1.0f : units::db_to_gain(settings.gain);
    const qtz_free_dsp::crush::Prepared quantiser = qtz_free_dsp::crush::Prepared::make({
        .gain = g,
        .gamma = units::power_of_ten(settings.gamma),
        .bits = settings.bits,
        .smoothing = units::percent_to_fraction(settings.smoothing),
        .symmetric = settings.symmetric,
    });
    // Mix is clamped to [0, 1], so -20 % acts as 0 % and the wet value equals the dry one.
    const float mix = std::fmin(std::fmax(units::percent_to_fraction(settings.mix), 0.0f), 1.0f);

    std::vector<std::pair<float, float>> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The half step keeps every point off the zero crossings. With n = 140, point 0 is
        // sin(π/140), and point i + 70 is the negative of point i.
        const float dry = std::sin((static_cast<float>(i) + 0.5f) * 6.2831855f / static_cast<float>(n));
        const float x = a * dry;
        const float c = quantiser.crush(x, g);
        // Dividing by a shows the output at the unit sine's scale: without the automatic gain, a
        // crushed 0.1 shows as 0.1 / 0.7079 ≈ 0.1413.
        out.emplace_back(dry, (x * (1.0f - mix) + c * mix) / a);
    }
    return out;
}

bool CrushView::update(skeinframe::EditorState& state) {
    std::array<float, 7> now{};
    for (std::size_t i = 0; i < params.size(); ++i) now[i] = state.model().value(params[i]);
    // Comparing bits instead of floats counts a change between 0.0 and -0.0 as a change, and
    // counts an unchanged NaN as unchanged.
    if (values &&
        std::bit_cast<std::array<std::uint32_t, 7>>(*values) == std::bit_cast<std::array<std::uint32_t, 7>>(now)) {
        return false;
    }
    values = now;
    return true;
}

void CrushView::draw(skeinframe::raster::Pixmap& pixmap, const skeinframe::Rect& rect,
                     const skeinframe::raster::Transform& transform, const skeinframe::WidgetState&) const {
    // A rect with no area gets no fill, but draw carries on.
    if (rect.w > 0 && rect.h > 0)
        pixmap.fill_rect(rect.x, rect.y, rect.w, rect.h, Paint::colour(colour(screen, 255)), transform);
    if (!values) return;

    // For a rect of (10, 10, 150, 74) with inset 5, x0 is 15, width is 140, half is 32 and the
    // middle line ym is 47.
    const float x0 = rect.x + inset;
    const float width = rect.w - 2.0f * inset;
    const float half = (rect.h - 2.0f * inset) * 0.5f;
    const float ym = rect.y + inset + half;

    PathBuilder zero;
    zero.move_to(x0, ym);
    zero.line_to(x0 + width, ym);
    if (auto path = std::move(zero).finish())
        pixmap.stroke_path(*path, Paint::colour(colour(axis, 255)), line(1.0f), transform);

    const std::array<float, 7>& v = *values;
    // Toggles are read as on from 0.5 upwards. The indices follow the order of params: Gain, Auto
    // Gain, Gamma, Bit Depth, Smoothing, Crush Mode, Mix.
    const CrushCycle settings{
        .gain = v[0],
        .gamma = v[2],
        .bits = v[3],
        .smoothing = v[4],
        .mix = v[6],
        .automatic = v[1] >= 0.5f,
        .symmetric = v[5] >= 0.5f,
    };
    // The point count follows the plot width but is at least 2 and at most MAX_POINTS. A width of
    // 140 gives 140 points, and a negative width of -2 gives 2.
    const std::size_t n = std::min(skeinframe::num::saturate<std::size_t>(std::fmax(width, 2.0f)), MAX_POINTS);
    const std::vector<std::pair<float, float>> cycle = crush_cycle(settings, n);

    const auto trace = [&](bool wet_side) {
        PathBuilder b;
        for (std::size_t i = 0; i < n; ++i) {
            const float value = wet_side ? cycle[i].second : cycle[i].first;
            // Dividing by n - 1 puts the first and last points at the plot's two ends; n ≥ 2 keeps
            // the divisor above zero.
            const float px = x0 + static_cast<float>(i) * width / static_cast<float>(n - 1);
            // Values are clamped to ±1 so the traces stay inside the plot; positive values go up
            // because y grows downward.
            const float py = ym - std::clamp(value, -1.0f, 1.0f) * half;
            if (i == 0) {
                b.move_to(px, py);
            } else {
                b.line_to(px, py);
            }
        }
        return std::move(b).finish();
    };
    // dry_alpha 0.3 gives the 77 of 255 that the tests blend with.
    const auto dry_alpha_byte =
        static_cast<std::uint8_t>(std::clamp(skeinframe::num::round_saturate<int>(dry_alpha * 255.0f), 0, 255));
    // The input is stroked first, so the bolder output lies over it.
    if (auto path = trace(false))
        pixmap.stroke_path(*path, Paint::colour(colour(dry, dry_alpha_byte)), line(1.0f), transform);
    if (auto path = trace(true)) pixmap.stroke_path(*path, Paint::colour(colour(wet, 255)), line(wet_width), transform);
}

}  // namespace qtz_free_ui::crush_view
