// The event log with several readers. Also built under AddressSanitizer: views handed out by
// `read` must never refer to storage that a later push moved.

#include "skeinframe_model/event_log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model_print.hpp"

using skeinframe::EventLog;
using skeinframe::LogEvent;
using skeinframe::LogView;
using skeinframe::Origin;

namespace {

// The event pushed as number n: its value names its sequence number.
LogEvent event_no(std::uint64_t n) {
    // The index (n mod 7), value n and origin (n mod 3) all come from n, so event_no(it.seq()) can
    // rebuild the exact event any position should hold.
    return LogEvent::changed(skeinframe::param_index(n % 7), static_cast<float>(n), static_cast<Origin>(n % 3));
}

void push_n(EventLog& log, std::uint64_t n) {
    // log.end() is the number the next push will get, so numbering carries on across calls. For
    // example, after five pushes end() is 5 and the next event pushed is event_no(5).
    for (std::uint64_t i = 0; i < n; ++i) log.push(event_no(log.end()));
}

// The sequence numbers a view yields, checked against the events pushed under them.
std::vector<std::uint64_t> seqs(const LogView& view) {
    std::vector<std::uint64_t> out;
    for (auto it = view.begin(); it != view.end(); ++it) {
        // Checked inside the loop, so a wrong event anywhere is reported with its own sequence
        // number.
        EXPECT_EQ(*it, event_no(it.seq())) << "event " << it.seq();
        out.push_back(it.seq());
    }
    return out;
}

// Half-open: range(2, 6) is 2,3,4,5, and range(0, 0) is empty.
std::vector<std::uint64_t> range(std::uint64_t from, std::uint64_t to) {
    std::vector<std::uint64_t> out;
    for (auto i = from; i < to; ++i) out.push_back(i);
    return out;
}

}  // namespace

// Both cursors start at end() = 0. Reading with a moves a to 5, but b at 0 still holds all five
// events, so compaction keeps them. Only once b has read too does base rise to 5 and the log
// empty, and numbering then continues at 5.
TEST(EventLog, EventIsDroppedOnlyWhenEveryReaderHasReadIt) {
    EventLog log;
    std::uint64_t a = log.end(), b = log.end();
    push_n(log, 5);

    EXPECT_EQ(seqs(log.read(a)), range(0, 5));
    EXPECT_EQ(a, 5u);
    log.compact({a, b});
    EXPECT_EQ(log.size(), 5u) << "reader B has read nothing yet";
    EXPECT_EQ(log.base(), 0u);

    EXPECT_EQ(seqs(log.read(b)), range(0, 5)) << "B still sees everything A already read";
    log.compact({a, b});
    EXPECT_EQ(log.size(), 0u);
    EXPECT_EQ(log.base(), 5u);
    push_n(log, 1);
    EXPECT_EQ(log.end(), 6u) << "the next event is number 5";
    EXPECT_EQ(log.at(5), event_no(5));
}

// Each round pushes (round mod 4) events, from 0 to 3. Reader 0 reads every round, reader 1 every
// second round and reader 2 every third. After each compaction base must equal the smallest
// cursor. At the end each reader must have seen 0..end-1 exactly once, with no gap and no repeat.
TEST(EventLog, ThreeReadersAtDifferentPacesEachSeeEveryEventOnce) {
    EventLog log;
    std::uint64_t cursors[3] = {0, 0, 0};
    std::vector<std::uint64_t> seen[3];
    // Reader r reads every (r + 1)-th round; the log always keeps what the slowest has not read.
    for (int round = 1; round <= 60; ++round) {
        push_n(log, static_cast<std::uint64_t>(round % 4));
        for (int r = 0; r < 3; ++r) {
            if (round % (r + 1) != 0) continue;
            for (std::uint64_t s : seqs(log.read(cursors[r]))) seen[r].push_back(s);
            // cursors decays to a pointer over all three readers here, including those that did
            // not read this round.
            log.compact(cursors);
            const std::uint64_t slowest = std::min({cursors[0], cursors[1], cursors[2]});
            ASSERT_EQ(log.base(), slowest) << "round " << round << ", reader " << r;
        }
    }
    for (int r = 0; r < 3; ++r) {
        // A copy, so the final read does not move the shared cursor.
        std::uint64_t c = cursors[r];
        for (std::uint64_t s : seqs(log.read(c))) seen[r].push_back(s);
        EXPECT_EQ(seen[r], range(0, log.end())) << "reader " << r;
    }
}

