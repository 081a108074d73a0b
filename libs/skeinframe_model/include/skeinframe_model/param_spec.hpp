#pragma once
// The static description of one parameter and every conversion of its value: clamping,
// control position (through the taper), value text and parsing of typed text.
//
// Specs are constants of a product's table, built with the constexpr builders below;
// every thread reads them without locking.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "skeinframe_base/fatal.hpp"
#include "skeinframe_base/numeric.hpp"
#include "skeinframe_model/param_index.hpp"

namespace skeinframe {

/// The curve between a value and its control position 0..1.
struct Taper {
    enum Tag : std::uint8_t {
        Linear = 0,      ///< position proportional to the value
        Bipolar = 1,     ///< as Linear; knobs draw their arc from the centre
        Exp = 2,         ///< logarithmic about `mid` (which sits at position 0.5)
        BipolarExp = 3,  ///< logarithmic in the magnitude on both sides of 0 (0 at position 0.5)
    };
    Tag tag = Linear;
    /// The value at the curve's middle for Exp and BipolarExp; 0 for the others.
    float mid = 0.0f;

    static constexpr Taper linear() { return {Linear, 0.0f}; }
    static constexpr Taper bipolar() { return {Bipolar, 0.0f}; }
    static constexpr Taper exp(float mid) { return {Exp, mid}; }
    static constexpr Taper bipolar_exp(float mid) { return {BipolarExp, mid}; }
    /// True when controls show the value from the centre (Bipolar, BipolarExp).
    constexpr bool is_bipolar() const { return tag == Bipolar || tag == BipolarExp; }
    friend constexpr bool operator==(const Taper&, const Taper&) = default;
};

/// The two labels a Toggle reads as when it has none of its own.
inline constexpr std::string_view OFF_ON_LABELS[2] = {"Off", "On"};

/// Continuous, Stepped (one label per position) or Toggle (optional pair of labels).
struct ParamKind {
    enum Tag : std::uint8_t { Continuous = 0, Stepped = 1, Toggle = 2 };
    Tag tag = Continuous;
    /// Stepped: one label per position. Toggle: its pair for 0 and 1, or empty for "Off", "On".
    /// Continuous: empty. Always static storage.
    std::span<const std::string_view> labels{};

    static constexpr ParamKind continuous() { return {Continuous, {}}; }
    static constexpr ParamKind stepped(std::span<const std::string_view> labels) { return {Stepped, labels}; }
    static constexpr ParamKind toggle() { return {Toggle, {}}; }
    static constexpr ParamKind toggle(std::span<const std::string_view, 2> labels) { return {Toggle, labels}; }
    /// Stepped and Toggle: whole-number values that index their labels.
    constexpr bool is_discrete() const { return tag != Continuous; }
};

/// Mappings between the stored value and the number the user reads and types.
struct Display {
    float (*to_display)(float stored);
    float (*from_display)(float shown);
};

/// One parameter of a product: name, range, default, taper, kind, unit, text precision,
/// optional display mapping, host id and automation flag.
struct ParamSpec {
    /// The id of a spec that was given none.
    static constexpr ParamId NO_ID{0xFFFFFFFFu};

    std::string_view name{};
    float min = 0.0f;
    float max = 1.0f;  ///< invariant: min <= max, neither NaN
    float default_value = 0.0f;
    Taper taper{};
    ParamKind kind{};
    std::string_view unit{};  ///< written after the number; empty for none
    std::uint8_t decimals = 0;
    std::optional<Display> display{};
    ParamId id = NO_ID;  ///< what hosts, states and presets know the parameter by
    bool automatable = true;

    // ---- builders (constexpr: misuse in a constant table fails the build) ----

    /// A Stepped spec over static labels: range 0..labels-1, Linear, no unit, no decimals.
    static constexpr ParamSpec stepped(std::string_view name, std::span<const std::string_view> labels,
                                       std::size_t default_position) {
        if (labels.empty()) fatal("a stepped param needs at least one label");
        if (default_position >= labels.size()) fatal("default position out of range");
        ParamSpec s;
        s.name = name;
        s.min = 0.0f;
        s.max = static_cast<float>(labels.size() - 1);
        s.default_value = static_cast<float>(default_position);
        s.kind = ParamKind::stepped(labels);
        return s;
    }
    /// A Toggle spec (0 or 1) reading "Off", "On" until `labels` gives its own pair.
    static constexpr ParamSpec toggle(std::string_view name, bool default_on = false) {
        ParamSpec s;
        s.name = name;
        s.min = 0.0f;
        s.max = 1.0f;
        s.default_value = default_on ? 1.0f : 0.0f;
        s.kind = ParamKind::toggle();
        return s;
    }
    /// This Toggle with its own pair of labels for 0 and 1.
    constexpr ParamSpec labels(std::span<const std::string_view, 2> pair) const {
        if (kind.tag != ParamKind::Toggle) fatal("labels() is for toggles; stepped params take labels in `stepped`");
        ParamSpec s = *this;
        s.kind = ParamKind::toggle(pair);
        return s;
    }
    /// This spec with the host id n (the builder `.id(n)`; the field keeps the name `id`).
    constexpr ParamSpec with_id(std::uint32_t n) const {
        ParamSpec s = *this;
        s.id = ParamId{n};
        return s;
    }

    // ---- conversions ----

    /// The value limited to min..max, rounded half away from zero for the discrete kinds;
    /// NaN stays NaN. Audio-thread safe: no allocation, no lock; inline, as every host event
    /// takes it.
    float clamp(float value) const noexcept {
        const float v = num::clamp_checked(value, min, max);
        return kind.is_discrete() ? num::round_half_away(v) : v;
    }
    /// The control position 0..1 of a value.
    float normalize(float value) const noexcept;
    /// The value at a control position, clamped.
    float denormalize(float position) const noexcept;
    /// The value text: a label for the discrete kinds, else the number with `decimals`
    /// digits and the unit.
    std::string format(float value) const;
    /// The value a typed text stands for (a label, or a number with anything after it), clamped;
    /// none when unreadable.
    std::optional<float> parse(std::string_view text) const noexcept;

    // ---- labels ----

    /// The labels the value texts use: Stepped's list, Toggle's pair or "Off", "On"; none for Continuous.
    constexpr std::span<const std::string_view> value_labels() const {
        if (kind.tag == ParamKind::Toggle && kind.labels.empty()) return OFF_ON_LABELS;
        return kind.labels;
    }
    /// The label a value reads as (discrete kinds; any value, NaN as position 0), none past the list.
    std::optional<std::string_view> label_of(float value) const noexcept;
};

}  // namespace skeinframe
