/*
 * Checks that a window can take 32-bit 0x00RRGGBB words as they lie in our memory, then serves it
 * a software buffer. `open_frame_buffer` validates the window's depth, visual, pixel format and
 * byte order, decides whether MIT-SHM may be tried, and calls `allocate` once; that call must
 * precede any other use of XFrameBuffer. The pixels live in a shared memory segment while that
 * works, else in `heap_`. `buffer` hands them out, and `present` clips the damage and sends it by
 * SHM puts or by plain put-image strips. The first SHM fault moves the contents to `heap_` and
 * ends SHM for good.
 */
#include "platform_window/frame_buffer.hpp"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>
#include <vector>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include "x_reply.hpp"

namespace skeinframe::window {

namespace {

constexpr std::uint32_t MAX_SIDE = 32767;
constexpr std::size_t PUT_IMAGE_HEADER_BYTES = 24;
constexpr std::uint8_t DEPTH = 24;
constexpr std::uint8_t BAD_ACCESS = 10;
constexpr std::uint8_t BAD_ALLOC = 11;

// Any non-empty value of the variable disables shared memory, even "0".
bool shared_memory_disabled() {
    const char* v = std::getenv("SKEINFRAME_NO_SHM");
    return v != nullptr && *v != '\0';
}

Result<void> usable_visual(xcb_connection_t* c, xcb_window_t window, std::uint8_t depth) {
    if (depth != DEPTH) return fail("the frame buffer needs a window of depth 24, not " + std::to_string(depth));
    const XReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes) return fail("the frame buffer's window does not exist");
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Pixels are sent as they lie in memory, so the server must read words in our byte order.
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != (std::endian::native == std::endian::little)) {
        return fail("the X server's image byte order differs from ours");
    }
    bool format_ok = false;
    // Only the last listed format of depth 24 counts. It must use 32 bits per pixel with rows
    // padded to 32 bits, so that a buffer row is exactly `width` words.
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == DEPTH) format_ok = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    }
    if (!format_ok) return fail("the X server has no 32-bit pixel format for depth 24");
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s)) {
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                // The first visual whose id matches the window's decides; its masks must place
                // red, green and blue as in 0x00RRGGBB.
                if (v.data->visual_id != attributes->visual) continue;
                const bool rgb =
                    v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
                const bool true_colour =
                    v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR || v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR;
                if (rgb && true_colour) return ok();
                return fail("the frame buffer's window is not of 8-bit RGB true colour");
            }
        }
    }
    return fail("the frame buffer's window has an unknown visual");
}

class XFrameBuffer final : public FrameBuffer {
public:
    XFrameBuffer(std::shared_ptr<xcb_connection_t> connection, xcb_window_t window, bool shm)
        : connection_(std::move(connection)), window_(window), shm_available_(shm) {
        xcb_connection_t* c = connection_.get();
        gc_ = xcb_generate_id(c);
        const std::uint32_t no_exposures = 0;
        // Graphics exposures are off so that the puts below cause no GraphicsExpose or NoExpose
        // events on the connection.
        xcb_create_gc(c, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
        // The limit comes in 4-byte units; xcb reports the BIG-REQUESTS limit when the server has
        // that extension.
        max_request_bytes_ = std::size_t{xcb_get_maximum_request_length(c)} * 4;
    }

    ~XFrameBuffer() override {
        free_shared_memory();
        xcb_free_gc(connection_.get(), gc_);
        xcb_flush(connection_.get());
    }

    // Shared memory while it works, else our own memory; the contents start unknown.
    void allocate(std::uint32_t width, std::uint32_t height) {
        const std::size_t words = std::size_t{width} * height;
        free_shared_memory();
        heap_.clear();
        width_ = width;
        height_ = height;
        age_ = 0;
        // Once shared memory has failed, `shm_available_` stays false, so later resizes go
        // straight to `heap_`.
        if (shm_available_ && allocate_shared_memory(words)) return;
        shm_available_ = false;
        heap_.assign(words, 0);
    }

    Result<BufferView> buffer() override {
        // Handing the buffer out drops its age to 0, so a caller that writes and never presents
        // leaves contents the next caller cannot rely on. Only a successful present sets the age
        // back to 1.
        const std::uint8_t age = age_;
        // The caller may write now; until the next present the contents are its own.
        age_ = 0;
        return BufferView{pixels(), width_, height_, age};
    }

    Result<void> present(std::span<const DamageRect> damage) override {
        std::vector<DamageRect> rects;
        rects.reserve(damage.size());
        for (const DamageRect& d : damage) {
            // Rectangles that start outside the buffer are dropped, and the rest are cut to it:
            // with width 100, x 90 and w 20 give w 10.
            if (d.x >= width_ || d.y >= height_) continue;
            const DamageRect r{d.x, d.y, std::min(d.w, width_ - d.x), std::min(d.h, height_ - d.y)};
            if (r.w != 0 && r.h != 0) rects.push_back(r);
        }
        auto shown = shm_.address ? present_shared(rects) : present_plain(rects);
        if (shown) age_ = 1;
        return shown;
    }

    Result<void> resize(std::uint32_t width, std::uint32_t height) override {
        if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE) {
            return fail("a frame buffer side must be 1 to 32767 pixels");
        }
        // An unchanged size keeps the buffer and its age; any other size reallocates and makes the
        // contents unknown.
        if (width != width_ || height != height_) allocate(width, height);
        return ok();
    }

    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    bool shared_memory() const override { return shm_.address != nullptr; }

private:
    std::span<std::uint32_t> pixels() {
        const std::size_t words = std::size_t{width_} * height_;
        return shm_.address ? std::span<std::uint32_t>(shm_.address, words) : std::span<std::uint32_t>(heap_);
    }

