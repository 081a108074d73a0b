#pragma once
// Byte streams the host lends the plug-in while it saves or loads its state.

#include <cstdint>

namespace skeinframe::clap {

extern "C" {

/// A stream to read from.
struct clap_istream {
    /// The host's own pointer.
    void* ctx;
    /// Reads up to `size` bytes: the count read, 0 at the end, a negative number on error.
    std::int64_t (*read)(const clap_istream* stream, void* buffer, std::uint64_t size);
};

/// A stream to write to.
struct clap_ostream {
    /// The host's own pointer.
    void* ctx;
    /// Writes up to `size` bytes: the count taken (maybe fewer), a negative number on error.
    std::int64_t (*write)(const clap_ostream* stream, const void* buffer, std::uint64_t size);
};

}  // extern "C"

}  // namespace skeinframe::clap
