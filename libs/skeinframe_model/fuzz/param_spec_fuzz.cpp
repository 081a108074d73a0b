// Host-typed parameter texts and arbitrary values through every kind of spec: parses stay in
// range, and no value (NaN, infinities, huge) reaches undefined behaviour on its way to a text.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "skeinframe_base/units.hpp"
#include "skeinframe_model/param_spec.hpp"

namespace {

using skeinframe::Display;
using skeinframe::ParamKind;
using skeinframe::ParamSpec;
using skeinframe::Taper;

// These three labels give the stepped specs their positions 0..2.
constexpr std::string_view THREE[] = {"Mono", "Separate", "Linked"};
constexpr std::string_view PAIR[2] = {"Peak", "Range"};

// Builds a continuous spec with the given range, taper and decimals. When `mapped` is set, it also
// attaches the display mapping pair, so format and parse go through it.
constexpr ParamSpec make(float min, float max, Taper taper, std::uint8_t decimals, bool mapped) {
    ParamSpec s;
    s.name = "p";
    s.min = min;
    s.max = max;
    s.taper = taper;
    s.unit = "u";
    s.decimals = decimals;
    if (mapped) s.display = Display{&skeinframe::units::power_of_ten, &skeinframe::units::log10_floored};
    return s;
}

constexpr ParamSpec WIDE_STEPPED = [] {
    ParamSpec s = ParamSpec::stepped("w", THREE, 0);
    s.max = 3e38f;  // a range far past its labels
    return s;
}();

// Covers every taper tag, a mapped display, a range near float's limits with eight decimals, and
// toggles with and without labels. It also has stepped specs, one of them with a range far past
// its labels.
constexpr ParamSpec SPECS[] = {
    make(0, 20, Taper::linear(), 1, false),
    make(-1, 1, Taper::bipolar(), 2, true),
    make(1, 16, Taper::exp(4), 1, false),
    make(0, 100, Taper::exp(20), 0, false),
    make(-1000, 1000, Taper::bipolar_exp(100), 3, false),
    make(0, 10, Taper::exp(5), 0, false),
    make(-1e38f, 1e38f, Taper::linear(), 8, false),
    ParamSpec::toggle("t"),
    ParamSpec::toggle("d", true).labels(PAIR),
    ParamSpec::stepped("s", THREE, 2),
    WIDE_STEPPED,
};

}  // namespace

// First the whole input is parsed as typed text. Then each following 4-byte chunk is taken as a
// float and sent through every conversion.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const ParamSpec& s : SPECS) {
        if (const auto v = s.parse(text)) {
            // The negated test also aborts on a NaN result, which both plain comparisons would let
            // through.
            if (!(*v >= s.min && *v <= s.max)) std::abort();
            (void)s.format(*v);
        }
    }
    // The bound stops at the last whole chunk: for a size of 10, chunks start at 0 and 4, and the
    // trailing two bytes are unused.
    for (std::size_t i = 0; i + sizeof(float) <= size; i += sizeof(float)) {
        float v;
        // memcpy reads the float without needing the bytes to be aligned.
        std::memcpy(&v, data + i, sizeof v);
        for (const ParamSpec& s : SPECS) {
            (void)s.format(v);
            (void)s.label_of(v);
            (void)s.normalize(v);
            const float d = s.denormalize(v);
            // Any non-NaN position, the infinities included, must denormalize into min..max; NaN
            // positions are exempt.
            if (!std::isnan(v) && !(d >= s.min && d <= s.max)) std::abort();
        }
    }
    return 0;
}
