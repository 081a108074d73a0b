/*
 * Checks the software presenter. convert_rect copies a frame's pixels into 0x00RRGGBB buffer
 * words. Presenter chooses between a whole copy and a damage-only copy from the buffer's age, its
 * repaint and present flags, and the rectangles it is given. FakeBuffer serves as the window frame
 * buffer: it records each damage list it presents, fills its words with UNTOUCHED so a test can
 * count what was written, and can be told to fail any of its three calls. frame() and word()
 * derive the same pixel from (x, y), so any written word can be checked against its position.
 */
#include "skeinframe_host_native/present_soft.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace skeinframe::present {
namespace {

using window::BufferView;
using window::DamageRect;
using Rects = std::vector<DamageRect>;

// Buffer words are 0x00RRGGBB, so this never comes from a frame.
constexpr std::uint32_t UNTOUCHED = 0xFF000000;

// A frame buffer in memory that tells what was presented and lets a test set its age.
class FakeBuffer final : public window::FrameBuffer {
public:
    // Every word starts as UNTOUCHED, so untouched() afterwards counts the words no call wrote.
    // The age from construction is handed out unchanged in each BufferView.
    FakeBuffer(std::uint32_t w, std::uint32_t h, std::uint8_t age)
        : w_(w), h_(h), age_(age), words_(w * h, UNTOUCHED) {}

    // When buffer_error is set, fails with exactly that text; otherwise gives a view over the
    // words with the current size and the stored age.
    Result<BufferView> buffer() override {
        if (buffer_error) return fail(*buffer_error);
        return BufferView{words_, w_, h_, age_};
    }
    // Keeps a copy of each damage list in presented, so a test can compare what was announced with
    // what was converted. A set present_error fails before anything is recorded.
    Result<void> present(std::span<const DamageRect> damage) override {
        if (present_error) return fail(*present_error);
        presented.emplace_back(damage.begin(), damage.end());
        return ok();
    }
    // A successful resize refills every word with UNTOUCHED, so counts taken after it start from
    // zero.
    Result<void> resize(std::uint32_t w, std::uint32_t h) override {
        if (resize_error) return fail(*resize_error);
        w_ = w;
        h_ = h;
        words_.assign(w * h, UNTOUCHED);
        return ok();
    }
    std::uint32_t width() const override { return w_; }
    std::uint32_t height() const override { return h_; }

    // Row-major lookup: (3, 2) in an 8-wide buffer is word 19.
    std::uint32_t at(std::uint32_t x, std::uint32_t y) const { return words_[y * w_ + x]; }
    std::size_t untouched() const {
        return static_cast<std::size_t>(std::count(words_.begin(), words_.end(), UNTOUCHED));
    }

    // One entry per successful present, in call order.
    std::vector<Rects> presented;
    // When one of these is set, the matching method fails with that text.
    std::optional<std::string> buffer_error, present_error, resize_error;

private:
    std::uint32_t w_, h_;
    std::uint8_t age_;
    std::vector<std::uint32_t> words_;
};

// An opaque frame whose pixel (x, y) is (x, y, x + y, 255).
raster::Pixmap frame(std::uint32_t w, std::uint32_t h) {
    auto p = raster::Pixmap::make(w, h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            // The bytes wrap, so x + y is stored modulo 256; word() masks with 0xFF to match.
            p->set_rgba_at(x, y, {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x + y), 255});
        }
    }
    return std::move(*p);
}

// The buffer word expected for frame pixel (x, y). For (3, 2) it is 3 << 16 | 2 << 8 | 5 =
// 0x00030205; alpha never appears.
std::uint32_t word(std::uint32_t x, std::uint32_t y) { return x << 16 | y << 8 | ((x + y) & 0xFF); }

TEST(ConvertRect, APixelBecomesItsRedGreenAndBlueInOneWord) {
    auto one = raster::Pixmap::make(1, 1);
    one->set_rgba_at(0, 0, {0x12, 0x34, 0x56, 0xFF});
    std::vector<std::uint32_t> buffer(1, UNTOUCHED);
    // Alpha 0xFF is dropped and the top byte comes out zero.
    convert_rect(*one, {0, 0, 1, 1}, buffer);
    EXPECT_EQ(buffer[0], 0x00123456u);
}

TEST(ConvertRect, CopiesExactlyTheRectangleAndNothingForAnEmptyOne) {
    const raster::Pixmap f = frame(8, 6);
    struct Case {
        IRect rect;
        std::size_t written;
    };
    // Expected counts are width times height: 3 × 4 = 12, the full 8 × 6 = 48, the bottom-right
    // corner 1, and 0 for a zero width or a zero height.
    const Case cases[] = {
        {{2, 1, 3, 4}, 12}, {{0, 0, 8, 6}, 48}, {{7, 5, 1, 1}, 1}, {{3, 3, 0, 2}, 0}, {{3, 3, 2, 0}, 0}};
    for (const Case& c : cases) {
        std::vector<std::uint32_t> buffer(48, UNTOUCHED);
        convert_rect(f, c.rect, buffer);
        std::size_t written = 0;
        for (std::uint32_t y = 0; y < 6; ++y) {
            for (std::uint32_t x = 0; x < 8; ++x) {
                const std::uint32_t w = buffer[y * 8 + x];
                // Any word that was written must match its own position and lie inside the
                // rectangle.
                if (w == UNTOUCHED) continue;
                ++written;
                EXPECT_EQ(w, word(x, y));
                EXPECT_TRUE(x >= std::uint32_t(c.rect.x) && x < c.rect.right() && y >= std::uint32_t(c.rect.y) &&
                            y < c.rect.bottom());
            }
        }
        EXPECT_EQ(written, c.written) << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h;
    }
}

