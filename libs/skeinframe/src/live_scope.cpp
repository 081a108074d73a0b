/*
 * Mirrors the Live scope window into the shared sample buffer the scope draws, copying only when
 * the window generation has moved since the last copy.
 */
#include "skeinframe/live_scope.hpp"

#include "skeinframe/editor_state.hpp"

namespace skeinframe {

LiveScope::LiveScope(const Scope& look) : scope_(look) { scope_.samples = Shared<std::vector<float>>::make(); }

bool LiveScope::update(EditorState& state) {
    const Live& live = state.live();
    if (last_copied_ == live.window_generation) return false;
    last_copied_ = live.window_generation;
    *scope_.samples.borrow_mut() = live.window;
    return true;
}

}  // namespace skeinframe
