/*
 * Checks, writes and reads the header that describes a shared word buffer: magic, layout version,
 * parameter count, ring capacity and telemetry block size. Layout::plan validates a capacity and
 * frame before any buffer exists. Layout::write stamps the header, plus the frame capacity inside
 * the telemetry block, into a buffer big enough for the whole layout. read rebuilds a Layout from
 * a buffer's header and rejects each inconsistency as a LayoutError whose text names the values
 * found.
 */
#include "skeinframe_bridge/sab.hpp"

#include <charconv>

#include "skeinframe_bridge/telemetry_block.hpp"

namespace skeinframe::sab {

namespace {

using B = TelemetryBlock;
using Kind = LayoutError::Kind;

// The ring's positions are 32-bit words that wrap; a power-of-two capacity keeps the slot of
// position p at p mod capacity across the wrap.
bool ring_capacity_ok(std::uint32_t c) noexcept { return c >= 2 && (c & (c - 1)) == 0; }

// Formats n in the given base with no locale; 24 characters hold any 64-bit value in base 10 or
// 16.
std::string number(std::uint64_t n, int base = 10) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n, base).ptr;
    return std::string(digits, end);
}

}  // namespace

// Builds each kind's message from the found value, and from the needed value for size and version
// errors; a kind not listed gives an empty string.
std::string LayoutError::text() const {
    switch (kind) {
        case Kind::RingCapacity: return "ring capacity " + number(found) + " is not a power of two of at least 2";
        case Kind::BufferTooSmall:
            return "shared buffer has " + number(found) + " words; its layout needs " + number(needed);
        case Kind::WrongMagic: return "not a skeinframe shared buffer (magic 0x" + number(found, 16) + ")";
        case Kind::LayoutVersion:
            return "shared buffer layout version " + number(found) + "; this build reads version " +
                   number(LAYOUT_VERSION) + "; rebuild both modules together";
        case Kind::TelemetrySize:
            return "shared buffer telemetry block is " + number(found) +
                   " words, not a telemetry block's size; rebuild both modules together";
        case Kind::FrameTooLarge:
            return "a frame of " + number(found) + " words is over the " + number(B::MAX_FRAME) +
                   " a telemetry block holds";
    }
    return {};
}

// Capacity is checked before frame size, so a layout wrong in both reports the capacity.
Checked Layout::plan(std::uint32_t params, std::uint32_t capacity, std::uint32_t frame) {
    if (!ring_capacity_ok(capacity)) return LayoutError{Kind::RingCapacity, capacity};
    if (frame > B::MAX_FRAME) return LayoutError{Kind::FrameTooLarge, frame};
    return Layout(params, capacity, frame);
}

// The telemetry block comes last: the total is the block's start plus its size for this frame.
std::size_t Layout::words() const noexcept { return telemetry() + B::words(frame_); }

// A buffer shorter than the whole layout is refused before any word is stored.
std::optional<LayoutError> Layout::write(SharedWords& buffer) const noexcept {
    if (buffer.len() < words()) return LayoutError{Kind::BufferTooSmall, buffer.len(), words()};
    buffer.store(MAGIC_WORD, MAGIC);
    buffer.store(VERSION_WORD, LAYOUT_VERSION);
    buffer.store(PARAMS_WORD, params_);
    buffer.store(CAPACITY_WORD, capacity_);
    // The header holds the block's size, not the frame; read derives the frame back from it.
    buffer.store(TELEMETRY_WORD, static_cast<std::uint32_t>(B::words(frame_)));
    buffer.store(telemetry() + B::FRAME_CAP, frame_);
    return std::nullopt;
}

Checked read(const SharedWords& buffer) noexcept {
    const std::size_t len = buffer.len();
    if (len < HEADER_WORDS) return LayoutError{Kind::BufferTooSmall, len, HEADER_WORDS};
    if (const std::uint32_t magic = buffer.load(MAGIC_WORD); magic != MAGIC) {
        return LayoutError{Kind::WrongMagic, magic};
    }
    if (const std::uint32_t version = buffer.load(VERSION_WORD); version != LAYOUT_VERSION) {
        return LayoutError{Kind::LayoutVersion, version, LAYOUT_VERSION};
    }
    const std::uint32_t capacity = buffer.load(CAPACITY_WORD);
    if (!ring_capacity_ok(capacity)) return LayoutError{Kind::RingCapacity, capacity};
    const std::uint32_t telemetry = buffer.load(TELEMETRY_WORD);
    // read takes a block's size as words(0) plus two words per frame word, so the excess must be
    // even; for example, an excess of 10 gives frame 5.
    if (telemetry < B::words(0) || (telemetry - B::words(0)) % 2 != 0) {
        return LayoutError{Kind::TelemetrySize, telemetry};
    }
    const std::uint32_t frame = (telemetry - static_cast<std::uint32_t>(B::words(0))) / 2;
    if (frame > B::MAX_FRAME) return LayoutError{Kind::FrameTooLarge, frame};
    const Layout layout(buffer.load(PARAMS_WORD), capacity, frame);
    // The full length can be checked only now, because it depends on the parameter count and
    // capacity read from the header.
    if (len < layout.words()) return LayoutError{Kind::BufferTooSmall, len, layout.words()};
    return layout;
}

}  // namespace skeinframe::sab
