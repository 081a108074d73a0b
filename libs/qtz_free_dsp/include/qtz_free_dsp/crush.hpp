#pragma once
// The quantiser: its settings in the form the per-sample code needs, and the crush of one
// sample (input gain, gamma warp, quantisation to 2^bits - 1 steps with fractional depths
// interpolated, step smoothing, Asymmetric or Symmetric grid, inverse warp, division by the gain).
//
// The crush chain rewrites a Prepared at every control tick; the waveform widget builds its own
// from CrushSettings. Both crush through the same single-precision formulas.

namespace qtz_free_dsp::crush {

/// What the quantiser is set from: one set of front-panel values in the quantiser's units.
struct CrushSettings {
    float gain = 1.0f;       ///< linear input gain; not read by Prepared::make, kept for the caller's own use
    float gamma = 1.0f;      ///< warp factor γ (10^Gamma)
    float bits = 4.0f;       ///< bit depth, fractional depths allowed
    float smoothing = 0.0f;  ///< 0 hard rounding .. 0.5 smoothstep .. 1 no quantisation
    bool symmetric = false;  ///< the Symmetric grid instead of the Asymmetric one
};

/// The quantiser's settings, ready for `crush`; the defaults are those of 4 bits, γ 1, Smoothing 0.
struct Prepared {
    float gamma = 1.0f;          ///< γ, 0.1..10: the inverse warp's exponent
    float inv_gamma = 1.0f;      ///< 1/γ: the forward warp's exponent
    float levels_floor = 15.0f;  ///< 2^floor(b) - 1 steps for the bit depth b
    float levels_ceil = 15.0f;   ///< 2^ceil(b) - 1 steps
    float fraction = 0.0f;       ///< b - floor(b), 0 for whole depths
    float shape = 1.0f;          ///< 1 - smoothing: 1 rounds hard, 0 leaves the signal unquantised
    bool symmetric = false;      ///< Symmetric grid (true) or Asymmetric (false)

    /// The quantiser for a set of settings, each limited to its range (a NaN takes the range's low end).
    static Prepared make(const CrushSettings& settings) noexcept;

    /// Sets γ (limited to 0.1..10) and its reciprocal.
    void set_gamma(float gamma) noexcept;
    /// Sets the level counts and the fraction from a bit depth (limited to 1..16).
    void set_bits(float bits) noexcept;
    /// Sets the shape from a smoothing amount (limited to 0..1).
    void set_smoothing(float smoothing) noexcept;

    /// The crushed sample x at a linear gain; 0 for x = 0 or NaN. Pure.
    float crush(float x, float gain) const noexcept;

    friend constexpr bool operator==(const Prepared&, const Prepared&) = default;
};

}  // namespace qtz_free_dsp::crush