TEST(ConvertRectDeathTest, ARectangleOutsideTheFrameStopsTheProgram) {
    const raster::Pixmap f = frame(8, 6);
    std::vector<std::uint32_t> buffer(48);
    // Each rectangle crosses an edge: an x or y of -1, a right edge at 9 past width 8, or a bottom
    // at 7 past height 6.
    for (const IRect r : {IRect{-1, 0, 2, 2}, IRect{0, -1, 2, 2}, IRect{7, 0, 2, 1}, IRect{0, 5, 1, 2}}) {
        EXPECT_DEATH(convert_rect(f, r, buffer), "present: damage rectangle outside the frame");
    }
}

TEST(Presenter, TakesThePartialPathOnlyForABufferHoldingThePreviousFrame) {
    struct Case {
        const char* name;
        std::uint8_t age;
        std::vector<IRect> rects;
        bool repaint_whole;
        bool present_whole;
        bool whole;  // the result
        std::vector<Rects> presented;
        std::size_t converted;  // words written
    };
    const Rects all{{0, 0, 8, 6}};
    const std::vector<IRect> knob{{2, 1, 3, 2}};
    // Only age 1 with repaint_whole false converts just the damage, 3 × 2 = 6 words. The empty {5,
    // 5, 0, 1} is left out of the presented list. present_whole still converts 6 words but
    // presents the whole frame. No rectangles, age 0 and age 2 all copy 48 words and report true.
    const Case cases[] = {
        {"repaint whole copies everything", 1, knob, true, false, true, {all}, 48},
        {"damage with the previous frame", 1, {{2, 1, 3, 2}, {5, 5, 0, 1}}, false, false, false, {{{2, 1, 3, 2}}}, 6},
        {"present whole after an expose", 1, knob, false, true, false, {all}, 6},
        {"no rectangles", 1, {}, false, false, true, {all}, 48},
        {"contents unknown", 0, knob, false, false, true, {all}, 48},
        {"an older frame", 2, knob, false, false, true, {all}, 48},
    };
    for (const Case& c : cases) {
        auto owned = std::make_unique<FakeBuffer>(8, 6, c.age);
        FakeBuffer& buffer = *owned;
        Presenter presenter(std::move(owned));
        const auto result = presenter.present(frame(8, 6), c.rects, c.repaint_whole, c.present_whole);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(*result, c.whole) << c.name;
        EXPECT_EQ(buffer.presented, c.presented) << c.name;
        // 48 minus the words still UNTOUCHED is the number converted.
        EXPECT_EQ(48 - buffer.untouched(), c.converted) << c.name;
        // (3, 2) lies inside the knob rectangle, so it is written in every case.
        EXPECT_EQ(buffer.at(3, 2), word(3, 2)) << c.name;
    }
}

TEST(Presenter, FrameBufferFailuresComeBackWithTheirText) {
    const raster::Pixmap f = frame(8, 6);
    const std::vector<IRect> knob{{2, 1, 3, 2}};
    // Age 0 takes the full path and age 1 the partial one, so error passing is checked on both.
    for (const bool partial : {false, true}) {
        auto owned = std::make_unique<FakeBuffer>(8, 6, partial ? 1 : 0);
        FakeBuffer& buffer = *owned;
        Presenter presenter(std::move(owned));
        buffer.present_error = "the X connection is broken";
        EXPECT_EQ(presenter.present(f, knob, false, false).error().message, "the X connection is broken");
        // present_error stays set, yet the buffer error is the one reported.
        buffer.buffer_error = "no buffer";
        EXPECT_EQ(presenter.present(f, knob, false, false).error().message, "no buffer");
    }
    Presenter presenter(std::make_unique<FakeBuffer>(8, 6, 1));
    // The mismatch message names both sizes.
    EXPECT_EQ(presenter.present(frame(9, 6), knob, false, false).error().message,
              "present: the frame is 9x6 but the frame buffer is 8x6");
}

TEST(Presenter, ResizeGoesToTheFrameBuffer) {
    auto owned = std::make_unique<FakeBuffer>(8, 6, 1);
    FakeBuffer& buffer = *owned;
    Presenter presenter(std::move(owned));
    // Width and height reach the frame buffer unchanged.
    ASSERT_TRUE(presenter.resize(12, 9, 1.5));
    EXPECT_EQ(buffer.width(), 12u);
    EXPECT_EQ(buffer.height(), 9u);
    buffer.resize_error = "a frame buffer side must be 1 to 32767 pixels";
    // The fake's resize error text comes back exactly as it was set.
    EXPECT_EQ(presenter.resize(40000, 9, 1.0).error().message, "a frame buffer side must be 1 to 32767 pixels");
}

TEST(PresenterDeathTest, AZeroSizeStopsTheProgram) {
    Presenter presenter(std::make_unique<FakeBuffer>(8, 6, 1));
    // The fake would accept a zero side, so this stop comes from Presenter itself.
    EXPECT_DEATH((void)presenter.resize(0, 6, 1.0), "present: the frame buffer needs a non-zero size");
    EXPECT_DEATH((void)presenter.resize(8, 0, 1.0), "present: the frame buffer needs a non-zero size");
}

}  // namespace
}  // namespace skeinframe::present
