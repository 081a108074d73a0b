/*
 * Checks whether a preset's product name and version fit this application's own, comparing only
 * the first two numbers of a version text. major_minor splits the trimmed text at '.', '-' or '+'
 * and needs three digit pieces before it answers the first two. AppVersion::accepts turns each
 * mismatch into a failure message that names both sides.
 */
#include "skeinframe_model/app_version.hpp"

#include <array>
#include <limits>
#include <string>

#include "skeinframe_base/number_text.hpp"

namespace skeinframe {

namespace {

// Reads a non-empty run of ASCII digits as an unsigned 64-bit number; a sign, space or any other
// byte, or a value past the type's maximum, gives nothing.
std::optional<std::uint64_t> parse_u64_digits(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto d = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying: v * 10 + d fits only while v is at most (max − d) / 10, so the
        // step that would wrap is refused instead.
        if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

}  // namespace

// Example: "1.2.3-beta" gives the pieces "1", "2" and "3" and answers (1, 2), ignoring the tail;
// "1.2" fails because its second piece has no separator after it, and "1..3" fails on the empty
// piece.
std::optional<std::pair<std::uint64_t, std::uint64_t>> major_minor(std::string_view version) {
    std::string_view rest = text::trim_unicode(version);
    std::array<std::uint64_t, 3> parts{};
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const auto cut = rest.find_first_of(".-+");
        const std::string_view piece = rest.substr(0, cut);
        if (cut == std::string_view::npos && k + 1 < parts.size()) return std::nullopt;  // too few pieces
        const auto v = parse_u64_digits(piece);
        if (!v) return std::nullopt;
        parts[k] = *v;
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    }
    return std::pair{parts[0], parts[1]};
}

Result<void> AppVersion::accepts(std::optional<std::string_view> made_by,
                                 std::optional<std::string_view> made_version) const {
    if (made_by) {
        const std::string_view theirs = text::trim_unicode(*made_by);
        // The product name is compared ASCII case-insensitively after trimming; with no product
        // given at all, only the version is checked.
        if (!text::equal_ascii_nocase(theirs, product)) {
            return fail("it is a " + std::string(theirs) + " preset, not " + std::string(product));
        }
    }
    // A preset that states no version is read as 0.1.0.
    const std::string_view version_text = made_version ? text::trim_unicode(*made_version) : "0.1.0";
    const auto theirs = major_minor(version_text);
    if (!theirs) return fail("its version \u201C" + std::string(version_text) + "\u201D isn't major.minor.patch");
    // Both sides go through major_minor, so patch numbers and suffixes never matter: "2.4.0" and
    // "2.4.9-rc" accept each other.
    const auto ours = major_minor(version);
    if (ours && *ours == *theirs) return ok();
    // When this application's own version does not parse, the message reports 0.0.x.
    const auto [major, minor] = ours.value_or(std::pair<std::uint64_t, std::uint64_t>{0, 0});
    return fail("it was made by " + std::string(product) + " " + std::string(version_text) + "; this is " +
                std::string(version) + ", which reads " + std::to_string(major) + "." + std::to_string(minor) + ".x");
}

}  // namespace skeinframe
