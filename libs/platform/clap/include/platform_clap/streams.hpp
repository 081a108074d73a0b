#pragma once
// The host's state streams, read to their end or written in full.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform_clap/stream.hpp"

namespace skeinframe::clap {

/// What reading a stream to its end gave.
struct StreamRead {
    enum class Outcome : std::uint8_t {
        Complete,  ///< `bytes` is the whole stream
        Failed,    ///< a read error, an answer larger than asked, or no stream
        TooLong,   ///< the stream holds more than the limit; the rest was left unread
    };
    Outcome outcome = Outcome::Failed;
    std::vector<std::uint8_t> bytes;
};

/// A stream the host lends for a state load.
class InStream {
public:
    explicit InStream(const clap_istream* stream) noexcept : stream_(stream) {}

    /// Reads up to the stream's end straight into the result, asking first for FIRST_READ bytes,
    /// then for as many as came so far up to READ_CHUNK a call, and never for more than one byte
    /// past `limit`.
    StreamRead read_all(std::size_t limit) const;

private:
    const clap_istream* stream_;
};

/// The bytes the first read of `InStream::read_all` asks for, and the most any read asks for.
inline constexpr std::size_t FIRST_READ = std::size_t{4} << 10;
inline constexpr std::size_t READ_CHUNK = std::size_t{64} << 10;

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

}  // namespace skeinframe::clap