    bool allocate_shared_memory(std::size_t words) {
        xcb_connection_t* c = connection_.get();
        // Four bytes per pixel, readable and writable by our user only.
        const int id = shmget(IPC_PRIVATE, words * 4, IPC_CREAT | 0600);
        if (id < 0) return false;
        void* address = shmat(id, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            shmctl(id, IPC_RMID, nullptr);
            return false;
        }
        const xcb_shm_seg_t seg = xcb_generate_id(c);
        // The attach is checked, read-only for the server, so a server that cannot map the segment
        // fails here rather than at the first present.
        const XReply<xcb_generic_error_t> error(xcb_request_check(c, xcb_shm_attach_checked(c, seg, id, 1)));
        // Marked for removal now: the segment goes when both sides have detached.
        shmctl(id, IPC_RMID, nullptr);
        if (error) {
            shmdt(address);
            return false;
        }
        shm_ = {seg, static_cast<std::uint32_t*>(address)};
        return true;
    }

    void free_shared_memory() {
        if (!shm_.address) return;
        // Both the server's and our attachment are dropped. As the segment was marked for removal
        // at attach time, it goes once both are gone.
        xcb_shm_detach(connection_.get(), shm_.seg);
        shmdt(shm_.address);
        shm_ = {};
    }

    // Every put is checked, so the server has read the segment before the next frame is
    // written into it.
    Result<void> present_shared(const std::vector<DamageRect>& rects) {
        xcb_connection_t* c = connection_.get();
        std::vector<xcb_void_cookie_t> cookies;
        cookies.reserve(rects.size());
        for (const DamageRect& r : rects) {
            cookies.push_back(xcb_shm_put_image_checked(
                c, window_, gc_, static_cast<std::uint16_t>(width_), static_cast<std::uint16_t>(height_),
                static_cast<std::uint16_t>(r.x), static_cast<std::uint16_t>(r.y), static_cast<std::uint16_t>(r.w),
                static_cast<std::uint16_t>(r.h), static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y), DEPTH,
                XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shm_.seg, 0));
        }
        // All puts are sent before any is checked, so their round trips overlap; only the first
        // error code is kept.
        std::uint8_t failed = 0;
        for (const xcb_void_cookie_t cookie : cookies) {
            const XReply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
            if (error && failed == 0) failed = error->error_code;
        }
        if (xcb_connection_has_error(c)) return fail("the X connection is broken");
        if (failed == 0) return ok();
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
        // BadAccess, BadAlloc or the SHM extension's own first error mean shared memory itself
        // failed. Any other error fails the present without a fallback.
        const bool shm_fault = failed == BAD_ACCESS || failed == BAD_ALLOC || (shm && failed == shm->first_error);
        if (!shm_fault) return fail("could not present the frame (X error " + std::to_string(failed) + ")");
        // Shared memory does not work with this server after all: keep the contents in our own
        // memory and send them over the connection from now on.
        const std::span<const std::uint32_t> kept = pixels();
        heap_.assign(kept.begin(), kept.end());
        free_shared_memory();
        shm_available_ = false;
        // The same clipped rectangles now go over the connection, so this frame is still shown.
        return present_plain(rects);
    }

    Result<void> present_plain(const std::vector<DamageRect>& rects) {
        xcb_connection_t* c = connection_.get();
        const std::span<const std::uint32_t> all = pixels();
        for (const DamageRect& r : rects) {
            // Requests are bounded (by BIG-REQUESTS when the server has it): tall rectangles
            // go in strips of whole rows.
            const std::size_t row_bytes = std::size_t{r.w} * 4;
            // A limit of 262140 bytes and a rectangle 1000 pixels wide give (262140 - 24) / 4000 =
            // 65 rows per strip.
            const std::size_t rows_per_strip = (max_request_bytes_ - PUT_IMAGE_HEADER_BYTES) / row_bytes;
            if (rows_per_strip == 0) return fail("a frame buffer row is longer than an X request");
            // Full-width rows lie contiguously in the buffer and are sent in place; narrower
            // rectangles are first copied row by row into `strip_`.
            const bool whole_rows = r.x == 0 && r.w == width_;
            for (std::uint32_t y = r.y; y < r.y + r.h;) {
                const auto rows = static_cast<std::uint32_t>(std::min<std::size_t>(rows_per_strip, r.y + r.h - y));
                const std::uint32_t* data = all.data() + std::size_t{y} * width_;
                if (!whole_rows) {
                    strip_.resize(std::size_t{rows} * r.w);
                    for (std::uint32_t i = 0; i < rows; ++i) {
                        const auto row = all.subspan((std::size_t{y} + i) * width_ + r.x, r.w);
                        std::copy(row.begin(), row.end(), strip_.begin() + std::ptrdiff_t(i) * r.w);
                    }
                    data = strip_.data();
                }
                // The left pad is 0 and the data is rows × width × 4 bytes, which fits the 32-bit
                // scanline pad checked at open.
                xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(r.w),
                              static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(r.x),
                              static_cast<std::int16_t>(y), 0, DEPTH, static_cast<std::uint32_t>(rows * row_bytes),
                              reinterpret_cast<const std::uint8_t*>(data));
                y += rows;
            }
        }
        // xcb_flush returns 0 or less once the connection has failed.
        if (xcb_flush(c) <= 0 || xcb_connection_has_error(c)) return fail("the X connection is broken");
        return ok();
    }

    struct SharedSegment {
        xcb_shm_seg_t seg = 0;
        std::uint32_t* address = nullptr;
    };

    std::shared_ptr<xcb_connection_t> connection_;
    xcb_window_t window_;
    xcb_gcontext_t gc_ = 0;
    bool shm_available_;
    SharedSegment shm_;
    std::vector<std::uint32_t> heap_;   // the buffer while shared memory is not in use
    std::vector<std::uint32_t> strip_;  // rows of a narrow rectangle, for one put
    std::size_t max_request_bytes_ = 0;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint8_t age_ = 0;
};

}  // namespace

Result<std::unique_ptr<FrameBuffer>> open_frame_buffer(std::shared_ptr<xcb_connection_t> connection,
                                                       std::uint32_t window) {
    xcb_connection_t* c = connection.get();
    if (!c || xcb_connection_has_error(c)) return fail("the frame buffer has no X connection");
    const XReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry) return fail("the frame buffer's window does not exist");
    if (auto visual = usable_visual(c, window, geometry->depth); !visual) return fail(std::move(visual).error());

    // Shared memory is tried only when it is not disabled, the server lists the extension, and it
    // answers a version query.
    bool shm = false;
    if (!shared_memory_disabled()) {
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shm_id);
        if (extension && extension->present) {
            const XReply<xcb_shm_query_version_reply_t> version(
                xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
            shm = version != nullptr;
        }
    }
    auto buffer = std::make_unique<XFrameBuffer>(std::move(connection), window, shm);
    // The initial size is the window's current geometry, with each side at least 1 so the buffer
    // is never empty.
    buffer->allocate(std::max<std::uint32_t>(geometry->width, 1), std::max<std::uint32_t>(geometry->height, 1));
    return std::unique_ptr<FrameBuffer>(std::move(buffer));
}

}  // namespace skeinframe::window
