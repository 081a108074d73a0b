/*
 * Converts seeds to and from five-character Crockford Base32 text, draws parameter values
 * uniformly over each parameter's range or steps, and joins an adjective with an object to make a
 * random preset name.
 */
#include "skeinframe/random.hpp"

#include "skeinframe_base/number_text.hpp"

namespace skeinframe {

namespace {

constexpr std::string_view CROCKFORD = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// The value of one Crockford Base32 character in either case; I and L are 1, O is 0, U none.
std::optional<std::uint32_t> crockford_digit(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'I' || c == 'L') return 1;
    if (c == 'O') return 0;
    const auto at = CROCKFORD.find(c);
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<std::uint32_t>(at);
}

}  // namespace

// Whitespace is trimmed, then exactly five characters are read, five bits each with the most
// significant first. For example, "00010" gives 32 and "0000z" gives 31.
std::optional<Seed> Seed::parse(std::string_view text) {
    const std::string_view t = text::trim_unicode(text);
    if (t.size() != 5) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : t) {
        const auto d = crockford_digit(c);
        if (!d) return std::nullopt;
        v = (v << 5) | *d;
    }
    return Seed{v};
}

std::string Seed::text() const {
    std::string out(5, '0');
    // Only the low 25 bits are written. Text parsed back equals the seed only when its value is
    // below 2^25.
    for (int k = 0; k < 5; ++k) out[static_cast<std::size_t>(4 - k)] = CROCKFORD[(value >> (5 * k)) & 31u];
    return out;
}

std::vector<float> uniform(Rng& rng, std::span<const ParamSpec> params) {
    std::vector<float> out;
    out.reserve(params.size());
    for (const ParamSpec& spec : params) {
        // Toggles take min or min + 1. Stepped parameters with labels take min plus a label index.
        // A stepped parameter with no labels falls through to the continuous draw.
        const std::size_t labels = spec.kind.tag == ParamKind::Stepped ? spec.kind.labels.size() : 0;
        if (spec.kind.tag == ParamKind::Toggle) {
            out.push_back(spec.clamp(spec.min + static_cast<float>(rng.next_u64() % 2)));
        } else if (labels > 0) {
            out.push_back(spec.clamp(spec.min + static_cast<float>(rng.next_u64() % labels)));
        } else {
            out.push_back(spec.denormalize(rng.next_unit()));
        }
    }
    return out;
}

namespace names {

std::string name(Rng& rng) {
    const auto adj = adjectives();
    const auto obj = objects();
    const std::string_view a = adj[rng.next_u64() % adj.size()];
    const std::string_view o = obj[rng.next_u64() % obj.size()];
    std::string out;
    out.reserve(a.size() + 1 + o.size());
    out.append(a).append(" ").append(o);
    return out;
}

}  // namespace names

}  // namespace skeinframe
