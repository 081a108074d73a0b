#pragma once
// Test stand-ins for the host's output event list and a product's engine.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "skeinframe_bridge/host_events.hpp"
#include "skeinframe_bridge/telemetry_tap.hpp"

namespace bridge_test {

using skeinframe::ParamIndex;
using P = skeinframe::ParamIndex;

/// One event the host received.
struct Sent {
    enum Kind { Value, Begin, End } kind;
    ParamIndex index;
    float value = 0.0f;
    friend bool operator==(const Sent&, const Sent&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Sent& s) {
        const char* names[] = {"value", "begin", "end"};
        return os << names[s.kind] << "(" << s.index << ", " << s.value << ")";
    }
};

inline Sent value(ParamIndex i, float v) { return {Sent::Value, i, v}; }
inline Sent begin(ParamIndex i) { return {Sent::Begin, i}; }
inline Sent end(ParamIndex i) { return {Sent::End, i}; }
// The same at a table position given as a number.
inline Sent value(std::uint32_t i, float v) { return value(P{i}, v); }
inline Sent begin(std::uint32_t i) { return begin(P{i}); }
inline Sent end(std::uint32_t i) { return end(P{i}); }

/// Records what the link sends; room for `reserve` events is made up front.
class HostLog final : public skeinframe::HostEvents {
public:
    explicit HostLog(std::size_t reserve = 4096) { sent.reserve(reserve); }
    void param_value(ParamIndex index, float v) noexcept override { sent.push_back(value(index, v)); }
    void gesture_begin(ParamIndex index) noexcept override { sent.push_back(begin(index)); }
    void gesture_end(ParamIndex index) noexcept override { sent.push_back(end(index)); }
    std::vector<Sent> take() { return std::exchange(sent, {}); }
    std::vector<Sent> sent;
};

/// An engine that remembers every parameter it was given.
struct FakeEngine {
    explicit FakeEngine(std::size_t count, std::size_t reserve = 4096) : params(count, -1.0f) {
        calls.reserve(reserve);
    }
    void set_param(ParamIndex index, float v) noexcept {
        params.at(skeinframe::index_of(index)) = v;
        calls.emplace_back(index, v);
    }
    void reset() noexcept { ++resets; }
    template <class Sink>
    void meters(const Sink& sink) const noexcept {
        sink(1, {0.5f, -0.25f});
    }
    std::vector<float> params;
    std::vector<std::pair<ParamIndex, float>> calls;
    int resets = 0;
};

}  // namespace bridge_test
