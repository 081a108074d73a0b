#pragma once
// Input events for driving panels in tests, a reply shown as text, and where pictures for a
// person go.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "platform_raster/pixmap.hpp"
#include "skeinframe/reply.hpp"
#include "skeinframe_core/raw_event.hpp"
#include "skeinframe_core_testing/widget_test_support.hpp"

namespace panel_events {

using namespace skeinframe;

inline RawEvent down(float x, float y, Modifiers m = {}) { return {raw::Down{m, {x, y}, Button::Left}}; }
inline RawEvent up(float x, float y) { return {raw::Up{{}, {x, y}, Button::Left}}; }
inline RawEvent move(float x, float y) { return {raw::Move{{}, {x, y}}}; }
/// A wheel turn by `lines` (positive: up, towards the top).
inline RawEvent wheel(float lines, float x = 0, float y = 0) { return {raw::Wheel{{}, {x, y}, {0, lines}}}; }
inline RawEvent key(Key k, Modifiers m = {}, bool pressed = true) { return {raw::Key{k, m, pressed}}; }
inline RawEvent released(Key k) { return key(k, {}, false); }
inline RawEvent shifted(Key k) { return key(k, Modifiers{.shift = true}); }
/// A shortcut of the platform (ctrl, which also sets the shortcut flag here).
inline RawEvent ctrl(char32_t c) { return key(Key::character(c), Modifiers{.ctrl = true, .shortcut = true}); }
inline RawEvent typed(char32_t c) { return key(Key::character(c)); }

/// The reply's kind; a repaint also lists its rectangles as "x,y,w,h" each.
inline std::string shown(const Reply& r) {
    std::ostringstream out;
    out << r;
    if (const auto* repaint = std::get_if<Reply::Repaint>(&r.what)) {
        for (const Rect& rect : repaint->rects) out << ' ' << rect.x << ',' << rect.y << ',' << rect.w << ',' << rect.h;
    }
    return out.str();
}

/// Writes a picture under $SKEINFRAME_TEST_OUT (else /tmp) for a person to look at.
inline void write_png(const raster::Pixmap& p, const std::string& name) {
    const auto png = p.encode_png();
    ASSERT_TRUE(png.has_value());
    std::ofstream(widget_test::out_dir() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
}

}  // namespace panel_events
