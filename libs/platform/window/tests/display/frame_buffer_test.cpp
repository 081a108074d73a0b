/*
 * Checks a FrameBuffer opened on a child window's connection. It tests that presented words reach
 * the screen unchanged, that only damaged rectangles are copied and are cut to the buffer, how the
 * buffer's age follows presents and resizes, that images over one request's size still arrive, and
 * which sizes are refused. Every test runs twice, with shared memory and without, through the
 * suite's boolean parameter. Each test opens the window, waits for its first draw, then opens the
 * buffer. Results are read back from the display only after the window's connection is synced.
 */
#include "platform_window/frame_buffer.hpp"

#include <gtest/gtest.h>

#include "platform_window/window.hpp"
#include "platform_window_testing/recording_handler.hpp"
#include "platform_window_testing/test_display.hpp"

namespace skeinframe::window {
namespace {

using testkit::pump_until;
using testkit::Record;

// A picture every pixel of which differs from its neighbours' and from the background.
std::uint32_t pattern(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Each seed shifts the top two bytes, so seeds 1 and 2 at the same pixel always differ by one
    // in the top byte and the damage test can tell old words from new. For x=1, y=2, seed 1 the
    // word is 0x080D03: (7+1)<<16, (10+3)<<8 and 1^2.
    return ((x * 7 + seed) & 0xFF) << 16 | ((y * 5 + seed * 3) & 0xFF) << 8 | ((x ^ y) & 0xFF);
}

// Writes row-major at y * width + x, so pixels must hold at least width * height words; the row
// index is widened to size_t before the multiply.
void paint(BufferView view, std::uint32_t seed) {
    for (std::uint32_t y = 0; y < view.height; ++y) {
        for (std::uint32_t x = 0; x < view.width; ++x)
            view.pixels[std::size_t{y} * view.width + x] = pattern(x, y, seed);
    }
}

// Shared memory on (the default) and off (forced by the environment), for every test below.
class FrameBufferOnWindow : public testkit::SharedMemoryDisplayTest {
protected:
    void SetUp() override {
        SharedMemoryDisplayTest::SetUp();
        if (IsSkipped()) return;
        // The parent is wide enough for the smaller children, and the largest test reads back 1920
        // columns to match its width.
        parent = display->make_parent(1920, 1080);
    }

    void open_child(LogicalSize size) {
        WindowSettings settings;
        settings.size = size;
        settings.parent = ParentWindow::xcb(parent);
        auto opened = open(settings, testkit::recording(record));
        ASSERT_TRUE(opened) << opened.error().message;
        window.emplace(std::move(*opened));
        // Waits for the first draw, so the handler has run and the record's context can give the
        // connection and window id the buffer is made on.
        pump_until(*window, [&] { return record->draws > 0; });
        auto made = open_frame_buffer(record->context->connection(), record->context->window_id());
        ASSERT_TRUE(made) << made.error().message;
        buffer = std::move(*made);
        // The parameter is true in the run where shared memory is expected and false where the
        // environment turns it off.
        EXPECT_EQ(buffer->shared_memory(), GetParam());
    }

    // What the window shows, once the server has handled the window's requests.
    std::vector<std::uint32_t> shown(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h) const {
        // Buffer requests go out on the window's own connection while pixels are read through the
        // display's, so without this round trip the read could come before the server had handled
        // the image.
        testkit::sync(record->context->connection().get());
        return display->pixels(record->context->window_id(), x, y, w, h);
    }

    // Same row-major order as paint, so a whole-window read compares word for word.
    static std::vector<std::uint32_t> expected(std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
        std::vector<std::uint32_t> words;
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) words.push_back(pattern(x, y, seed));
        }
        return words;
    }

    xcb_window_t parent = 0;
    std::shared_ptr<Record> record = std::make_shared<Record>();
    // Optional and a pointer because both are made only in open_child, after the fixture is built.
    std::optional<Window> window;
    std::unique_ptr<FrameBuffer> buffer;
};

TEST_P(FrameBufferOnWindow, TheWindowShowsExactlyThePresentedWords) {
    open_child({160, 90});
    auto view = buffer->buffer();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->width, 160u);
    EXPECT_EQ(view->height, 90u);
    // Age 0: a fresh buffer holds no earlier frame.
    EXPECT_EQ(view->age, 0);
    paint(*view, 1);
    const DamageRect whole{0, 0, 160, 90};
    ASSERT_TRUE(buffer->present({&whole, 1}));
    EXPECT_EQ(shown(0, 0, 160, 90), expected(160, 90, 1));
}

TEST_P(FrameBufferOnWindow, PresentingDamagedRectanglesChangesOnlyThem) {
    open_child({120, 80});
    const DamageRect whole{0, 0, 120, 80};
    paint(*buffer->buffer(), 1);
    ASSERT_TRUE(buffer->present({&whole, 1}));

    auto view = buffer->buffer();
    // Age 1: the buffer handed out now still holds the frame just presented.
    EXPECT_EQ(view->age, 1);
    paint(*view, 2);
    // The second reaches past the buffer and is cut; the empty one shows nothing.
    const DamageRect damage[] = {{10, 5, 30, 20}, {100, 70, 50, 50}, {0, 0, 0, 10}};
    // The first rectangle covers x 10..39, y 5..24; the second is cut to x 100..119, y 70..79; the
    // zero-width one adds nothing. The rest was repainted with seed 2 too but must still show seed
    // 1, since only damage is copied.
    ASSERT_TRUE(buffer->present(damage));
    const auto pixels = shown(0, 0, 120, 80);
    for (std::uint32_t y = 0; y < 80; ++y) {
        for (std::uint32_t x = 0; x < 120; ++x) {
            const bool damaged = (x >= 10 && x < 40 && y >= 5 && y < 25) || (x >= 100 && y >= 70);
            ASSERT_EQ(pixels[y * 120 + x], pattern(x, y, damaged ? 2 : 1)) << x << "," << y;
        }
    }
}

