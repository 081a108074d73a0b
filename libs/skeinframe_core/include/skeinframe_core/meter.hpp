#pragma once
// The segmented level meter: one or two columns of segments lit up to the level, plus the
// segment that holds the peak.

#include "skeinframe_base/cell.hpp"
#include "skeinframe_core/meter_reading.hpp"
#include "skeinframe_core/meter_style.hpp"
#include "skeinframe_core/widget.hpp"

namespace skeinframe {

/// A meter drawn from a reading that its owner (the live feed) writes between frames. Display
/// only; the widget state is not used and the compositor fades it when dimmed.
class Meter final : public Widget {
public:
    /// Two columns, segment 0 at the bottom: column 0 shows channel 0, column 1 channel 1 (or
    /// channel 0 again for a one-channel reading). A segment is lit when its channel is in the
    /// reading and the level lies above the segment's floor or the peak lies within the segment.
    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) override;

    Shared<MeterReading> reading = Shared<MeterReading>::make();  ///< shared with the owner
    MeterStyle style;
};

}  // namespace skeinframe
