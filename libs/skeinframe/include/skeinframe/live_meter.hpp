#pragma once
// A meter control fed by the live feed.

#include <cstdint>
#include <optional>

#include "skeinframe/editor_widget.hpp"
#include "skeinframe_core/meter.hpp"
#include "skeinframe_core/meter_style.hpp"
#include "skeinframe_model/control_id.hpp"

namespace skeinframe {

/// Copies its control's meter reading from the live feed into a core meter, only when the
/// reading changed. Editor thread only.
class LiveMeter final : public EditorWidget {
public:
    /// A meter in a copy of the style with a fresh reading (no channels, silence everywhere).
    LiveMeter(ControlId control, const MeterStyle& style);

    /// True when the control's reading changed since the last copy (always on the first call);
    /// false for a control the feed has no meter state for.
    bool update(EditorState& state) override;
    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) const override {
        meter_.draw(pixmap, rect, transform, state);
    }

    const Meter& meter() const { return meter_; }
    ControlId control() const { return control_; }

private:
    std::optional<std::uint64_t> last_copied_;  // the meter state's generation last copied
    mutable Meter meter_;                       // its draw is not const, but changes nothing of it
    ControlId control_;
};

}  // namespace skeinframe
