#pragma once
// The CLAP version that every record of the interface carries, and the compatibility rule.

#include <cstdint>

namespace skeinframe::clap {

extern "C" {

/// A CLAP version: major.minor.revision.
struct clap_version {
    std::uint32_t major;
    std::uint32_t minor;
    std::uint32_t revision;
};

}  // extern "C"

/// The version we are written against and announce: 1.2.2.
inline constexpr clap_version CLAP_VERSION{1, 2, 2};

/// True when a peer announcing `v` speaks a compatible ABI: every 1.x and later (0.x were drafts).
constexpr bool clap_version_is_compatible(clap_version v) noexcept { return v.major >= 1; }

}  // namespace skeinframe::clap
