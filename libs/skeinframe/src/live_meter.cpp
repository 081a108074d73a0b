/*
 * Mirrors one meter control's reading from the editor's Live state into the drawn meter, copying
 * only when that meter's generation differs from the last one copied.
 */
#include "skeinframe/live_meter.hpp"

#include "skeinframe/editor_state.hpp"

namespace skeinframe {

LiveMeter::LiveMeter(ControlId control, const MeterStyle& style) : control_(control) { meter_.style = style; }

bool LiveMeter::update(EditorState& state) {
    const MeterState* m = state.live().meter(control_);
    if (!m || last_copied_ == m->generation) return false;
    last_copied_ = m->generation;
    *meter_.reading.borrow_mut() = m->reading;
    return true;
}

}  // namespace skeinframe
