// The shared-buffer layout: a buffer one module writes reads back as the same layout in the
// other, the telemetry block inside it works where the layout puts it, and every reason a buffer
// cannot be used is told with its text.

#include "skeinframe_bridge/sab.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <string>

#include "skeinframe_bridge/telemetry_reader.hpp"
#include "skeinframe_bridge/telemetry_tap.hpp"

namespace {

using namespace skeinframe;
using sab::Layout;
using sab::LayoutError;

// Fails the test with the error's text when the plan is refused. std::get then throws
// std::bad_variant_access, and gtest reports that as a failure of the test.
Layout planned(std::uint32_t params, std::uint32_t capacity, std::uint32_t frame) {
    const sab::Checked c = Layout::plan(params, capacity, frame);
    if (const auto* e = std::get_if<LayoutError>(&c)) ADD_FAILURE() << e->text();
    return std::get<Layout>(c);
}

// Turns a Checked result into one string, either the error's text or "accepted", so the cases
// compare plain strings.
std::string told(const sab::Checked& c) {
    if (const auto* e = std::get_if<LayoutError>(&c)) return e->text();
    return "accepted";
}

TEST(SharedBuffer, AWrittenBufferReadsBackAsItsLayout) {
    // With 10 parameters, capacity 1024 and no frame, the layout runs as follows. A 16-word header
    // comes first. The ring takes 4096 words, four per slot. Next come 10 UI values, 10 host
    // values and one dirty word. The telemetry block of 4128 words follows, for 8261 words in all.
    const Layout layout = planned(10, 1024, 0);
    EXPECT_EQ(layout.ring(), 16u);
    EXPECT_EQ(layout.ui_values(), 16u + 4096);
    EXPECT_EQ(layout.host_values(), 4112u + 10);
    EXPECT_EQ(layout.dirty(), 4122u + 10);
    EXPECT_EQ(layout.telemetry(), 4132u + 1) << "ten parameters take one dirty word";
    EXPECT_EQ(layout.words(), 4133u + 4128);
    EXPECT_EQ(planned(33, 2, 0).telemetry() - planned(33, 2, 0).dirty(), 2u) << "33 parameters take two";

    // Three layouts, including zero parameters and the largest frame of 65536 words, each survive
    // write then read as an equal Layout.
    for (const Layout& l : {layout, planned(0, 2, 0), planned(3, 64, 65536)}) {
        AtomicWords buffer(l.words());
        EXPECT_EQ(l.write(buffer), std::nullopt);
        const sab::Checked back = sab::read(buffer);
        ASSERT_EQ(told(back), "accepted");
        EXPECT_EQ(std::get<Layout>(back), l);
    }
}

TEST(SharedBuffer, TheTelemetryBlockWorksWhereTheLayoutPutsIt) {
    const Layout layout = planned(4, 8, 3);
    // The words are held by a shared_ptr because the tap and the reader's SharedArrayWords both
    // keep the same words.
    auto words = std::make_shared<AtomicWords>(layout.words());
    ASSERT_EQ(layout.write(*words), std::nullopt);
    TelemetryTap tap = TelemetryTap::over(words, layout.telemetry());
    TelemetryReader reader = TelemetryReader::over(std::make_unique<SharedArrayWords>(words), layout.telemetry());
    EXPECT_EQ(reader.frame_capacity(), 3u);
    const float frame[] = {1.0f, 2.0f, 3.0f, 4.0f};
    // Publishes four values into a frame of capacity 3, so the reader gets only the first three.
    tap.publish_frame(frame);
    ASSERT_TRUE(reader.poll_frame());
    EXPECT_EQ(std::vector<float>(reader.frame().begin(), reader.frame().end()), (std::vector<float>{1, 2, 3}));
    // With a frame of 3, the layout ends at the second frame buffer's last word. The float 3.0
    // there shows the telemetry block was placed at the very end of the buffer.
    EXPECT_EQ(std::bit_cast<float>(words->load(words->len() - 1)), 3.0f)
        << "the second frame buffer's last data word is the buffer's last";
    EXPECT_EQ(told(sab::read(*words)), "accepted") << "the header is untouched";
}

TEST(SharedBuffer, PlansTellWhyTheyCannotBe) {
    struct Case {
        std::uint32_t capacity, frame;
        std::string text;
    };
    // The capacity must be a power of two of at least 2; 2 and 1<<31 are accepted. A frame may
    // reach 65536 words. When both the capacity and the frame are wrong (3, 70000), the capacity's
    // error is the one told.
    const Case cases[] = {
        {0, 0, "ring capacity 0 is not a power of two of at least 2"},
        {1, 0, "ring capacity 1 is not a power of two of at least 2"},
        {1000, 0, "ring capacity 1000 is not a power of two of at least 2"},
        {2, 0, "accepted"},
        {1u << 31, 0, "accepted"},
        {1024, 65536, "accepted"},
        {1024, 65537, "a frame of 65537 words is over the 65536 a telemetry block holds"},
        {3, 70000, "ring capacity 3 is not a power of two of at least 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(told(Layout::plan(10, c.capacity, c.frame)), c.text);

    AtomicWords short_buffer(planned(10, 4, 0).words() - 1);
    const std::optional<LayoutError> e = planned(10, 4, 0).write(short_buffer);
    ASSERT_TRUE(e);
    // 4181 is the 16-word header, plus a ring of 4 slots at 4 words each, plus 10 + 10 + 1
    // parameter words, plus the 4128-word telemetry block.
    EXPECT_EQ(e->text(), "shared buffer has 4180 words; its layout needs 4181");
    EXPECT_EQ(short_buffer.load(sab::MAGIC_WORD), 0u) << "nothing is written into a buffer too small";
}

TEST(SharedBuffer, ABufferThisBuildCannotUseIsRefusedWithItsReason) {
    const Layout layout = planned(3, 2, 0);  // 16 + 8 + 3 + 3 + 1 + 4128 = 4159 words
    struct Case {
        const char* name;
        std::function<void(AtomicWords&)> spoil;
        std::size_t len;  // of the buffer read
        std::string text;
    };
    // Each case spoils one header word of a correctly written buffer and then reads only c.len of
    // its words. The reader's checks run in this order: a header's 16 words, then magic before
    // version, capacity, the telemetry block's size, the frame's bound, and last the total length.
    // The telemetry word holds 4128 plus two frames: 4130 means a frame of 1, which needs 4159 + 2
    // = 4161 words. The two largest needs exceed 2^32, so the reader's total does not wrap in 32
    // bits. For 0xFFFFFFFF parameters it is 16 + 8 + 2·0xFFFFFFFF + 134217728 dirty words + 4128.
    const std::size_t whole = layout.words();
    const Case cases[] = {
        {"a whole buffer", [](AtomicWords&) {}, whole, "accepted"},
        {"a longer buffer", [](AtomicWords&) {}, whole + 100, "accepted"},
        {"no words", [](AtomicWords&) {}, 0, "shared buffer has 0 words; its layout needs 16"},
        {"less than a header", [](AtomicWords&) {}, 15, "shared buffer has 15 words; its layout needs 16"},
        {"one word short", [](AtomicWords&) {}, whole - 1, "shared buffer has 4158 words; its layout needs 4159"},
        {"a header alone", [](AtomicWords&) {}, 16, "shared buffer has 16 words; its layout needs 4159"},
        {"another magic", [](AtomicWords& w) { w.store(sab::MAGIC_WORD, 0xDEADBEEF); }, whole,
         "not a skeinframe shared buffer (magic 0xdeadbeef)"},
        {"an empty buffer", [](AtomicWords& w) { w.store(sab::MAGIC_WORD, 0); }, whole,
         "not a skeinframe shared buffer (magic 0x0)"},
        {"another version", [](AtomicWords& w) { w.store(sab::VERSION_WORD, 3); }, whole,
         "shared buffer layout version 3; this build reads version 4; rebuild both modules together"},
        {"the magic is told before the version",
         [](AtomicWords& w) {
             w.store(sab::MAGIC_WORD, 1);
             w.store(sab::VERSION_WORD, 3);
         },
         whole, "not a skeinframe shared buffer (magic 0x1)"},
        {"a ring of 6", [](AtomicWords& w) { w.store(sab::CAPACITY_WORD, 6); }, whole,
         "ring capacity 6 is not a power of two of at least 2"},
        {"a telemetry block below the smallest", [](AtomicWords& w) { w.store(sab::TELEMETRY_WORD, 4127); }, whole,
         "shared buffer telemetry block is 4127 words, not a telemetry block's size; rebuild both modules together"},
        {"a telemetry block of an odd frame part", [](AtomicWords& w) { w.store(sab::TELEMETRY_WORD, 4129); }, whole,
         "shared buffer telemetry block is 4129 words, not a telemetry block's size; rebuild both modules together"},
        {"a frame over the largest", [](AtomicWords& w) { w.store(sab::TELEMETRY_WORD, 2 * 65537 + 4128); }, whole,
         "a frame of 65537 words is over the 65536 a telemetry block holds"},
        {"a larger frame than the buffer holds", [](AtomicWords& w) { w.store(sab::TELEMETRY_WORD, 4130); }, whole,
         "shared buffer has 4159 words; its layout needs 4161"},
        {"more parameters than the buffer holds", [](AtomicWords& w) { w.store(sab::PARAMS_WORD, 0xFFFFFFFF); }, whole,
         "shared buffer has 4159 words; its layout needs 8724156470"},
        {"a ring larger than the buffer holds", [](AtomicWords& w) { w.store(sab::CAPACITY_WORD, 1u << 31); }, whole,
         "shared buffer has 4159 words; its layout needs 8589938743"},
    };
    for (const Case& c : cases) {
        // The written buffer is at least `whole` long, so layout.write succeeds even when the copy
        // read back is shorter. In the longer case the extra words stay zero.
        AtomicWords written(std::max(whole, c.len));
        ASSERT_EQ(layout.write(written), std::nullopt);
        c.spoil(written);
        AtomicWords buffer(c.len);
        // Copying just the first c.len words makes every short buffer a true prefix of a written
        // one.
        for (std::size_t i = 0; i < c.len; ++i) buffer.store(i, written.load(i));
        EXPECT_EQ(told(sab::read(buffer)), c.text) << c.name;
    }
}

}  // namespace
