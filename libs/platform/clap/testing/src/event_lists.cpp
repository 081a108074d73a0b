/*
 * Backs the test event lists with CLAP's C callback records. Each constructor points the record's
 * ctx at the object itself, and lambdas without captures cast it back to reach the stored events.
 * The input side hands out events by index and runs on_size first. The output side keeps parameter
 * values and gestures and answers true for every push.
 */
#include "platform_clap_testing/event_lists.hpp"

#include <charconv>

#include "platform_clap/event_lists.hpp"

namespace skeinframe::clap::testing {

InputList::InputList() {
    list_.ctx = this;
    list_.size = [](const clap_input_events* l) {
        const auto& me = *static_cast<const InputList*>(l->ctx);
        if (me.on_size) me.on_size();
        return static_cast<std::uint32_t>(me.events_.size());
    };
    list_.get = [](const clap_input_events* l, std::uint32_t i) -> const clap_event_header* {
        const auto& events = static_cast<const InputList*>(l->ctx)->events_;
        // An index past the end gives null rather than reading out of range.
        return i < events.size() ? &events[i].header : nullptr;
    };
}

InputList& InputList::value(std::uint32_t time, clap_id id, double v) {
    clap_event_param_value e{};
    e.header = {sizeof e, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    e.param_id = id;
    e.note_id = -1;
    // -1 is CLAP's wildcard for these fields, so the value applies to the parameter as a whole.
    e.port_index = e.channel = e.key = -1;
    e.value = v;
    events_.push_back(e);
    return *this;
}

InputList& InputList::clear() {
    events_.clear();
    return *this;
}

OutputList::OutputList() {
    list_.ctx = this;
    list_.try_push = [](const clap_output_events* l, const clap_event_header* h) {
        auto& me = *static_cast<OutputList*>(l->ctx);
        if (const auto v = as_param_value(h)) {
            me.events.push_back({CLAP_EVENT_PARAM_VALUE, v->param_id, v->value});
        } else if (const auto g = as_gesture(h)) {
            // Both gesture kinds come through as_gesture, so the header's own type keeps begin and
            // end apart.
            me.events.push_back({h->type, g->param_id, 0.0});
        }
        return true;
    };
}

std::vector<std::string> OutputList::texts() const {
    std::vector<std::string> out;
    for (const Event& e : events) {
        const std::string id = std::to_string(e.id);
        if (e.type == CLAP_EVENT_PARAM_GESTURE_BEGIN) {
            out.push_back("begin " + id);
        } else if (e.type == CLAP_EVENT_PARAM_GESTURE_END) {
            out.push_back("end " + id);
        } else {
            char digits[400];
            // The value is printed with six fixed decimals and then cut to its first four
            // characters: 2.5 prints as 2.500000 and becomes 2.50, while 12.25 gives 12.2.
            const auto end = std::to_chars(digits, digits + sizeof digits, e.value, std::chars_format::fixed, 6).ptr;
            out.push_back("value " + id + "=" + std::string(digits, end).substr(0, 4));
        }
    }
    return out;
}

}  // namespace skeinframe::clap::testing
