#pragma once
// The layout of one shared buffer of 32-bit words that holds a whole bridge, for a host target
// whose editor and engine are separate modules sharing memory, and the check each module runs
// before it trusts a buffer the other made.
//
// Words, in order: a header of HEADER_WORDS (magic, layout version, parameter count n, ring
// capacity c, telemetry block size, then the ring's read and write positions, the overflow count
// and the resync and reseed flags, then zeros); the ring of c codec records (4 words each); the
// editor's n values; the host's n values; ceil(n / 32) dirty words; the telemetry block.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "skeinframe_bridge/words.hpp"

namespace skeinframe::sab {

/// The first word of every buffer of this layout.
inline constexpr std::uint32_t MAGIC = 0x534B4652;
/// The layout this build writes and reads.
inline constexpr std::uint32_t LAYOUT_VERSION = 4;

/// Header word numbers.
inline constexpr std::size_t MAGIC_WORD = 0, VERSION_WORD = 1, PARAMS_WORD = 2, CAPACITY_WORD = 3, TELEMETRY_WORD = 4,
                             RING_READ = 5, RING_WRITE = 6, OVERFLOW_WORD = 7, RESYNC_WORD = 8, RESEED_WORD = 9;
inline constexpr std::size_t HEADER_WORDS = 16;
/// Words of one ring record (a 16-byte codec record).
inline constexpr std::size_t RECORD_WORDS = 4;

/// Why a buffer cannot be used.
struct LayoutError {
    enum class Kind : std::uint8_t {
        RingCapacity,    ///< `found`: the capacity, not a power of two of at least 2
        BufferTooSmall,  ///< `found`: the buffer's words; `needed`: what its layout needs
        WrongMagic,      ///< `found`: the first word
        LayoutVersion,   ///< `found`: the buffer's layout version
        TelemetrySize,   ///< `found`: the telemetry words, not 2F + 4128 for any F
        FrameTooLarge,   ///< `found`: the frame words, over MAX_FRAME
    };
    Kind kind;
    std::uint64_t found = 0;
    std::uint64_t needed = 0;

    /// "ring capacity {} is not a power of two of at least 2", "shared buffer has {} words; its
    /// layout needs {}", "not a skeinframe shared buffer (magic 0x{})", "shared buffer layout version
    /// {}; this build reads version 4; rebuild both modules together", "shared buffer telemetry
    /// block is {} words, not a telemetry block's size; rebuild both modules together", "a frame of
    /// {} words is over the 65536 a telemetry block holds".
    std::string text() const;

    friend constexpr bool operator==(const LayoutError&, const LayoutError&) = default;
};

class Layout;
/// A layout, or why there is none.
using Checked = std::variant<Layout, LayoutError>;
Checked read(const SharedWords& buffer) noexcept;

/// Where each part of a bridge lies in a shared buffer (word numbers).
class Layout {
public:
    /// The layout for n parameters, a ring of `capacity` records and frames of `frame` words.
    static Checked plan(std::uint32_t params, std::uint32_t capacity, std::uint32_t frame);

    std::uint32_t params() const noexcept { return params_; }
    std::uint32_t capacity() const noexcept { return capacity_; }
    std::uint32_t frame() const noexcept { return frame_; }

    std::size_t ring() const noexcept { return HEADER_WORDS; }
    std::size_t ui_values() const noexcept { return ring() + RECORD_WORDS * std::size_t{capacity_}; }
    std::size_t host_values() const noexcept { return ui_values() + params_; }
    std::size_t dirty() const noexcept { return host_values() + params_; }
    /// The telemetry block's base word.
    std::size_t telemetry() const noexcept { return dirty() + (std::size_t{params_} + 31) / 32; }
    /// Words of the whole buffer.
    std::size_t words() const noexcept;

    /// Writes the header into a fresh (zeroed) buffer and the telemetry block's frame capacity,
    /// so that `read` of it gives this layout; a buffer of fewer than `words()` words is refused.
    std::optional<LayoutError> write(SharedWords& buffer) const noexcept;

    friend constexpr bool operator==(const Layout&, const Layout&) = default;

private:
    friend Checked read(const SharedWords& buffer) noexcept;
    Layout(std::uint32_t params, std::uint32_t capacity, std::uint32_t frame) noexcept
        : params_(params), capacity_(capacity), frame_(frame) {}

    std::uint32_t params_;
    std::uint32_t capacity_;
    std::uint32_t frame_;
};

/// The layout a buffer's header describes, checked in this order: a whole header, the magic,
/// the layout version, the ring capacity, the telemetry size, the frame size, and a buffer long
/// enough for all of it. Reads only words inside the buffer, and only the header's.
Checked read(const SharedWords& buffer) noexcept;

}  // namespace skeinframe::sab
