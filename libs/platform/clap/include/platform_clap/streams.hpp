#pragma once
// The host's state streams, read to their end or written in full.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform_clap/stream.hpp"

namespace skeinframe::clap {

/// A stream the host lends for a state load.
class InStream {
public:
    explicit InStream(const clap_istream* stream) noexcept : stream_(stream) {}

    /// Every byte up to the stream's end; none on a read error, on an answer larger than asked,
    /// or once more than `limit` bytes came.
    std::optional<std::vector<std::uint8_t>> read_all(std::size_t limit) const;

private:
    const clap_istream* stream_;
};

/// A stream the host lends for a state save.
class OutStream {
public:
    explicit OutStream(const clap_ostream* stream) noexcept : stream_(stream) {}

    /// Writes every byte, repeating partial writes; false when a write takes nothing, fails, or
    /// claims more than it was given.
    bool write_all(std::span<const std::uint8_t> bytes) const noexcept;

private:
    const clap_ostream* stream_;
};

/// The most bytes a state load reads before it gives up.
inline constexpr std::size_t STATE_READ_LIMIT = std::size_t{256} << 20;

} // namespace skeinframe::clap
