#pragma once
// The ordered record of the model's changes, followed by several readers with cursors of their own.
//
// Every event has a sequence number (the n-th event ever pushed has n - 1). A reader's cursor is
// the number of the first event it has not read; cursors belong to the readers, and `compact`
// drops what every attached reader has passed. A reader that stops reading for a long time (the
// editor view while no window is open) detaches its cursor so that it holds nothing back, and
// attaches again at the current end when it resumes.
//
// Main thread only. In steady state (readers keeping up) pushing reuses the ring's storage.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

#include "skeinframe_model/log_event.hpp"

namespace skeinframe {

class EventLog;

/// The events a `read` handed out: a range of sequence numbers looked up in the log on access,
/// so it stays valid while the log grows. Events a later `compact` dropped are no longer in it.
class LogView {
public:
    /// Walks the view oldest first; yields events by value (nothing refers into the ring).
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = LogEvent;
        using difference_type = std::ptrdiff_t;
        using reference = LogEvent;
        using pointer = void;

        Iterator() = default;
        LogEvent operator*() const;
        Iterator& operator++() {
            ++seq_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++seq_;
            return old;
        }
        /// The sequence number of the event under the iterator.
        std::uint64_t seq() const { return seq_; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.seq_ == b.seq_; }

    private:
        friend class LogView;
        Iterator(const EventLog* log, std::uint64_t seq) : log_(log), seq_(seq) {}
        const EventLog* log_ = nullptr;
        std::uint64_t seq_ = 0;
    };

    LogView() = default;
    Iterator begin() const { return {log_, first_held()}; }
    Iterator end() const { return {log_, last_}; }
    /// Number of the view's events still held.
    std::size_t size() const { return static_cast<std::size_t>(last_ - first_held()); }
    bool empty() const { return size() == 0; }
    /// The i-th event still held, oldest first.
    LogEvent operator[](std::size_t i) const;
    /// Sequence number one past the view's newest event (the reader's new cursor).
    std::uint64_t last() const { return last_; }

private:
    friend class EventLog;
    LogView(const EventLog* log, std::uint64_t first, std::uint64_t last) : log_(log), first_(first), last_(last) {}
    std::uint64_t first_held() const;
    const EventLog* log_ = nullptr;
    std::uint64_t first_ = 0;
    std::uint64_t last_ = 0;
};

/// The model's event log: every value change, gesture begin and gesture end, in order.
class EventLog {
public:
    /// The cursor of a detached reader: it reads nothing and holds nothing back.
    static constexpr std::uint64_t DETACHED = UINT64_MAX;

    void push(const LogEvent& event);
    /// The unread events from `cursor` to the newest, oldest first; the cursor moves past the newest.
    /// A cursor older than `base` starts at the oldest held event; one beyond the end reads nothing
    /// and is moved back to the end; a detached cursor reads nothing and stays detached.
    LogView read(std::uint64_t& cursor) const;
    /// Drops the events every attached reader has read; detached cursors are ignored, and when
    /// every cursor is detached everything is dropped. An empty list changes nothing.
    void compact(std::span<const std::uint64_t> cursors);
    void compact(std::initializer_list<std::uint64_t> cursors) { compact({cursors.begin(), cursors.size()}); }
    /// Detaches a reader's cursor.
    static void detach(std::uint64_t& cursor) { cursor = DETACHED; }
    /// Attaches a reader's cursor at the current end: it will read what is pushed from now on.
    void attach(std::uint64_t& cursor) const { cursor = end(); }

    /// Sequence number of the oldest event still held.
    std::uint64_t base() const { return base_; }
    std::size_t size() const { return count_; }
    /// Sequence number the next pushed event gets (`base` + number held).
    std::uint64_t end() const { return base_ + count_; }
    /// The held event with sequence number seq; any other number stops the program.
    LogEvent at(std::uint64_t seq) const;
    /// Slots of the ring's storage (grows only while readers fall behind).
    std::size_t capacity() const { return ring_.size(); }

private:
    std::vector<LogEvent> ring_;  // power-of-two size, or empty
    std::size_t head_ = 0;        // slot of the event numbered base_
    std::size_t count_ = 0;
    std::uint64_t base_ = 0;
};

}  // namespace skeinframe
