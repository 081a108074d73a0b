/*
 * Tests InStream::read_all and OutStream::write_all against Scripted, a fake CLAP stream that
 * moves at most step bytes a call, can start failing after a set number of calls, or can give one
 * fixed answer to every call. Writes must loop over partial writes and fail on an error, a zero
 * answer or a count larger than what was offered. Reads must grow their asks up to READ_CHUNK and
 * end as Complete, TooLong or Failed. A null stream fails both ways.
 */
#include "platform_clap/streams.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace skeinframe::clap {
namespace {

// A stream that takes or gives at most `step` bytes a call and fails after `fail_after` calls.
struct Scripted {
    std::vector<std::uint8_t> bytes;
    std::size_t pos = 0;
    std::int64_t step = 3;
    int calls = 0;
    int fail_after = 1 << 30;
    std::int64_t answer_override = 0;  // non-zero: answer this instead
    std::size_t largest_ask = 0;       // the most bytes one read asked for
    // ctx is this, so a Scripted must stay where it was built: a copy would still point at the
    // original. The lambdas capture nothing, so they convert to the plain function pointers the C
    // records hold.
    clap_istream in{
        this, [](const clap_istream* s, void* buf, std::uint64_t size) -> std::int64_t {
            auto& me = *static_cast<Scripted*>(s->ctx);
            me.largest_ask = std::max<std::size_t>(me.largest_ask, size);
            // Failing calls are counted too. With fail_after 1, the first call works and the
            // second returns -1.
            if (++me.calls > me.fail_after) return -1;
            if (me.answer_override) return me.answer_override;
            // The answer is the smallest of the ask, step and what is left. At the end that is 0,
            // which is how a read sees end of stream.
            const std::size_t n = std::min<std::size_t>({size, std::size_t(me.step), me.bytes.size() - me.pos});
            std::memcpy(buf, me.bytes.data() + me.pos, n);
            me.pos += n;
            return std::int64_t(n);
        }};
    clap_ostream out{this, [](const clap_ostream* s, const void* buf, std::uint64_t size) -> std::int64_t {
                         auto& me = *static_cast<Scripted*>(s->ctx);
                         if (++me.calls > me.fail_after) return -1;
                         if (me.answer_override) return me.answer_override;
                         const std::size_t n = std::min<std::size_t>(size, std::size_t(me.step));
                         const auto* b = static_cast<const std::uint8_t*>(buf);
                         me.bytes.insert(me.bytes.end(), b, b + n);
                         return std::int64_t(n);
                     }};
};

TEST(OutStream, RepeatsPartialWritesUntilEverythingIsTaken) {
    Scripted s;
    const std::vector<std::uint8_t> data{1, 2, 3, 4, 5, 6, 7};
    EXPECT_TRUE(OutStream(&s.out).write_all(data));
    EXPECT_EQ(s.bytes, data);
}

TEST(OutStream, FailsOnAnErrorAZeroWriteOrAnOverclaim) {
    const std::vector<std::uint8_t> data{1, 2, 3, 4};
    // -1 is an error, 0 makes no progress, and 5 claims more than the 4 bytes offered.
    for (std::int64_t answer : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{5}}) {
        Scripted s;
        s.answer_override = answer;
        // An override of 0 means no override, so setting step to 0 is what makes the real path
        // answer 0.
        if (answer == 0) s.step = 0;
        EXPECT_FALSE(OutStream(&s.out).write_all(data)) << answer;
    }
    EXPECT_FALSE(OutStream(nullptr).write_all(data));
    Scripted s;
    EXPECT_TRUE(OutStream(&s.out).write_all({})) << "nothing to write";
}

using Outcome = StreamRead::Outcome;

TEST(InStream, ReadsToTheEndInPieces) {
    Scripted s;
    s.bytes = {9, 8, 7, 6, 5};
    const StreamRead got = InStream(&s.in).read_all(100);
    EXPECT_EQ(got.outcome, Outcome::Complete);
    EXPECT_EQ(got.bytes, s.bytes);
}

TEST(InStream, AsksForLargeChunksAndStopsOneBytePastTheLimit) {
    Scripted s;
    s.step = std::int64_t{1} << 30;
    s.bytes.resize(300000);
    for (std::size_t i = 0; i < s.bytes.size(); ++i) s.bytes[i] = std::uint8_t(i * 7);
    const StreamRead whole = InStream(&s.in).read_all(300000);
    EXPECT_EQ(whole.outcome, Outcome::Complete);
    EXPECT_EQ(whole.bytes, s.bytes);
    // 4 + 4 + 8 + 16 + 32 KiB is 65536 bytes in five calls. The remaining 234464 bytes take four
    // more calls, and the tenth call answers 0.
    EXPECT_EQ(s.calls, 10) << "asks of 4, 4, 8, 16 and 32 KiB, then of 64 KiB, then the end";
    EXPECT_EQ(s.largest_ask, READ_CHUNK);

    s.pos = 0;
    const StreamRead cut = InStream(&s.in).read_all(100000);
    EXPECT_EQ(cut.outcome, Outcome::TooLong);
    // One byte past the limit is read, which tells TooLong apart from a stream that ends exactly
    // at the limit.
    EXPECT_EQ(s.pos, 100001u) << "the rest is left unread";
    EXPECT_EQ(cut.bytes.size(), 100001u);
}

TEST(InStream, FailsOnAnErrorAnOverclaimOrPastTheLimit) {
    Scripted broken;
    broken.bytes = {1, 2, 3, 4, 5};
    broken.fail_after = 1;
    EXPECT_EQ(InStream(&broken.in).read_all(100).outcome, Outcome::Failed);

    Scripted overclaim;
    overclaim.answer_override = std::int64_t(READ_CHUNK) + 1;
    EXPECT_EQ(InStream(&overclaim.in).read_all(1000000).outcome, Outcome::Failed);

    Scripted big;
    big.bytes.assign(10, 0);
    EXPECT_EQ(InStream(&big.in).read_all(9).outcome, Outcome::TooLong);
    big.pos = 0;
    EXPECT_EQ(InStream(&big.in).read_all(10).outcome, Outcome::Complete) << "exactly the limit";

    EXPECT_EQ(InStream(nullptr).read_all(10).outcome, Outcome::Failed);
}

}  // namespace
}  // namespace skeinframe::clap