// After compact({4}) the log holds 4..9. A cursor below base reads from the oldest held event, a
// cursor past the end is pulled back to 10, and DETACHED reads nothing and keeps its value.
TEST(EventLog, ReadFromAnyCursor) {
    // Ten events pushed, the first four dropped: held are 4..9.
    struct Case {
        const char* name;
        std::uint64_t cursor;
        std::vector<std::uint64_t> events;
        std::uint64_t cursor_after;
    };
    const Case cases[] = {
        {"at the end: nothing, cursor stays", 10, {}, 10},
        {"in the middle", 7, {7, 8, 9}, 10},
        {"at base", 4, {4, 5, 6, 7, 8, 9}, 10},
        {"below base: from the oldest held", 1, {4, 5, 6, 7, 8, 9}, 10},
        {"beyond the end: nothing, moved back to the end", 25, {}, 10},
        {"detached: nothing, stays detached", EventLog::DETACHED, {}, EventLog::DETACHED},
    };
    EventLog log;
    push_n(log, 10);
    // A single cursor at 4 lets events 0..3 be dropped.
    log.compact({4});
    ASSERT_EQ(log.base(), 4u);
    for (const Case& c : cases) {
        std::uint64_t cursor = c.cursor;
        const LogView view = log.read(cursor);
        EXPECT_EQ(seqs(view), c.events) << c.name;
        EXPECT_EQ(view.size(), c.events.size()) << c.name;
        EXPECT_EQ(cursor, c.cursor_after) << c.name;
    }
}

// Each case starts with base at 2 and ten events pushed. Cursors below base cannot bring dropped
// events back. Cursors past the end drop everything but keep end at 10. A DETACHED cursor is
// ignored, so if every cursor is detached, everything is dropped.
TEST(EventLog, CompactKeepsWhatTheSlowestAttachedReaderHasNotRead) {
    struct Case {
        const char* name;
        std::vector<std::uint64_t> cursors;
        std::uint64_t base_after;
    };
    const std::uint64_t D = EventLog::DETACHED;
    const Case cases[] = {
        {"no readers: nothing changes", {}, 2},
        {"slowest reader decides", {6, 4, 9}, 4},
        {"a cursor below base drops nothing", {1, 8}, 2},
        {"cursors past the end drop everything held", {12, 30}, 10},
        {"a detached reader holds nothing back", {D, 7}, 7},
        {"every reader detached: everything is dropped", {D, D}, 10},
    };
    for (const Case& c : cases) {
        EventLog log;
        push_n(log, 10);
        log.compact({2});
        log.compact(c.cursors);
        EXPECT_EQ(log.base(), c.base_after) << c.name;
        EXPECT_EQ(log.end(), 10u) << c.name << ": compaction never loses the numbering";
        std::uint64_t all = 0;
        // Cursor 0 is below base, so it reads everything still held, from base_after up.
        EXPECT_EQ(seqs(log.read(all)), range(c.base_after, 10)) << c.name;
    }
}

// slow reads 0..39, then 30 more events arrive. fast still at 0 keeps base at 0 when compacting.
// The view of 40..69 and an iterator into it must then survive 5000 pushes that grow the storage,
// and keep their length of 30 instead of taking in the later events.
TEST(EventLog, ViewStaysValidWhileTheLogGrowsUnderIt) {
    EventLog log;
    std::uint64_t slow = 0, fast = 0;
    push_n(log, 40);
    log.read(slow);
    push_n(log, 30);
    // fast holds everything, so no event is dropped here.
    log.compact({slow, fast});  // fast holds everything: the ring now starts mid-storage
    const LogView view = log.read(slow);
    auto it = view.begin();
    ++it;
    const std::size_t capacity = log.capacity();
    push_n(log, 5000);  // moves the ring to new storage several times
    ASSERT_GT(log.capacity(), capacity);
    EXPECT_EQ(seqs(view), range(40, 70)) << "the view covers what was unread when it was taken";
    EXPECT_EQ(*it, event_no(41)) << "an iterator taken before the pushes";
    EXPECT_EQ(view[29], event_no(69));
    // Nothing was compacted past 0, so fast still reads every event from 0 to 5069.
    EXPECT_EQ(seqs(log.read(fast)), range(0, 5070));
}

