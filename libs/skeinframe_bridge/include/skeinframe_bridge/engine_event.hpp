#pragma once
// One event from the editor to the engine side, as it crosses the event ring.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "skeinframe_model/param_index.hpp"

namespace skeinframe {

/// A 16-bit variant tag followed by the variant's fields, 12 bytes in all.
struct EngineEvent {
    /// Which variant the event is.
    enum class Tag : std::uint16_t {
        Value = 0,         ///< parameter `param` takes `value` (in the parameter's unit)
        GestureBegin = 1,  ///< a gesture on `param` begins
        GestureEnd = 2,    ///< the gesture on `param` ends
        PageShown = 3,     ///< page group `group` shows page `page()`
        PresetLoad = 4,    ///< a preset load begins; its values follow as Value events
    };

    Tag tag = Tag::PresetLoad;
    /// The page group of a PageShown event; 0 otherwise.
    std::uint16_t group = 0;
    /// The parameter's position for Value and gesture events (see `index`); the page of a
    /// PageShown event.
    std::uint32_t param = 0;
    /// The value of a Value event; 0 otherwise.
    float value = 0.0f;

    static constexpr EngineEvent make_value(ParamIndex index, float v) noexcept {
        return {Tag::Value, 0, word(index), v};
    }
    static constexpr EngineEvent gesture_begin(ParamIndex index) noexcept {
        return {Tag::GestureBegin, 0, word(index), 0.0f};
    }
    static constexpr EngineEvent gesture_end(ParamIndex index) noexcept {
        return {Tag::GestureEnd, 0, word(index), 0.0f};
    }
    static constexpr EngineEvent page_shown(std::uint16_t group, std::uint16_t page) noexcept {
        return {Tag::PageShown, group, page, 0.0f};
    }
    static constexpr EngineEvent preset_load() noexcept { return {Tag::PresetLoad, 0, 0, 0.0f}; }

    /// Whether the event names a parameter (Value, GestureBegin, GestureEnd).
    constexpr bool has_param() const noexcept {
        return tag == Tag::Value || tag == Tag::GestureBegin || tag == Tag::GestureEnd;
    }
    /// The parameter of a Value or gesture event.
    constexpr ParamIndex index() const noexcept { return ParamIndex{param}; }
    /// The page of a PageShown event.
    constexpr std::uint16_t page() const noexcept { return static_cast<std::uint16_t>(param); }

    friend constexpr bool operator==(const EngineEvent&, const EngineEvent&) = default;

private:
    static constexpr std::uint32_t word(ParamIndex index) noexcept { return static_cast<std::uint32_t>(index); }
};

static_assert(sizeof(EngineEvent) == 12, "an engine event is 12 bytes");
static_assert(alignof(EngineEvent) == 4);
static_assert(offsetof(EngineEvent, tag) == 0 && offsetof(EngineEvent, group) == 2 &&
              offsetof(EngineEvent, param) == 4 && offsetof(EngineEvent, value) == 8);
static_assert(std::is_trivially_copyable_v<EngineEvent>);

}  // namespace skeinframe
