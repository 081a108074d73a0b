#pragma once
// Host event lists for tests: an input list the test fills, and an output list that keeps what
// the plug-in pushed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform_clap/events.hpp"

namespace skeinframe::clap::testing {

/// Input events in the order added (a host sorts them by time; a test may not).
class InputList {
public:
    InputList();
    InputList(const InputList&) = delete;
    InputList& operator=(const InputList&) = delete;

    /// A parameter-value event (cookie none; note id, port, channel and key -1).
    InputList& value(std::uint32_t time, clap_id id, double v);
    InputList& clear();
    std::size_t size() const { return events_.size(); }
    const clap_input_events* raw() const { return &list_; }

    /// Run on the plug-in's thread whenever it asks for the list's size, as it does in each
    /// process call: a test's way to act while a call is under way.
    std::function<void()> on_size;

private:
    std::vector<clap_event_param_value> events_;
    clap_input_events list_{};
};

/// Keeps the parameter values and gestures pushed, in order, and takes every push; other
/// events are taken and not kept. Reserve `events` first where pushes must not allocate.
class OutputList {
public:
    struct Event {
        std::uint16_t type;  ///< CLAP_EVENT_PARAM_VALUE, _GESTURE_BEGIN or _GESTURE_END
        clap_id id;
        double value;  ///< 0 for a gesture
        friend bool operator==(const Event&, const Event&) = default;
    };

    OutputList();
    OutputList(const OutputList&) = delete;
    OutputList& operator=(const OutputList&) = delete;
    const clap_output_events* raw() const { return &list_; }

    /// The events as "value 5=2.50" (the value's first four characters), "begin 5", "end 5".
    std::vector<std::string> texts() const;

    std::vector<Event> events;

private:
    clap_output_events list_{};
};

}  // namespace skeinframe::clap::testing
