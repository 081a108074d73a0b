/*
 * Builds the editor state from the panel layout, the parameter table and the bindings. It then
 * gives the display control a factory that makes a fresh waveform view on each call.
 */
#include "tallowin/state.hpp"

#include "qtz_free_ui/crush_view.hpp"
#include "tallowin/faceplate.hpp"
#include "tallowin/panel_bindings.hpp"

namespace tallowin {

skeinframe::EditorState state(std::unique_ptr<skeinframe::EngineLink> link) {
    skeinframe::EditorState editor(faceplate::LAYOUT, PARAMS, panel_bindings(), std::move(link));
    editor.set_widget(faceplate::control::DISPLAY, [](skeinframe::EditorState&) {
        return std::make_unique<qtz_free_ui::crush_view::CrushView>(SCREEN_PARAMS);
    });
    return editor;
}

}  // namespace tallowin
