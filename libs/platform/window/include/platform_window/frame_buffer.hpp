#pragma once
// A software frame buffer on a window: one buffer of 0x00RRGGBB words that the caller writes
// and presents by damaged rectangles.

#include <cstdint>
#include <memory>
#include <span>

#include "skeinframe_base/result.hpp"

struct xcb_connection_t;

namespace skeinframe::window {

/// A rectangle of buffer pixels.
struct DamageRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    friend constexpr bool operator==(const DamageRect&, const DamageRect&) = default;
};

/// The writable buffer: width × height words, rows of `width` words, top to bottom.
/// `age` is 1 when it holds exactly the frame presented last, 0 when its contents are unknown
/// (after a resize, before the first present, or when it was handed out without a present).
struct BufferView {
    std::span<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t age = 0;
};

/// The frame buffer. One writer on the window's thread.
class FrameBuffer {
public:
    virtual ~FrameBuffer() = default;

    /// The buffer to write the next frame into, with its age.
    virtual Result<BufferView> buffer() = 0;
    /// Shows the given rectangles of the buffer in the window (cut to the buffer; empty ones
    /// are skipped); the buffer's age becomes 1.
    virtual Result<void> present(std::span<const DamageRect> damage) = 0;
    /// A new size, 1 to 32767 pixels each way; the contents become unknown (age 0) unless the
    /// size is unchanged.
    virtual Result<void> resize(std::uint32_t width, std::uint32_t height) = 0;
    virtual std::uint32_t width() const = 0;
    virtual std::uint32_t height() const = 0;
    /// True while frames go through MIT-SHM shared memory rather than the X connection.
    virtual bool shared_memory() const { return false; }
};

/// The frame buffer of an X window of 24-bit true colour, sized to the window: MIT-SHM images
/// when the server has the extension and SKEINFRAME_NO_SHM is unset or empty, plain images
/// otherwise (and from the first failure of shared memory on). It keeps the connection alive.
Result<std::unique_ptr<FrameBuffer>> open_frame_buffer(std::shared_ptr<xcb_connection_t> connection,
                                                       std::uint32_t window);

}  // namespace skeinframe::window
