// Frames presented into a real child window, read back from the X server (and written as
// present_window_<path>.png and present_window_damaged_<path>.png under $SKEINFRAME_TEST_OUT,
// else /tmp, for a person to look at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "frame_words.hpp"
#include "platform_window/window.hpp"
#include "platform_window_testing/test_display.hpp"
#include "skeinframe_host_native/present_soft.hpp"

namespace skeinframe::present {
namespace {

using window::testkit::pump_until;

// These are the frame size in pixels; the window, the presenter and every pixel read-back use
// them.
constexpr std::uint32_t W = 240;
constexpr std::uint32_t H = 90;

// What the test has the window show, and what came of it.
struct Screen {
    // `frame` is what gets presented, and `rects` with `repaint_whole` are passed on as they are;
    // `present_whole` is set by damage() and cleared after each draw, and `results` holds the flag
    // returned by each present.
    std::optional<raster::Pixmap> frame;
    std::optional<Presenter> presenter;
    std::vector<IRect> rects;
    bool repaint_whole = true;
    bool present_whole = false;
    std::vector<bool> results;
    std::shared_ptr<window::WindowContext> context;
};

// Presents the screen's frame on every draw, the whole of it after an expose, as the editor
// window does.
class PresentingHandler final : public window::WindowHandler {
public:
    explicit PresentingHandler(std::shared_ptr<Screen> screen) : screen_(std::move(screen)) {}
    // A failed present becomes a failed draw and records nothing; on success the returned flag is
    // appended, which is what redraw_and_read waits on.
    Result<void> draw() override {
        Screen& s = *screen_;
        auto whole = s.presenter->present(*s.frame, s.rects, s.repaint_whole, s.present_whole);
        if (!whole) return fail(std::move(whole).error());
        s.results.push_back(*whole);
        // Clearing the flag means only the first draw after an expose is asked to present the
        // whole frame.
        s.present_whole = false;
        return ok();
    }
    void damage() override { screen_->present_whole = true; }
    Result<void> resized(window::LogicalSize, double) override { return ok(); }
    window::EventStatus on_event(const window::Event&) override { return window::EventStatus::Captured; }
    void on_timer() override {}

private:
    std::shared_ptr<Screen> screen_;
};

raster::Paint paint(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return raster::Paint::colour(raster::Colour::rgba8(r, g, b));
}

// A small panel: a gradient plate, a groove and three knobs; `turn` moves the knobs' marks.
void draw_panel(raster::Pixmap& p, float turn) {
    const auto id = raster::Transform::identity();
    for (std::uint32_t y = 0; y < H; ++y) {
        // The shade goes from 40 on the top row to 40 + 89 * 60 / 90 = 99 on the bottom row, using
        // integer division; the blue channel adds 12, at most 111.
        const auto shade = static_cast<std::uint8_t>(40 + y * 60 / H);
        p.fill_rect(0, float(y), float(W), 1, paint(shade, shade, static_cast<std::uint8_t>(shade + 12)), id);
    }
    p.fill_rect(10, 70, 220, 6, paint(20, 22, 28), id);
    for (int k = 0; k < 3; ++k) {
        // The knob centres are at x = 45, 120 and 195.
        const float cx = 45 + 75.0f * static_cast<float>(k);
        p.fill_path(*raster::Path::circle(cx, 35, 24), paint(200, 120, 40), raster::FillRule::Winding, id);
        p.fill_path(*raster::Path::circle(cx, 35, 18), paint(60, 60, 70), raster::FillRule::Winding, id);
        // The mark moves right by turn × (k + 1); at turn 3 the marks start at x = 46, 124 and
        // 202, instead of 43, 118 and 193 at turn 0.
        p.fill_rect(cx - 2 + turn * static_cast<float>(k + 1), 19, 4, 10, paint(240, 240, 230), id);
    }
}

raster::Pixmap panel(float turn) {
    auto p = raster::Pixmap::make(W, H);
    draw_panel(*p, turn);
    return std::move(*p);
}

void save_png(const std::vector<std::uint32_t>& words, const std::string& name) {
    auto p = raster::Pixmap::make(W, H);
    for (std::uint32_t y = 0; y < H; ++y) {
        // The words carry no alpha, so every pixel is made opaque before it is encoded.
        for (std::uint32_t x = 0; x < W; ++x) p->row_mut(y)[x] = 0xFF000000 | words[y * W + x];
    }
    const char* dir = std::getenv("SKEINFRAME_TEST_OUT");
    // An unset or empty SKEINFRAME_TEST_OUT falls back to /tmp.
    const std::filesystem::path out = dir && *dir ? dir : "/tmp";
    std::filesystem::create_directories(out);
    const auto png = p->encode_png();
    ASSERT_TRUE(png);
    std::ofstream(out / name, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
}

// The bool parameter selects the presentation path, shared memory or plain image upload; the first
// test checks that the frame buffer really uses the chosen path.
class PresentWindow : public window::testkit::SharedMemoryDisplayTest {
protected:
    void SetUp() override {
        SharedMemoryDisplayTest::SetUp();
        if (IsSkipped()) return;
        window::WindowSettings settings;
        settings.size = {W, H};
        settings.parent = window::ParentWindow::xcb(display->make_parent(400, 300));
        settings.resizable = false;
        auto opened =
            window::open(settings,
                         [this](const std::shared_ptr<window::WindowContext>& context)
                             -> Result<std::unique_ptr<window::WindowHandler>> {
                             screen->context = context;
                             // The presenter is built and sized to W × H at the window's scale
                             // inside the open callback, so a failure there makes window::open
                             // fail and the fixture asserts.
                             auto presenter = Presenter::make(context->connection(), context->window_id());
                             if (!presenter) return fail(std::move(presenter).error());
                             if (auto sized = presenter->resize(W, H, context->scale()); !sized)
                                 return fail(std::move(sized).error());
                             screen->presenter.emplace(std::move(*presenter));
                             screen->frame.emplace(panel(0));
                             return std::unique_ptr<window::WindowHandler>(std::make_unique<PresentingHandler>(screen));
                         });
        ASSERT_TRUE(opened) << opened.error().message;
        win.emplace(std::move(*opened));
    }

    // Redraws, and answers what the window then shows.
    std::vector<std::uint32_t> redraw_and_read() {
        const std::size_t before = screen->results.size();
        // The test waits for a new present result, then syncs the connection so that the server
        // has applied the image before the pixels are read back.
        screen->context->request_redraw();
        EXPECT_TRUE(pump_until(*win, [&] { return screen->results.size() > before; }));
        window::testkit::sync(screen->context->connection().get());
        return display->pixels(screen->context->window_id(), 0, 0, W, H);
    }

    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    std::optional<window::Window> win;
};

TEST_P(PresentWindow, AnExposeLeadsToAPresentedFrameThatTheWindowShows) {
    // The first draw comes from the window's expose, so its flag is expected to be true, meaning
    // the whole frame was presented.
    ASSERT_TRUE(pump_until(*win, [&] { return !screen->results.empty(); }));
    EXPECT_EQ(screen->presenter->frame_buffer().shared_memory(), GetParam());
    EXPECT_TRUE(screen->results.front());
    window::testkit::sync(screen->context->connection().get());
    const auto shown = display->pixels(screen->context->window_id(), 0, 0, W, H);
    EXPECT_EQ(shown, frame_words(*screen->frame));
    save_png(shown, GetParam() ? "present_window_shm.png" : "present_window_put_image.png");
}

TEST_P(PresentWindow, PresentingTheDamagedRectanglesShowsWhatTheWholeFrameWould) {
    ASSERT_TRUE(pump_until(*win, [&] { return !screen->results.empty(); }));
    // The knobs turn: only their marks' rectangles are drawn again and presented.
    screen->frame.emplace(panel(0));
    draw_panel(*screen->frame, 3);
    screen->rects = {{41, 19, 12, 10}, {116, 19, 14, 10}, {191, 19, 16, 10}, {0, 0, 0, 0}};
    // With neither repaint_whole nor present_whole set, the present is expected to return false,
    // which is the partial path.
    screen->repaint_whole = false;
    const auto partial = redraw_and_read();
    EXPECT_FALSE(screen->results.back()) << "the partial path";

    screen->repaint_whole = true;
    const auto whole = redraw_and_read();
    EXPECT_TRUE(screen->results.back());
    EXPECT_EQ(partial, whole);
    EXPECT_EQ(whole, frame_words(*screen->frame));
    // This check shows that turning the knobs actually changed pixels, so the equality above is
    // not trivially true.
    EXPECT_NE(whole, frame_words(panel(0)));
    save_png(partial, GetParam() ? "present_window_damaged_shm.png" : "present_window_damaged_put_image.png");
}

// path_name turns the bool parameter into the suffix of each instance's name.
INSTANTIATE_TEST_SUITE_P(SharedMemory, PresentWindow, ::testing::Bool(), PresentWindow::path_name);

}  // namespace
}  // namespace skeinframe::present
