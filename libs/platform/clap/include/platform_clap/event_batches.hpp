#pragma once
// The host's input events grouped by sample time, so that changes land between stretches of
// audio and never inside one.

#include <cstdint>
#include <optional>
#include <utility>

#include "platform_clap/event_lists.hpp"

namespace skeinframe::clap {

/// One end of a range of samples.
struct Bound {
    enum class Kind : std::uint8_t { Included, Excluded, Unbounded };
    Kind kind = Kind::Unbounded;
    std::uint32_t value = 0;

    static constexpr Bound included(std::uint32_t v) noexcept { return {Kind::Included, v}; }
    static constexpr Bound excluded(std::uint32_t v) noexcept { return {Kind::Excluded, v}; }
    static constexpr Bound unbounded() noexcept { return {Kind::Unbounded, 0}; }
    friend constexpr bool operator==(const Bound&, const Bound&) = default;
};

/// The samples a group covers.
struct SampleRange {
    Bound start;
    Bound end;
    friend constexpr bool operator==(const SampleRange&, const SampleRange&) = default;
};

/// The group's range as [start, end) within a block of `frames`: the start is the bound's value
/// when included, one past it when excluded, 0 when open; the end is one past the value when
/// included, the value when excluded, `frames` when open; both limited to `frames`, and an end
/// before the start gives an empty range at the start.
std::pair<std::uint32_t, std::uint32_t> batch_range(SampleRange range, std::uint32_t frames) noexcept;

/// One group: the events [first, last) of the list, stamped with the group's time, and the
/// stretch of audio that follows them.
struct EventBatch {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    SampleRange range;
    friend constexpr bool operator==(const EventBatch&, const EventBatch&) = default;
};

/// Walks the input events group by group. The first group starts at sample 0 and holds the
/// events at time 0; every later time starts a group that holds the events stamped with it and
/// covers the audio up to the next group's time, the last one running to the block's end. An
/// event stamped earlier than the group before it (a list out of order) joins the current group.
/// Allocates nothing.
class EventBatches {
public:
    explicit EventBatches(const InputEvents& events) noexcept : events_(&events) {}

    /// The next group; none after the last.
    std::optional<EventBatch> next() noexcept;

private:
    std::uint32_t time_of(std::uint32_t index) const noexcept;

    const InputEvents* events_;
    std::uint32_t pos_ = 0;
    std::uint32_t time_ = 0;
    bool opened_ = false;  // the event at pos_ was read and opened the current group
    bool done_ = false;
};

}  // namespace skeinframe::clap
