// Opening and closing the editor many times, and destroying the instance with the editor open,
// leave no window, no X client or resource and no memory behind. Also built with
// AddressSanitizer, whose leak check then runs over the whole process at exit.

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>

#include "editor_host.hpp"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's count of the bytes its allocator hands out now (g++ ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace host {
namespace {

// Bytes the process holds on its heap now.
std::size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// What an open editor may leave on the heap for good: the per-thread typeface and glyph cache
// and the asset store are made on the first open; nothing grows after that.
constexpr std::size_t SLACK = 256 * 1024;

class EditorLifetime : public EditorHost {
protected:
    // The server takes a closed connection down after the client has gone: what is connected
    // once two readings 20 ms apart agree.
    std::optional<skeinframe::window::testkit::TestDisplay::Usage> settled_usage() const {
        auto last = display->usage();
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            auto now = display->usage();
            if (now == last) return now;
            last = now;
        }
        return last;
    }

    void open_tick_close() {
        ASSERT_TRUE(open_editor());
        tick();
        tick();
        gui().destroy(instance().raw);
    }
};

TEST_F(EditorLifetime, OpeningAndClosingAHundredTimesLeavesNothingBehind) {
    open_tick_close();  // the first open makes what lives on with the thread
    const auto before = settled_usage();
    ASSERT_TRUE(before) << "the server has no X-Resource extension";
    const std::size_t heap = heap_in_use();
    for (int i = 0; i < 100 && !HasFatalFailure(); ++i) open_tick_close();
    display->sync();
    EXPECT_TRUE(display->children(parent).empty());
    EXPECT_EQ(settled_usage(), before);
    EXPECT_LE(heap_in_use(), heap + SLACK) << "grew from " << heap;
    EXPECT_TRUE(host.timers.empty());
}

TEST_F(EditorLifetime, DestroyingTheInstanceWithTheEditorOpenLeavesNothingBehind) {
    open_tick_close();
    const auto before = settled_usage();
    ASSERT_TRUE(before);
    const std::size_t heap = heap_in_use();
    ASSERT_TRUE(open_editor());
    tick_for(50);
    ASSERT_NE(editor_window(), 0u);
    plugin.reset();
    display->sync();
    EXPECT_TRUE(display->children(parent).empty());
    EXPECT_EQ(settled_usage(), before);
    EXPECT_TRUE(host.timers.empty()) << "the instance gave its timer back";
    plugin = std::make_unique<Plugin>(host);  // the instance the baseline counted
    EXPECT_LE(heap_in_use(), heap + SLACK) << "grew from " << heap;
}

}  // namespace
}  // namespace host