TEST_P(FrameBufferOnWindow, TheBufferAgeSaysWhenItHoldsThePreviousFrame) {
    open_child({40, 30});
    const DamageRect whole{0, 0, 40, 30};
    // A buffer handed out twice with no present between stays at age 0.
    EXPECT_EQ(buffer->buffer()->age, 0) << "before the first present";
    EXPECT_EQ(buffer->buffer()->age, 0) << "handed out again without a present";
    ASSERT_TRUE(buffer->present({&whole, 1}));
    EXPECT_EQ(buffer->buffer()->age, 1) << "after a present";
    // Handing out after a present counts as a write, so the next hand-out is back at age 0.
    EXPECT_EQ(buffer->buffer()->age, 0) << "written since the present";
    ASSERT_TRUE(buffer->present({&whole, 1}));
    ASSERT_TRUE(buffer->resize(40, 30));
    EXPECT_EQ(buffer->buffer()->age, 1) << "a resize to the same size keeps the contents";
    ASSERT_TRUE(buffer->present({&whole, 1}));
    // A different width drops the contents: age 0 and a view of 50 × 30 = 1500 words.
    ASSERT_TRUE(buffer->resize(50, 30));
    const auto view = buffer->buffer();
    EXPECT_EQ(view->age, 0) << "after a resize";
    EXPECT_EQ(view->pixels.size(), 50u * 30u);
    EXPECT_EQ(buffer->width(), 50u);
}

TEST_P(FrameBufferOnWindow, AResizedBufferFillsTheResizedWindow) {
    open_child({40, 30});
    // The window is resized first and the buffer only after the resize event arrives, so the
    // presented image fits the new size.
    ASSERT_TRUE(record->context->resize({200, 120}));
    ASSERT_TRUE(pump_until(*window, [&] { return !record->resizes.empty(); }));
    ASSERT_TRUE(buffer->resize(200, 120));
    paint(*buffer->buffer(), 3);
    const DamageRect whole{0, 0, 200, 120};
    ASSERT_TRUE(buffer->present({&whole, 1}));
    EXPECT_EQ(shown(0, 0, 200, 120), expected(200, 120, 3));
}

TEST_P(FrameBufferOnWindow, ImagesLargerThanARequestStillArriveWhole) {
    // 7200 × 600 words are more than the 16 MiB of the largest request: without shared
    // memory they go in strips. What the screen shows of them is read back.
    open_child({7200, 600});
    paint(*buffer->buffer(), 4);
    const DamageRect whole{0, 0, 7200, 600};
    // 7200 × 600 × 4 bytes = 17,280,000, above 16 MiB = 16,777,216.
    ASSERT_TRUE(buffer->present({&whole, 1}));
    // Only 1920 columns, the parent's width, are read back and checked.
    const auto pixels = shown(0, 0, 1920, 600);
    ASSERT_EQ(pixels.size(), 1920u * 600u);
    for (std::uint32_t y = 0; y < 600; ++y) {
        for (std::uint32_t x = 0; x < 1920; ++x) ASSERT_EQ(pixels[y * 1920 + x], pattern(x, y, 4)) << x << "," << y;
    }
    // A narrow damaged column of full height goes in strips of its own rows.
    paint(*buffer->buffer(), 5);
    // x 200..7199 over all 600 rows is 7000 × 600 × 4 = 16,800,000 bytes, still over one request.
    const DamageRect column{200, 0, 7000, 600};
    ASSERT_TRUE(buffer->present({&column, 1}));
    // Columns 190..199 lie left of the damage and keep seed 4; 200..209 show seed 5.
    const auto after = shown(190, 0, 20, 600);
    for (std::uint32_t y = 0; y < 600; ++y) {
        for (std::uint32_t x = 0; x < 20; ++x) ASSERT_EQ(after[y * 20 + x], pattern(190 + x, y, x >= 10 ? 5 : 4));
    }
}

TEST_P(FrameBufferOnWindow, ABadSizeIsRefused) {
    open_child({40, 30});
    // Zero on either side and 32768, one past the upper bound, each get the same refusal.
    for (const auto& [w, h] : {std::pair{0u, 10u}, {10u, 0u}, {32768u, 10u}}) {
        EXPECT_EQ(buffer->resize(w, h).error().message, "a frame buffer side must be 1 to 32767 pixels");
    }
    // A refused resize keeps the old width.
    EXPECT_EQ(buffer->width(), 40u);
}

// Bool gives two runs, false then true, each named by path_name.
INSTANTIATE_TEST_SUITE_P(SharedMemory, FrameBufferOnWindow, ::testing::Bool(), FrameBufferOnWindow::path_name);

}  // namespace
}  // namespace skeinframe::window
