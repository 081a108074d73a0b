#pragma once
// Pictures built into the program or fetched by name, each at several display scales.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "skeinframe_core/rect.hpp"

namespace skeinframe {

/// One candidate built into the program: the display scale it was drawn for, and its PNG bytes.
struct BuiltInPng {
    float scale = 1;
    std::span<const std::uint8_t> bytes;
};

/// One candidate whose bytes arrive through the asset store under a name.
struct NamedPng {
    float scale = 1;
    std::string_view name;
};

/// One candidate of either kind.
struct Source {
    float scale = 1;
    std::variant<std::span<const std::uint8_t>, std::string_view> from;  ///< built-in bytes or an asset name

    bool is_built_in() const { return from.index() == 0; }
    /// The asset name, or "embedded" for built-in bytes.
    std::string_view label() const { return is_built_in() ? std::string_view("embedded") : std::get<1>(from); }
};

/// The candidates of one picture: a static list, all built in or all by name.
class EmbeddedPngs {
public:
    constexpr EmbeddedPngs() = default;
    static constexpr EmbeddedPngs built_in(std::span<const BuiltInPng> list) {
        EmbeddedPngs p;
        p.built_in_ = list;
        return p;
    }
    static constexpr EmbeddedPngs by_name(std::span<const NamedPng> list) {
        EmbeddedPngs p;
        p.named_ = list;
        return p;
    }
    /// The (scale, source) pairs in list order.
    std::vector<Source> scales() const;
    constexpr std::size_t size() const { return built_in_.size() + named_.size(); }

private:
    std::span<const BuiltInPng> built_in_;
    std::span<const NamedPng> named_;
};

/// One picture: its candidates and its logical size in panel units.
struct RasterSpec {
    EmbeddedPngs pngs;
    Size size;
};

}  // namespace skeinframe
