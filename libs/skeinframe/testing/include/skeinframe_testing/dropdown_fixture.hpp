#pragma once
// Drop-down controls for tests: a control maker, fourteen note divisions to choose from, and an
// editor state whose controls are all drop-downs bound to parameters.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "skeinframe_core/dropdown_binding.hpp"
#include "skeinframe_testing/editor_fixture.hpp"

namespace dropdown_fixture {

using namespace skeinframe;

inline constexpr std::string_view DIVISIONS[14] = {"1/1",  "1/2",  "1/4",  "1/8",   "1/16",  "1/32", "1/1T",
                                                   "1/2T", "1/4T", "1/8T", "1/16T", "1/32T", "1/4D", "1/8D"};

constexpr Control dropdown(Rect r, std::string_view key, ControlId id) {
    return {r, key, nullptr, ControlKind(ControlKind::Dropdown), id, std::nullopt};
}

/// An editor state over a layout of drop-downs, control i bound to parameter bound[i], with the
/// link's record.
struct Panel {
    Panel(const Layout& layout, std::span<const ParamSpec> params, std::span<const ParamIndex> bound)
        : state(layout, params, bindings(bound), std::make_unique<fixture::FakeLink>(link)) {}

    static std::vector<std::unique_ptr<Binding>> bindings(std::span<const ParamIndex> bound) {
        std::vector<std::unique_ptr<Binding>> out;
        for (const ParamIndex p : bound) out.push_back(std::make_unique<ParamDropDown>(p));
        return out;
    }

    std::shared_ptr<fixture::LinkLog> link = std::make_shared<fixture::LinkLog>();
    EditorState state;
};

}  // namespace dropdown_fixture
