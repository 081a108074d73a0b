#pragma once
// A small editor for the window host's display tests: one 0..10 parameter on a knob of a 200 × 50
// panel whose faceplate is its placeholder colour, over a recording engine link.

#include <memory>
#include <vector>

#include "skeinframe/editor_state.hpp"
#include "skeinframe/plugin_ui.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_bridge/recording_link.hpp"
#include "skeinframe_core/embedded_raster.hpp"
#include "skeinframe_core/knob_binding.hpp"
#include "skeinframe_core/layout.hpp"
#include "skeinframe_host_native/editor_settings.hpp"

namespace skeinframe::editor_fixture {

inline constexpr ParamSpec level_spec() {
    ParamSpec s;
    s.name = "Level";
    s.min = 0.0f;
    s.max = 10.0f;
    s.default_value = 2.0f;
    s.decimals = 1;
    s.id = ParamId{1};
    return s;
}
inline constexpr ParamSpec PARAMS[1] = {level_spec()};
inline constexpr ParamIndex LEVEL{0};

inline constexpr Control CONTROLS[1] = {
    {Rect{20, 5, 40, 40}, "level", nullptr, ControlKind(ControlKind::Knob), ControlId{0}, std::nullopt},
};
inline constexpr Layout LAYOUT{CONTROLS, {}, Size{200, 50}};
inline constexpr RasterSpec FACEPLATE{EmbeddedPngs(), Size{200, 50}};
/// The knob's centre on the panel.
inline constexpr float KNOB_X = 40.0f, KNOB_Y = 25.0f;

/// The editor state in its shared cell, with the link it sends to.
struct Editor {
    RecordingLink* link = nullptr;
    Shared<EditorState> state = make();

    Shared<EditorState> make() {
        auto owned = std::make_unique<RecordingLink>();
        link = owned.get();
        std::vector<std::unique_ptr<Binding>> bindings;
        bindings.push_back(std::make_unique<ParamKnob>(LEVEL));
        EditorState s(LAYOUT, PARAMS, std::move(bindings), std::move(owned));
        s.set_app_version(AppVersion{"Fixture", "0.1.0"});
        return Shared<EditorState>::make(std::move(s));
    }
};

inline std::unique_ptr<RasterSource> faceplate() {
    return std::make_unique<EmbeddedRaster>(FACEPLATE, FACEPLATE_PLACEHOLDER);
}

inline EditorSettings settings(float zoom = 1.0f) {
    EditorSettings s;
    s.title = "Fixture";
    s.base_width = LAYOUT.size.w;
    s.base_height = LAYOUT.size.h;
    s.zoom = zoom;
    s.keys_only_for_text = true;
    s.host_scale = 1.0;
    return s;
}

}  // namespace skeinframe::editor_fixture
