#pragma once
// The static description of a panel: its size, its controls and its page groups.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "skeinframe_core/control_kind.hpp"
#include "skeinframe_core/raster_spec.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_core/skin.hpp"
#include "skeinframe_model/control_id.hpp"

namespace skeinframe {

/// A page of a page group: the group's index in the layout and the page number.
struct PageRef {
    std::uint16_t group = 0;
    std::uint16_t page = 0;
    friend constexpr bool operator==(const PageRef&, const PageRef&) = default;
};

/// One control of a layout. The control at position i of its layout has id i.
struct Control {
    Rect rect;                   ///< its area on the panel
    std::string_view key;        ///< its name in the product's tables
    const Skin* skin = nullptr;  ///< drawn from these pictures; none: a built-in widget
    ControlKind kind;
    ControlId id{};
    std::optional<PageRef> page;  ///< part of this page, shown only with it

    /// Equal fields, with the skin compared by identity and the rectangle as floats.
    friend bool operator==(const Control& a, const Control& b);
};

/// A region of the panel that shows one of several pages at a time.
struct PageGroup {
    std::string_view name;              ///< how tabs and the saved UI state name the group
    std::span<const RasterSpec> pages;  ///< one whole-panel picture per page
    Rect region;                        ///< the area the pages cover
};

/// True when the control shows under the shown pages (one page number per page group): it has
/// no page; or its group has an entry equal to its page; or its group has no entry and its page is 0.
bool is_shown(const Control& control, std::span<const std::uint16_t> shown);

/// A panel: static tables that never change while an editor lives.
struct Layout {
    std::span<const Control> controls;
    std::span<const PageGroup> page_groups;
    Size size;

    /// The index of the first page group with this name; none when absent or beyond 16 bits.
    std::optional<std::uint16_t> page_group(std::string_view name) const;
    /// The radio buttons of a group, by position (equal positions keep layout order).
    std::vector<const Control*> radio_group(std::string_view group) const;
    /// The tabs of page group `group`, by page; empty when there is no such group.
    std::vector<const Control*> tabs(std::uint16_t group) const;
    /// The id of the control under a logical point: the last one listed whose half-open
    /// rectangle holds the point, skipping display-only controls and controls not shown.
    std::optional<ControlId> hit_test_shown(float x, float y, std::span<const std::uint16_t> shown) const;

    /// Equal float sizes, pairwise equal controls, and the very same page-group list (storage
    /// and length), never merely equal contents.
    friend bool operator==(const Layout& a, const Layout& b);
};

}  // namespace skeinframe
