#pragma once
// The front panel's screen: one cycle of a sine drawn faintly as it goes in and boldly as it comes
// out of the same quantiser the engine uses, at the current settings. Editor thread only; the
// engine is not involved, so the picture follows the knobs while the host is not processing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "skeinframe/editor_widget.hpp"
#include "skeinframe_model/param_index.hpp"

namespace qtz_free_ui::crush_view {

/// The settings one cycle is crushed with, in the parameters' own units.
struct CrushCycle {
    float gain = 0.0f;   ///< dB
    float gamma = 0.0f;  ///< base-10 logarithm of the warp factor, as the Gamma parameter stores it
    float bits = 4.0f;
    float smoothing = 0.0f;  ///< percent
    float mix = 100.0f;      ///< percent
    bool automatic = false;  ///< the automatic gain is on
    bool symmetric = false;  ///< the Symmetric grid
};

/// n (dry, wet) pairs of one sine cycle sampled half a step off the zero crossings; the wet
/// value is shown at the unit sine's scale (divided by the input level: -3 dB without the
/// automatic gain, 0 dB with it).
std::vector<std::pair<float, float>> crush_cycle(const CrushCycle& settings, std::size_t n);

/// An RGB colour of the screen.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

/// The waveform screen as an editor widget over seven parameters: Gain, Auto Gain, Gamma, Bit
/// Depth, Smoothing, Crush Mode and Mix, in that order.
class CrushView final : public skeinframe::EditorWidget {
public:
    explicit CrushView(std::array<skeinframe::ParamIndex, 7> indices) : params(indices) {}

    /// Takes the seven values from the model; true when any differs bitwise from those stored
    /// (always on the first call). A position outside the table stops the program.
    bool update(skeinframe::EditorState& state) override;
    /// Fills the screen, then (once values were taken) the zero line, the input and the output.
    /// The widget state is not used.
    void draw(skeinframe::raster::Pixmap& pixmap, const skeinframe::Rect& rect,
              const skeinframe::raster::Transform& transform, const skeinframe::WidgetState& state) const override;

    std::optional<std::array<float, 7>> values;  ///< as last taken, in the order of `params`
    std::array<skeinframe::ParamIndex, 7> params;
    float dry_alpha = 0.3f;  ///< opacity of the input trace
    float wet_width = 1.5f;  ///< stroke width of the output trace, logical units
    float inset = 5.0f;      ///< margin between the screen's edge and the plot, logical units
    Rgb screen{169, 184, 114};
    Rgb axis{142, 156, 92};
    Rgb dry{60, 71, 44};
    Rgb wet{27, 34, 20};
};

}  // namespace qtz_free_ui::crush_view
