#include "platform_clap/event_lists.hpp"

namespace skeinframe::clap {

InputEvents::InputEvents(const clap_input_events* list) noexcept
    : list_(list), size_(list && list->size && list->get ? list->size(list) : 0) {}

bool OutputEvents::push(const clap_event_header& event) const noexcept {
    if (!list_ || !list_->try_push) return false;
    return list_->try_push(list_, &event);
}

bool OutputEvents::param_value(clap_id param_id, double value) const noexcept {
    clap_event_param_value e{};
    e.header = {sizeof(clap_event_param_value), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    e.param_id = param_id;
    e.cookie = nullptr;
    e.note_id = -1;
    e.port_index = -1;
    e.channel = -1;
    e.key = -1;
    e.value = value;
    return push(e.header);
}

namespace {
clap_event_param_gesture gesture(clap_id param_id, std::uint16_t type) noexcept {
    clap_event_param_gesture e{};
    e.header = {sizeof(clap_event_param_gesture), 0, CLAP_CORE_EVENT_SPACE_ID, type, 0};
    e.param_id = param_id;
    return e;
}
} // namespace

bool OutputEvents::gesture_begin(clap_id param_id) const noexcept {
    const auto e = gesture(param_id, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    return push(e.header);
}

bool OutputEvents::gesture_end(clap_id param_id) const noexcept {
    const auto e = gesture(param_id, CLAP_EVENT_PARAM_GESTURE_END);
    return push(e.header);
}

} // namespace skeinframe::clap
