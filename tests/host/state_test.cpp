// The state extension of a loaded instance: what it saves, what it reads, what it refuses.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "test_host.hpp"

namespace host {
namespace {

// Builds state bytes by hand. raw appends bytes with no length or terminator, numbers are
// little-endian, and f32 stores the float's bit pattern.
struct Blob {
    std::vector<std::uint8_t> bytes;
    Blob& raw(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Blob& u32(std::uint32_t v) {
        // Writes the low byte first: 3 becomes 03 00 00 00.
        for (int s = 0; s < 32; s += 8) bytes.push_back(std::uint8_t(v >> s));
        return *this;
    }
    Blob& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
    Blob& u16(std::uint16_t v) {
        bytes.push_back(std::uint8_t(v));
        bytes.push_back(std::uint8_t(v >> 8));
        return *this;
    }
};

// Sets a few values through the host, as a project would before saving.
void set_some(Plugin& p) {
    InputList in;
    // Sets Gain 7.5, Gamma -0.25, Bit Depth 11, Stereo 0, Decay 300 and Detect 0.
    in.value(0, 1, 7.5).value(0, 3, -0.25).value(0, 4, 11.0).value(0, 8, 0).value(0, 9, 300).value(0, 10, 0);
    OutputList out;
    p.flush(in, out);
}

std::vector<double> values(Plugin& p) {
    std::vector<double> v;
    // -999 marks an id with no value and lies outside every range.
    for (clap_id id = 1; id <= 10; ++id) v.push_back(p.value(id).value_or(-999));
    return v;
}

TEST(State, TheDefaultsSaveAsOneHundredBytes) {
    TestHost host;
    Plugin p(host);
    const auto bytes = p.save();
    ASSERT_TRUE(bytes);
    Blob expected;
    // The 100 bytes are: magic, version 3 and a record count (12 bytes), ten id/value records (80
    // bytes), the zoom (4) and a UI pair count (4).
    expected.raw("KNFM").u32(3).u32(10);
    const float defaults[10] = {0, 0, 0, 4, 0, 0, 100, 2, 115, 1};
    for (std::uint32_t i = 0; i < 10; ++i) expected.u32(i + 1).f32(defaults[i]);
    expected.f32(1.0f).u32(0);
    EXPECT_EQ(*bytes, expected.bytes);
    EXPECT_EQ(bytes->size(), 100u);
}

TEST(State, SaveLoadSaveGivesTheSameBytesAndValues) {
    TestHost host;
    Plugin first(host);
    set_some(first);
    const auto saved = first.save();
    ASSERT_TRUE(saved);

    Plugin second(host);
    ASSERT_TRUE(second.load(*saved));
    EXPECT_EQ(second.save(), saved);
    EXPECT_EQ(values(second), values(first));
    EXPECT_EQ(values(second)[0], 7.5);

    // Loading into an active instance works the same way and asks for no flush while processing.
    Plugin third(host);
    ASSERT_TRUE(third.activate(48000));
    // The counter is reset after activate, so only the load is measured.
    host.flush_requests = 0;
    ASSERT_TRUE(third.load(*saved));
    EXPECT_EQ(third.save(), saved);
    EXPECT_EQ(host.flush_requests, 0);
}

TEST(State, ALoadAsksTheHostToRescanAndFlush) {
    TestHost host;
    Plugin first(host);
    set_some(first);
    const auto saved = first.save();
    Plugin second(host);
    // Both counters are reset after the first instance's flush, so only the load is counted.
    host.rescans = host.flush_requests = 0;
    ASSERT_TRUE(second.load(*saved));
    EXPECT_EQ(host.rescans, 1);
    EXPECT_EQ(host.flush_requests, 1) << "not processing: the host is asked to flush the loaded values";

    // The flush takes the loaded values to the engine without echoing them to the host.
    InputList none;
    OutputList out;
    second.flush(none, out);
    EXPECT_TRUE(out.events.empty());
}

TEST(State, ReadsVersionsOneAndTwo) {
    TestHost host;
    Plugin p(host);
    Blob v1;
    // Version 1 has no zoom. A record for id 11, which matches no parameter, does not stop the
    // load.
    v1.raw("KNFM").u32(1).u32(3).u32(1).f32(5.0f).u32(11).f32(9.0f).u32(9).f32(40.0f);
    ASSERT_TRUE(p.load(v1.bytes));
    EXPECT_EQ(p.value(1), 5.0);
    EXPECT_EQ(p.value(9), 40.0);
    EXPECT_EQ(p.value(7), 100.0) << "parameters absent from the blob go back to their defaults";

    Blob v2;
    // Version 2 adds a zoom after the records but no pair count. Gain, set to 5 by the previous
    // load, is absent here and returns to 0.
    v2.raw("KNFM").u32(2).u32(2).u32(4).f32(8.0f).u32(0xFFFFFFFFu).f32(1.0f).f32(1.1f);
    ASSERT_TRUE(p.load(v2.bytes));
    EXPECT_EQ(p.value(4), 8.0);
    EXPECT_EQ(p.value(1), 0.0);
    // The zoom 1.1 snapped to 1.0 shows in the next save, after the records.
    const auto saved = p.save();
    float zoom = 0;
    // The zoom sits at offset 92, after the 12-byte header and the ten 8-byte records.
    std::memcpy(&zoom, saved->data() + 92, 4);
    EXPECT_EQ(zoom, 1.0f);

    Blob v2_zoom;
    // Has zero records and a zoom of 1.9, which snaps to 2.0, as 1.1 snapped to 1.0.
    v2_zoom.raw("KNFM").u32(2).u32(0).f32(1.9f);
    ASSERT_TRUE(p.load(v2_zoom.bytes));
    std::memcpy(&zoom, p.save()->data() + 92, 4);
    EXPECT_EQ(zoom, 2.0f);
}

TEST(State, RefusesBadBlobsAndKeepsTheInstanceAsItWas) {
    TestHost host;
    Plugin p(host);
    set_some(p);
    const auto before = p.save();
    ASSERT_TRUE(before);
    auto truncated = *before;
    // 91 bytes cut one byte from the last record, which ends at 92.
    truncated.resize(91);
    auto newer = *before;
    // Offset 4 is the low byte of the little-endian version, so the version reads as 4.
    newer[4] = 4;
    auto magic = *before;
    std::memcpy(magic.data(), "MFNK", 4);
    Blob oversized;
    // At eight bytes a record, 0x20000000 records need 2^32 bytes, a size that wraps to 0 in 32
    // bits. The load must still report truncation.
    oversized.raw("KNFM").u32(3).u32(0x20000000u).u32(1).f32(3.0f);
    Blob long_pair;
    // The key of length 3 is complete, but a value length of 60000 is followed by only 5 bytes.
    long_pair.raw("KNFM").u32(3).u32(0).f32(1.0f).u32(1).u16(3).raw("key").u16(60000).raw("short");
    auto huge = *before;
    // One byte over the 1 MiB limit, and it is the size that must be reported.
    huge.resize((std::size_t{1} << 20) + 1);
    Blob crowded;
    crowded.raw("KNFM").u32(3).u32(0).f32(1.0f).u32(4097);
    // 4097 pairs with two zero lengths each. The bytes are complete, so only the count rule can
    // refuse them.
    for (int i = 0; i < 4097; ++i) crowded.u16(0).u16(0);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* detail;
    };
    const Case cases[] = {
        {"truncated", truncated, "labs.ostrel.tallowin: state is truncated\n"},
        {"newer", newer, "labs.ostrel.tallowin: state version 4 is newer than this build supports (3)\n"},
        {"wrong magic", magic, "labs.ostrel.tallowin: not skeinframe state (bad magic)\n"},
        {"empty", {}, "labs.ostrel.tallowin: not skeinframe state (bad magic)\n"},
        {"a record count beyond the bytes", oversized.bytes, "labs.ostrel.tallowin: state is truncated\n"},
        {"a pair length beyond the bytes", long_pair.bytes, "labs.ostrel.tallowin: state is truncated\n"},
        {"over 1 MiB", huge, "labs.ostrel.tallowin: state is larger than 1048576 bytes\n"},
        {"over 4096 UI pairs", crowded.bytes, "labs.ostrel.tallowin: state has 4097 UI-state pairs, more than 4096\n"},
    };
    for (const Case& c : cases) {
        // The log is cleared per case, so the logged check sees only this case's message.
        host.clear_log();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(p.load(c.bytes)) << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.detail) << c.name;
        EXPECT_TRUE(host.logged("invalid state (details on stderr)")) << c.name;
        EXPECT_EQ(p.save(), before) << c.name << ": the instance is unchanged";
    }
}

TEST(State, AStreamThatFailsIsReported) {
    TestHost host;
    Plugin p(host);
    // The read callback returns -1, which signals an error on the first read.
    const clap_istream broken{nullptr, [](const clap_istream*, void*, std::uint64_t) -> std::int64_t { return -1; }};
    EXPECT_FALSE(p.state->load(p.raw, &broken));
    EXPECT_TRUE(host.logged("could not read state"));
    // The write callback accepts 0 bytes on every call, so the save cannot complete.
    const clap_ostream full{nullptr, [](const clap_ostream*, const void*, std::uint64_t) -> std::int64_t { return 0; }};
    EXPECT_FALSE(p.state->save(p.raw, &full));
    EXPECT_TRUE(host.logged("could not write state"));
}

}  // namespace
}  // namespace host
