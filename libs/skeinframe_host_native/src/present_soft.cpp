/*
 * Copies rendered frames into a native window's frame buffer and shows them. A Presenter wraps a
 * frame buffer opened for a connection and window, and resize gives that buffer its size. present
 * fails unless the buffer is exactly the frame's size. When the buffer still holds the previous
 * frame and the caller asks for damage only, present copies just the damaged rectangles; otherwise
 * it copies and shows the whole frame. convert_rect does every copy and drops the alpha byte on
 * the way.
 */
#include "skeinframe_host_native/present_soft.hpp"

#include <string>
#include <vector>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe::present {

namespace {

// Buffer words keep red, green and blue of the native pixel word 0xAARRGGBB.
constexpr std::uint32_t RGB = 0x00FFFFFF;

std::string size_text(std::uint32_t w, std::uint32_t h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

// Copies rect from frame into buffer row by row; buffer rows are the frame's width apart, so pixel
// (x, y) is word y * width + x. For example, width 100 and a rect at (5, 2) start at word 205. A
// rectangle reaching past the frame is fatal, and so is a buffer smaller than the frame.
void convert_rect(const raster::Pixmap& frame, const IRect& rect, std::span<std::uint32_t> buffer) {
    if (rect.is_empty()) return;
    if (rect.x < 0 || rect.y < 0 || rect.right() > frame.width() || rect.bottom() > frame.height()) {
        fatal("present: damage rectangle outside the frame");
    }
    const std::size_t width = frame.width();
    if (buffer.size() < width * frame.height()) fatal("present: the buffer is smaller than the frame");
    const auto x = static_cast<std::size_t>(rect.x);
    for (std::uint32_t r = static_cast<std::uint32_t>(rect.y); r < rect.bottom(); ++r) {
        const std::span<const std::uint32_t> src = frame.row(r).subspan(x, rect.w);
        std::uint32_t* dst = buffer.data() + r * width + x;
        for (std::size_t c = 0; c < src.size(); ++c) dst[c] = src[c] & RGB;
    }
}

Result<Presenter> Presenter::make(std::shared_ptr<xcb_connection_t> connection, std::uint32_t window) {
    auto buffer = window::open_frame_buffer(std::move(connection), window);
    if (!buffer) return fail(std::move(buffer).error());
    return Presenter(std::move(*buffer));
}

Result<void> Presenter::resize(std::uint32_t width, std::uint32_t height, double) {
    // A zero width or height is fatal, and the scale argument is ignored.
    if (width == 0 || height == 0) fatal("present: the frame buffer needs a non-zero size");
    return buffer_->resize(width, height);
}

// Returns false when only the damaged parts were copied and true when the whole frame was
// repainted.
Result<bool> Presenter::present(const raster::Pixmap& frame, std::span<const IRect> rects, bool repaint_whole,
                                bool present_whole) {
    auto view = buffer_->buffer();
    if (!view) return fail(std::move(view).error());
    if (view->width != frame.width() || view->height != frame.height()) {
        return fail("present: the frame is " + size_text(frame.width(), frame.height()) + " but the frame buffer is " +
                    size_text(view->width, view->height));
    }
    const window::DamageRect whole{0, 0, frame.width(), frame.height()};

    // Only a buffer that holds exactly the previous frame can take the damaged parts alone.
    if (!repaint_whole && !rects.empty() && view->age == 1) {
        std::vector<window::DamageRect> damage;
        damage.reserve(rects.size());
        for (const IRect& r : rects) {
            convert_rect(frame, r, view->pixels);
            if (!r.is_empty())
                damage.push_back({static_cast<std::uint32_t>(r.x), static_cast<std::uint32_t>(r.y), r.w, r.h});
        }
        // Only damaged rectangles are copied, even when present_whole asks to show the whole
        // buffer; this works because an age-1 buffer already holds the rest of the frame.
        auto shown = present_whole ? buffer_->present({&whole, 1}) : buffer_->present(damage);
        if (!shown) return fail(std::move(shown).error());
        return false;
    }

    // The buffer holds an older frame, an unknown one, or the caller wants everything, so every
    // pixel is copied.
    convert_rect(frame, IRect{0, 0, frame.width(), frame.height()}, view->pixels);
    if (auto shown = buffer_->present({&whole, 1}); !shown) return fail(std::move(shown).error());
    return true;
}

}  // namespace skeinframe::present
