/*
 * Presents test events through the CLAP callback tables. Each list points the table's ctx at
 * itself, so captureless lambdas, which convert to the function pointers the table needs, can find
 * their object. InputList stores parameter-value events built with value() and returns them by
 * position. OutputList turns each parameter value or gesture it receives into a short text in
 * events.
 */
#pragma once
// Host event lists for the shell's tests: an input list of parameter values at sample times,
// and an output list that keeps what the plug-in pushed.

#include <string>
#include <vector>

#include "platform_clap/events.hpp"

namespace skeinframe::testing {

class InputList {
public:
    InputList() {
        // ctx must be this object, because both lambdas cast it back to InputList.
        list_.ctx = this;
        list_.size = [](const clap::clap_input_events* l) {
            return static_cast<std::uint32_t>(static_cast<InputList*>(l->ctx)->events_.size());
        };
        list_.get = [](const clap::clap_input_events* l, std::uint32_t i) -> const clap::clap_event_header* {
            // The event is returned in place from the vector, so it stays valid only until the
            // next value() call grows the vector.
            return &static_cast<InputList*>(l->ctx)->events_[i].header;
        };
    }
    // A copy would keep ctx pointing at the original object; deleting the copy constructor also
    // removes the implicit move constructor, so the list stays where it was built.
    InputList(const InputList&) = delete;

    InputList& value(std::uint32_t time, clap::clap_id id, double v) {
        clap::clap_event_param_value e{};
        // The header fields are the event size, the sample time, the core event space, the type,
        // and no flags.
        e.header = {sizeof e, time, clap::CLAP_CORE_EVENT_SPACE_ID, clap::CLAP_EVENT_PARAM_VALUE, 0};
        e.param_id = id;
        e.note_id = -1;
        // −1 in note_id, port, channel and key makes the value apply to the parameter as a whole
        // rather than to one note.
        e.port_index = e.channel = e.key = -1;
        e.value = v;
        events_.push_back(e);
        // Returning *this allows chaining, as in in.value(0, 5, 1.0).value(64, 5, 2.0).
        return *this;
    }
    const clap::clap_input_events* raw() const { return &list_; }

private:
    std::vector<clap::clap_event_param_value> events_;
    clap::clap_input_events list_{};
};

/// Keeps each pushed event as text: "value 5=2.5", "begin 5", "end 5".
class OutputList {
public:
    OutputList() {
        list_.ctx = this;
        list_.try_push = [](const clap::clap_output_events* l, const clap::clap_event_header* h) {
            auto& me = *static_cast<OutputList*>(l->ctx);
            if (h->type == clap::CLAP_EVENT_PARAM_VALUE) {
                const auto* e = reinterpret_cast<const clap::clap_event_param_value*>(h);
                // to_string gives six decimals, and the text is cut to four characters: 2.5
                // becomes "2.50", 6.0 becomes "6.00", and −2.5 becomes "-2.5".
                me.events.push_back("value " + std::to_string(e->param_id) + "=" + std::to_string(e->value).substr(0, 4));
            } else if (h->type == clap::CLAP_EVENT_PARAM_GESTURE_BEGIN) {
                me.events.push_back("begin " + std::to_string(reinterpret_cast<const clap::clap_event_param_gesture*>(h)->param_id));
            } else if (h->type == clap::CLAP_EVENT_PARAM_GESTURE_END) {
                me.events.push_back("end " + std::to_string(reinterpret_cast<const clap::clap_event_param_gesture*>(h)->param_id));
            }
            // Every push is accepted; event types other than the three above are accepted but not
            // recorded.
            return true;
        };
    }
    // Deleted for the same reason as in InputList: ctx points at this object.
    OutputList(const OutputList&) = delete;
    const clap::clap_output_events* raw() const { return &list_; }

    std::vector<std::string> events;

private:
    clap::clap_output_events list_{};
};

} // namespace skeinframe::testing