// The view covers 0..5. After compaction raises base to 2, the same view yields only 2..5, and
// after base reaches 6 it is empty. A view shrinks to what the log still holds and does not keep
// the dropped events.
TEST(EventLog, ViewOmitsEventsCompactedAfterItWasRead) {
    EventLog log;
    std::uint64_t a = 0, b = 0;
    push_n(log, 6);
    const LogView view = log.read(a);
    // Set by hand, as if b had already read events 0 and 1.
    b = 2;
    log.compact({a, b});
    EXPECT_EQ(seqs(view), range(2, 6)) << "events 0 and 1 are gone";
    EXPECT_EQ(view.size(), 4u);
    log.read(b);
    log.compact({a, b});
    EXPECT_TRUE(view.empty());
    EXPECT_EQ(seqs(view), range(0, 0));
}

// Once the editor's cursor is detached, only the engine's cursor limits compaction, so the log
// empties after every push. attach sets the cursor to end(), which is 1003 at that point, so the
// editor later reads only 1003 and 1004.
TEST(EventLog, DetachedReaderHoldsNothingBackAndReattachesAtTheEnd) {
    EventLog log;
    std::uint64_t engine = log.end(), editor = log.end();
    push_n(log, 3);
    EventLog::detach(editor);  // the editor closes with three events unread
    for (int i = 0; i < 1000; ++i) {
        push_n(log, 1);
        log.read(engine);
        log.compact({engine, editor});
        ASSERT_EQ(log.size(), 0u) << "push " << i;
    }
    EXPECT_EQ(seqs(log.read(editor)), range(0, 0)) << "a detached reader reads nothing";
    EXPECT_EQ(editor, EventLog::DETACHED);

    log.attach(editor);
    EXPECT_EQ(editor, log.end());
    push_n(log, 2);
    log.read(engine);
    log.compact({engine, editor});
    EXPECT_EQ(log.size(), 2u) << "an attached reader holds back what it has not read";
    EXPECT_EQ(seqs(log.read(editor)), range(1003, 1005)) << "only what was pushed after attaching";
}

// Storage reached after the first push must never grow. a reads every round, and b reads every
// third round, so b trails by at most the two rounds since its last read, at most ten events. The
// detached cursor holds nothing back.
TEST(EventLog, StorageStaysBoundedWhileEveryReaderKeepsUp) {
    EventLog log;
    std::uint64_t a = 0, b = 0;
    std::uint64_t detached = EventLog::DETACHED;
    push_n(log, 1);
    const std::size_t capacity = log.capacity();
    for (int i = 0; i < 100000; ++i) {
        push_n(log, 1 + i % 5);  // ends of gestures come in small bursts
        log.read(a);
        if (i % 3 == 0) log.read(b);  // b lags a little
        const std::uint64_t cursors[] = {a, b, detached};
        log.compact(cursors);
    }
    EXPECT_EQ(log.capacity(), capacity);
    EXPECT_LE(log.size(), 15u);
}

// lagging reads at most four events every second round while six arrive over those two rounds, so
// it falls ever further behind. ahead reads everything, so base follows lagging and the oldest
// held event sits mid-storage when growth happens. Every event must still be seen once, in order.
TEST(EventLog, OrderSurvivesGrowthWhileTheRingIsWrapped) {
    // A reader that falls ever further behind while another reads ahead: growth happens with the
    // oldest event in the middle of the storage.
    EventLog log;
    std::uint64_t lagging = 0, ahead = 0;
    std::vector<std::uint64_t> seen;
    for (int i = 0; i < 400; ++i) {
        push_n(log, 3);
        log.read(ahead);
        if (i % 2 == 0) {
            const LogView v = log.read(lagging);
            // Read only part of it: leave the rest for next time.
            auto it = v.begin();
            for (int k = 0; k < 4 && it != v.end(); ++k, ++it) {
                EXPECT_EQ(*it, event_no(it.seq()));
                seen.push_back(it.seq());
            }
            // read() already moved lagging to the end, so it is set back to the first event not
            // taken. When the whole view was consumed, the cursor stays at the end.
            if (it != v.end()) lagging = it.seq();
        }
        log.compact({lagging, ahead});
    }
    for (std::uint64_t s : seqs(log.read(lagging))) seen.push_back(s);
    EXPECT_EQ(seen, range(0, log.end()));
}
