#include "skeinframe_clap/host_event_sink.hpp"

namespace skeinframe {

void HostEventSink::param_value(ParamIndex index, float value) noexcept {
    if (index < params_.size()) out_.param_value(params_[index].id, static_cast<double>(value));
}

void HostEventSink::gesture_begin(ParamIndex index) noexcept {
    if (index < params_.size()) out_.gesture_begin(params_[index].id);
}

void HostEventSink::gesture_end(ParamIndex index) noexcept {
    if (index < params_.size()) out_.gesture_end(params_[index].id);
}

} // namespace skeinframe
