#include "skeinframe_model/param_spec.hpp"

#include <cmath>
#include <limits>

#include "skeinframe_base/number_text.hpp"
#include "skeinframe_base/numeric.hpp"

namespace skeinframe {

namespace {

float clamp01(float v) noexcept { return num::clamp_keep_nan(v, 0.0f, 1.0f); }

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Digits with at most one point and at least one digit, after an optional sign.
bool is_decimal(std::string_view s) noexcept {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    std::size_t digits = 0, points = 0;
    for (char c : s) {
        if (c == '.') ++points;
        else ++digits;
    }
    return digits > 0 && points <= 1;
}

// The curve constants of the one-curve Exp form and of BipolarExp: k = max/mid − 1, c = mid/(k − 1).
struct Curve {
    float k;
    float c;
};
Curve curve(float mid, float max) noexcept {
    const float k = max / mid - 1.0f;
    return {k, mid / (k - 1.0f)};
}

// Which form an Exp taper takes over a range.
enum class ExpForm { Halves, OneCurve, Straight, Linear };
ExpForm exp_form(float min, float mid, float max) noexcept {
    if (0.0f < min && min < mid && mid < max) return ExpForm::Halves;
    // The one curve needs k > 0 and k ≠ 1; at k = 1 it is the line from 0 to max (its limit).
    if (!(mid > 0.0f && mid < max)) return ExpForm::Linear;
    return curve(mid, max).k == 1.0f ? ExpForm::Straight : ExpForm::OneCurve;
}

bool bipolar_exp_curved(float mid, float max) noexcept { return mid < 0.5f * max && max > 0.0f && mid > 0.0f; }

// The one curve's position of a magnitude, before clamping.
float curve_position(const Curve& cv, float v) noexcept {
    const float arg = v / cv.c + 1.0f;
    if (arg <= 0.0f) return 0.0f;
    return std::log(arg) / (2.0f * std::log(cv.k));
}

}  // namespace

float ParamSpec::normalize(float value) const noexcept {
    if (std::isnan(min) || std::isnan(max)) num::range_fault(min, max);
    const float range = max - min;
    if (!(range > 0.0f)) return 0.0f;
    const float v = clamp(value);
    const float mid = taper.mid;
    switch (taper.tag) {
        case Taper::Linear:
        case Taper::Bipolar: break;
        case Taper::Exp:
            switch (exp_form(min, mid, max)) {
                case ExpForm::Halves:
                    if (v <= mid) return 0.5f * std::log(v / min) / std::log(mid / min);
                    return 0.5f + 0.5f * std::log(v / mid) / std::log(max / mid);
                case ExpForm::OneCurve: return clamp01(curve_position(curve(mid, max), v));
                case ExpForm::Straight: return clamp01(v / max);
                case ExpForm::Linear: break;
            }
            break;
        case Taper::BipolarExp:
            if (bipolar_exp_curved(mid, max)) {
                const float t = clamp01(curve_position(curve(mid, max), std::fabs(v))) * 0.5f;
                return v < 0.0f ? 0.5f - t : 0.5f + t;
            }
            break;
    }
    return clamp01((v - min) / range);
}

float ParamSpec::denormalize(float position) const noexcept {
    const float t = clamp01(position);
    const float mid = taper.mid;
    float v = min + (max - min) * t;
    switch (taper.tag) {
        case Taper::Linear:
        case Taper::Bipolar: break;
        case Taper::Exp:
            switch (exp_form(min, mid, max)) {
                case ExpForm::Halves:
                    v = t <= 0.5f ? min * std::pow(mid / min, 2.0f * t) : mid * std::pow(max / mid, 2.0f * t - 1.0f);
                    break;
                case ExpForm::OneCurve: {
                    const Curve cv = curve(mid, max);
                    v = cv.c * (std::pow(cv.k, 2.0f * t) - 1.0f);
                    break;
                }
                case ExpForm::Straight: v = max * t; break;
                case ExpForm::Linear: break;
            }
            break;
        case Taper::BipolarExp:
            if (bipolar_exp_curved(mid, max)) {
                const Curve cv = curve(mid, max);
                float m = cv.c * (std::pow(cv.k, 2.0f * std::fabs(2.0f * t - 1.0f)) - 1.0f);
                if (!(m <= max)) m = max;
                v = t < 0.5f ? -m : m;
            }
            break;
    }
    return clamp(v);
}

std::optional<std::string_view> ParamSpec::label_of(float value) const noexcept {
    if (!kind.is_discrete()) return std::nullopt;
    const auto labels = value_labels();
    // Saturating: NaN reads as position 0 and no value can index past the list.
    const auto position = num::saturate<std::uint64_t>(clamp(value));
    if (position >= labels.size()) return std::nullopt;
    return labels[position];
}

std::string ParamSpec::format(float value) const {
    if (kind.is_discrete()) {
        if (const auto label = label_of(value)) return std::string(*label);
    }
    const float number = display ? display->to_display(clamp(value)) : value;
    std::string out = text::fixed(static_cast<double>(number), decimals);
    if (!unit.empty()) {
        out += ' ';
        out += unit;
    }
    return out;
}

std::optional<float> ParamSpec::parse(std::string_view input) const noexcept {
    if (kind.is_discrete()) {
        const std::string_view trimmed = text::trim_unicode(input);
        const auto labels = value_labels();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (text::equal_ascii_nocase(labels[i], trimmed)) return static_cast<float>(i);
        }
    }

    // The numeric prefix: one optional sign first, then the longest run of digits and points.
    // Whatever follows (a unit, an exponent, any text) is not read.
    const std::string_view s = text::trim_unicode(input);
    std::size_t n = 0;
    if (n < s.size() && (s[n] == '+' || s[n] == '-')) ++n;
    while (n < s.size() && (is_digit(s[n]) || s[n] == '.')) ++n;
    const std::string_view prefix = s.substr(0, n);

    std::optional<float> number;
    if (is_decimal(prefix)) number = text::parse_f32(prefix);
    float v = 0.0f;
    if (number && std::isfinite(*number)) {
        v = *number;
    } else {
        // Only a display mapping can turn an infinity into a value: "inf", "+inf", "-inf…".
        if (!display) return std::nullopt;
        const std::string_view rest = s.substr(n);
        if (rest.size() < 3 || !text::equal_ascii_nocase(rest.substr(0, 3), "inf")) return std::nullopt;
        if (prefix.empty() || prefix == "+") v = std::numeric_limits<float>::infinity();
        else if (prefix == "-") v = -std::numeric_limits<float>::infinity();
        else return std::nullopt;
    }
    if (display && kind.tag == ParamKind::Continuous) v = display->from_display(v);
    if (!std::isfinite(v)) return std::nullopt;
    return clamp(v);
}

}  // namespace skeinframe
