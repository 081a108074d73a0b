#pragma once
// Tallowin's front panel in the compositor as its editor view will set it up: the product's
// editor state over a real bridge, the skinned widgets of its controls and the waveform screen,
// the faceplate from its editor record, and the widget states from the bindings. Shared by the
// panel tests and the compositor benchmark.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform_raster/pixmap.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe/editor_widget.hpp"
#include "skeinframe_bridge/native_bridge.hpp"
#include "skeinframe_core/compositor.hpp"
#include "skeinframe_core/skin_raster.hpp"
#include "skeinframe_core/widget_choice.hpp"
#include "tallowin/faceplate.hpp"
#include "tallowin/params.hpp"
#include "tallowin/plugin_ui.hpp"
#include "tallowin/state.hpp"

namespace tallowin::panel_test {

/// The badge the shell puts on the window: "v", the version, a blank and a build stamp.
inline std::string badge() { return "v" + std::string(PLUGIN_UI.version) + " 0c1d2e3 13:01"; }

/// The panel at a scale, every widget state taken, nothing drawn yet.
struct Panel {
    explicit Panel(float scale)
        : bridge(make_bridge()),
          state(tallowin::state(std::make_unique<skeinframe::UiLink>(std::move(bridge.ui_link)))),
          compositor(make_compositor(state, screens)),
          face(PLUGIN_UI.raster()) {
        compositor.set_scale(scale);
        compositor.set_badge(badge());
        (void)take_states();
    }

    static skeinframe::native::Bridge make_bridge() {
        std::vector<float> defaults;
        for (const skeinframe::ParamSpec& s : PARAMS) defaults.push_back(s.default_value);
        return skeinframe::native::bridge(defaults, defaults.size(), 1024);
    }

    static skeinframe::Compositor make_compositor(skeinframe::EditorState& state,
                                                  std::vector<skeinframe::Shared<skeinframe::EditorWidget>>& screens) {
        skeinframe::SkinCache skins;
        std::vector<std::unique_ptr<skeinframe::Widget>> widgets;
        for (const skeinframe::Control& control : faceplate::CONTROLS) {
            if (const skeinframe::WidgetFactory* factory = state.widget_factory(control.id)) {
                screens.push_back(skeinframe::Shared<skeinframe::EditorWidget>::adopt((*factory)(state)));
                widgets.push_back(std::make_unique<skeinframe::widget::Drawn>(screens.back()));
            } else {
                widgets.push_back(skeinframe::widget_for(control, skins));
            }
        }
        return skeinframe::Compositor::with_widgets(faceplate::LAYOUT, std::move(widgets));
    }

    /// Takes every control's state from its binding and the screens' settings from the model,
    /// damaging what changed; true when anything did.
    bool take_states() {
        bool changed = false;
        for (const skeinframe::Control& control : faceplate::CONTROLS) {
            skeinframe::WidgetState s = state.controller().binding(control.id).display(state.model());
            const std::size_t slot = skeinframe::control_number(control.id);
            if (states.size() <= slot) states.resize(slot + 1u);
            if (s != states[slot]) {
                states[slot] = s;
                compositor.damage_control(control.id);
                changed = true;
            }
        }
        for (const auto& screen : screens) {
            if (screen.borrow_mut()->update(state)) {
                compositor.damage_control(faceplate::control::DISPLAY);
                changed = true;
            }
        }
        return changed;
    }

    /// Sets a parameter to a control position 0..1, as one edit of the panel.
    void set(skeinframe::ParamIndex param, float position) {
        state.edit(
            [&](skeinframe::Edit& e) { e.set(param, PARAMS[skeinframe::index_of(param)].denormalize(position)); });
    }

    /// Renders the pending damage into `target` (frame-sized); the rectangles drawn.
    std::vector<skeinframe::IRect> render(skeinframe::raster::Pixmap& target) {
        const auto drawn = compositor.render(target, *face, states);
        return {drawn.begin(), drawn.end()};
    }

    skeinframe::raster::Pixmap frame() const {
        return std::move(*skeinframe::raster::Pixmap::make(compositor.frame_size().w, compositor.frame_size().h));
    }

    skeinframe::native::Bridge bridge;
    skeinframe::EditorState state;
    std::vector<skeinframe::Shared<skeinframe::EditorWidget>> screens;
    skeinframe::Compositor compositor;
    std::unique_ptr<skeinframe::RasterSource> face;
    std::vector<skeinframe::WidgetState> states;
};

}  // namespace tallowin::panel_test
