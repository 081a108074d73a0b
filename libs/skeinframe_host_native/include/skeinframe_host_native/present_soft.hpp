#pragma once
// Frames of the editor into the window's software frame buffer, by damaged rectangles or whole.

#include <cstdint>
#include <memory>
#include <span>

#include "platform_raster/pixmap.hpp"
#include "platform_window/frame_buffer.hpp"
#include "skeinframe_base/result.hpp"
#include "skeinframe_core/rect.hpp"

struct xcb_connection_t;

namespace skeinframe::present {

/// Copies one rectangle of the frame into buffer words 0x00RRGGBB (alpha dropped; the frames
/// are opaque). The buffer has rows of the frame's width; a rectangle outside the frame stops
/// the program, an empty one writes nothing.
void convert_rect(const raster::Pixmap& frame, const IRect& rect, std::span<std::uint32_t> buffer);

/// The frame buffer's surface on one editor window; on the window's thread.
class Presenter {
public:
    /// On the window of a display connection; the error is the frame buffer's report.
    static Result<Presenter> make(std::shared_ptr<xcb_connection_t> connection, std::uint32_t window);
    explicit Presenter(std::unique_ptr<window::FrameBuffer> buffer) : buffer_(std::move(buffer)) {}

    /// Resizes the surface to the frame size; a zero side stops the program. The display
    /// scale is not needed by a software surface.
    Result<void> resize(std::uint32_t width, std::uint32_t height, double scale);

    /// Presents a frame of the surface's size. Only the damaged rectangles are copied when the
    /// buffer holds exactly the previous frame (age 1) and neither `repaint_whole` nor an empty
    /// list asks for all of it; `present_whole` then still shows the whole buffer, as after an
    /// expose. Answers whether the whole frame was copied and shown.
    Result<bool> present(const raster::Pixmap& frame, std::span<const IRect> rects, bool repaint_whole,
                         bool present_whole);

    window::FrameBuffer& frame_buffer() { return *buffer_; }

private:
    std::unique_ptr<window::FrameBuffer> buffer_;
};

}  // namespace skeinframe::present
