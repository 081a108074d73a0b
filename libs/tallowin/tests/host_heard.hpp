#pragma once
// What the host hears at a parameter flush, for Tallowin's tests over the real engine bridge.

#include <tuple>
#include <vector>

#include "skeinframe_bridge/host_events.hpp"
#include "skeinframe_model/param_index.hpp"

namespace tallowin::panel_test {

/// What the host hears from a drain, as (kind, parameter, value) with kind 'b', 'v' or 'e'.
using Heard = std::vector<std::tuple<char, skeinframe::ParamIndex, float>>;

/// Keeps what a drain sends towards the host.
class Recorder final : public skeinframe::HostEvents {
public:
    void param_value(skeinframe::ParamIndex index, float value) noexcept override {
        heard.emplace_back('v', index, value);
    }
    void gesture_begin(skeinframe::ParamIndex index) noexcept override { heard.emplace_back('b', index, 0.0f); }
    void gesture_end(skeinframe::ParamIndex index) noexcept override { heard.emplace_back('e', index, 0.0f); }
    Heard heard;
};

}  // namespace tallowin::panel_test
