#include "skeinframe_bridge/link.hpp"

namespace skeinframe {

Link::Link(EngineEnd end) : end_(std::move(end)), gestures_(end_.param_count(), 0) {}

void Link::drain(HostEvents& out, const ParamTarget* engine) noexcept {
    native::Shared& shared = *end_.shared_;
    const std::size_t count = end_.cache_.size();

    // A loaded state: the host has these values already, so the engine side takes them silently.
    // Events sent before the load are stale; edits sent after it still reach the host below.
    const bool reseed = shared.take_reseed();
    if (reseed) {
        end_.ring_.discard_before(shared.reseed_mark());
        for (std::size_t i = 0; i < count; ++i) {
            const ParamIndex index = param_index(i);
            const float value = shared.ui_value(index);
            end_.cache_[i] = value;
            if (engine) engine->set_param(index, value);
        }
    }

    // Lost events: the host missed some values, so every value goes out again.
    const bool resync = shared.take_resync();
    if (resync) {
        end_.ring_.discard();
        for (std::size_t i = 0; i < count; ++i) {
            const ParamIndex index = param_index(i);
            apply_value(out, engine, index, shared.ui_value(index));
        }
    }

    while (const auto event = end_.ring_.pop()) handle(out, engine, *event);

    // No host gesture stays open across a reseed or a resync.
    if (reseed || resync) {
        for (std::size_t i = 0; i < count; ++i) {
            if (gestures_[i] == 0) continue;
            gestures_[i] = 0;
            out.gesture_end(param_index(i));
        }
    }
}

void Link::apply_value(HostEvents& out, const ParamTarget* engine, ParamIndex index, float value) noexcept {
    end_.cache_[index_of(index)] = value;
    if (engine) engine->set_param(index, value);
    out.param_value(index, value);
}

void Link::handle(HostEvents& out, const ParamTarget* engine, const EngineEvent& event) noexcept {
    // The editor end refuses events for parameters outside the table before they reach the ring.
    if (event.has_param() && event.param >= gestures_.size()) return;
    switch (event.tag) {
        case EngineEvent::Tag::Value: apply_value(out, engine, event.index(), event.value); break;
        case EngineEvent::Tag::GestureBegin:
            if (gestures_[event.param] == 0) {
                gestures_[event.param] = 1;
                out.gesture_begin(event.index());
            }
            break;
        case EngineEvent::Tag::GestureEnd:
            if (gestures_[event.param] != 0) {
                gestures_[event.param] = 0;
                out.gesture_end(event.index());
            }
            break;
        case EngineEvent::Tag::PageShown:
            if (event.group < PAGE_GROUPS) shown_[event.group] = event.page();
            break;
        case EngineEvent::Tag::PresetLoad: break;
    }
}

std::optional<std::uint16_t> Link::shown_page(std::size_t group) const noexcept {
    return group < PAGE_GROUPS ? shown_[group] : std::nullopt;
}

bool Link::gesture_open(ParamIndex index) const noexcept {
    return index_of(index) < gestures_.size() && gestures_[index_of(index)] != 0;
}

}  // namespace skeinframe
