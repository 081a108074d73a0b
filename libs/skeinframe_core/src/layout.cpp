/*
 * Compares controls and layouts, decides whether a control's page is shown, and finds page groups,
 * radio groups, tabs and the control under a point.
 */
#include "skeinframe_core/layout.hpp"

#include <algorithm>
#include <limits>

namespace skeinframe {

bool operator==(const Control& a, const Control& b) {
    return a.id == b.id && a.key == b.key && a.kind == b.kind && a.rect == b.rect && a.skin == b.skin &&
           a.page == b.page;
}

bool is_shown(const Control& control, std::span<const std::uint16_t> shown) {
    // A control on no page is shown on every page.
    if (!control.page) return true;
    const PageRef p = *control.page;
    // A group beyond the `shown` list counts as showing page 0: with an empty list, only page-0
    // controls of paged groups are shown.
    if (p.group < shown.size()) return shown[p.group] == p.page;
    return p.page == 0;
}

std::optional<std::uint16_t> Layout::page_group(std::string_view name) const {
    for (std::size_t i = 0; i < page_groups.size(); ++i) {
        if (page_groups[i].name != name) continue;
        // An index too large for 16 bits cannot be returned, so the name is reported as not found.
        if (i > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
        return static_cast<std::uint16_t>(i);
    }
    return std::nullopt;
}

std::vector<const Control*> Layout::radio_group(std::string_view group) const {
    std::vector<const Control*> out;
    for (const Control& c : controls)
        if (c.kind.tag == ControlKind::Radio && c.kind.group == group) out.push_back(&c);
    // The sort is stable, so buttons with equal numbers keep their layout order.
    std::ranges::stable_sort(out, {}, [](const Control* c) { return c->kind.number; });
    return out;
}

std::vector<const Control*> Layout::tabs(std::uint16_t group) const {
    std::vector<const Control*> out;
    // An unknown group gives an empty list.
    if (group >= page_groups.size()) return out;
    const std::string_view name = page_groups[group].name;
    for (const Control& c : controls)
        if (c.kind.tag == ControlKind::Tab && c.kind.group == name) out.push_back(&c);
    std::ranges::stable_sort(out, {}, [](const Control* c) { return c->kind.number; });
    return out;
}

std::optional<ControlId> Layout::hit_test_shown(float x, float y, std::span<const std::uint16_t> shown) const {
    // Searching from the end makes the last matching control in the list win where rects overlap.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        const Control& c = *it;
        if (c.kind.is_display_only() || !is_shown(c, shown)) continue;
        const Rect& r = c.rect;
        // Half-open on the right and bottom; every comparison with NaN is false.
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return c.id;
    }
    return std::nullopt;
}

bool operator==(const Layout& a, const Layout& b) {
    // Page groups are compared by the address and length of their storage, not by their names.
    return a.size.w == b.size.w && a.size.h == b.size.h && std::ranges::equal(a.controls, b.controls) &&
           a.page_groups.data() == b.page_groups.data() && a.page_groups.size() == b.page_groups.size();
}

}  // namespace skeinframe
