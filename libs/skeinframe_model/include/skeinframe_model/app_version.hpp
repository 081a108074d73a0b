#pragma once
// The running product's name and version, and the rule of which presets and libraries it reads.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "skeinframe_base/result.hpp"

namespace skeinframe {

/// (major, minor) of a "major.minor.patch" text (pieces split at ".", "-" and "+"; the first
/// three must be runs of ASCII digits that fit 64 bits; anything after them is ignored).
std::optional<std::pair<std::uint64_t, std::uint64_t>> major_minor(std::string_view version);

/// The running product: its name ("Tallowin") and version ("0.3.1").
struct AppVersion {
    std::string_view product;
    std::string_view version;

    /// Whether a preset or library made by `product` at `version` may be loaded: the product must
    /// match (ASCII case ignored) and the version must have the app's major and minor (a missing
    /// version counts as "0.1.0"). Fails with the text the user is shown.
    Result<void> accepts(std::optional<std::string_view> made_by, std::optional<std::string_view> made_version) const;
};

}  // namespace skeinframe
