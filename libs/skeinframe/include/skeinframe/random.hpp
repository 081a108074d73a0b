#pragma once
// Reproducible random presets: a small pseudo-random generator, the 25-bit seeds users see
// as five characters, and one random draw per parameter.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "skeinframe_model/param_spec.hpp"

namespace skeinframe {

/// An xorshift64* generator; its state is never 0.
struct Rng {
    std::uint64_t state = 1;

    /// A generator whose state is the SplitMix64 finaliser of x (1 when that is 0).
    static constexpr Rng make(std::uint64_t x) noexcept {
        std::uint64_t z = x + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z = z ^ (z >> 31);
        return Rng{z == 0 ? 1 : z};
    }
    /// The next 64-bit output (one xorshift64* step).
    constexpr std::uint64_t next_u64() noexcept {
        std::uint64_t s = state;
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        state = s;
        return s * 0x2545F4914F6CDD1Dull;
    }
    /// A float in [0, 1): the top 24 bits of the next output, scaled by 2^-24.
    constexpr float next_unit() noexcept { return static_cast<float>(next_u64() >> 40) * (1.0f / 16777216.0f); }
};

/// A 25-bit seed, shown as five Crockford Base32 characters ("00000" to "ZZZZZ").
struct Seed {
    static constexpr std::uint32_t BITS = 25;
    static constexpr std::uint32_t LIMIT = 1u << BITS;  ///< every seed is below this
    std::uint32_t value = 0;

    /// The seed of the low 25 bits of a generator output.
    static constexpr Seed from_output(std::uint64_t output) noexcept {
        return Seed{static_cast<std::uint32_t>(output & (LIMIT - 1))};
    }
    /// A seed typed by the user: five Crockford Base32 characters in either case (I and L read
    /// as 1, O as 0, U refused), white space around them ignored.
    static std::optional<Seed> parse(std::string_view text);
    /// The generator this seed regenerates.
    constexpr Rng rng() const noexcept { return Rng::make(value); }
    /// The five characters, most significant first.
    std::string text() const;

    friend constexpr bool operator==(Seed, Seed) = default;
};

/// One random value per parameter, in table order: continuous and unlabelled stepped parameters
/// through their taper, toggles and labelled stepped parameters uniformly over their positions.
std::vector<float> uniform(Rng& rng, std::span<const ParamSpec> params);

namespace names {
/// A random "Adjective Object" name; the generator advances two steps.
std::string name(Rng& rng);
/// The word lists it draws from (alphabetical, capitalised, letters only, 3 to 9 letters).
std::span<const std::string_view> adjectives();
std::span<const std::string_view> objects();
}  // namespace names

}  // namespace skeinframe
