#pragma once
// The editor window's handler: the editor view over the instance's editor state, its frame, the
// presenter, the input translator and the window's own 16 ms timer. Window thread only (the host's
// main thread); re-entry finds a busy cell and is skipped or deferred, never waited for.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform_raster/pixmap.hpp"
#include "platform_window/context.hpp"
#include "platform_window/handler.hpp"
#include "platform_window/timer.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe/editor_view.hpp"
#include "skeinframe/preset_io.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_base/result.hpp"
#include "skeinframe_host_native/editor_settings.hpp"
#include "skeinframe_host_native/present_soft.hpp"
#include "skeinframe_host_native/translate.hpp"

namespace skeinframe {

/// The view ticks at most once in this many milliseconds, though two timers drive it.
inline constexpr double MIN_TICK_GAP_MS = 8.0;

/// The 8 ms rule between the view's ticks.
class TickGate {
public:
    /// Whether a tick at `now` (ms) runs: the first one does, a later one when at least
    /// MIN_TICK_GAP_MS passed since the last that ran. A tick that runs is recorded.
    bool pass(double now) noexcept;
    std::optional<double> last() const noexcept { return last_; }

private:
    std::optional<double> last_;
};

/// What the window still has to show beyond the view's own damage.
enum class Repaint : std::uint8_t {
    Nothing = 0,
    PresentWhole = 1,  ///< the window was exposed: show the whole frame again
    RepaintWhole = 2,  ///< the window was resized or rescaled: draw and show all of it
};

/// The window's state, shared by the handler and the host-side ticker.
struct Inner {
    Inner(EditorView view, Shared<EditorState> state, present::Presenter presenter, window::Timer timer,
          const EditorSettings& settings, double scale, Shared<PresetIo> io);
    Inner(const Inner&) = delete;
    Inner& operator=(const Inner&) = delete;
    /// Ends a gesture under way, detaches the view from the event log and takes the window's
    /// preset service out of the editor state (which drops a dialog still open), unless the
    /// editor state is busy.
    ~Inner();

    /// A new display scale: the translator's scales, the view's scale, a new frame of the
    /// compositor's size and the presenter's size; then the whole frame is repainted.
    Result<void> apply_scale(double scale);
    /// Renders the view's damage (nothing while the editor state is busy) and presents it.
    Result<void> draw();
    /// One frame step of the view, at most one per MIN_TICK_GAP_MS; skipped while the editor
    /// state is busy (its time still counts).
    void tick();
    /// Whether a draw is wanted: something to repaint or show again, or damage in the view.
    bool needs_redraw() const { return repaint != Repaint::Nothing || view.has_damage(); }

    EditorView view;
    raster::Pixmap frame;  // always the compositor's frame size
    Shared<EditorState> state;
    present::Presenter presenter;
    window::Timer timer;  // the window's own 16 ms timer; dropping it stops it
    TickGate ticks;
    Translator translator;
    float base_width;
    float base_height;
    float zoom;
    bool digit_zoom_keys;
    bool keys_only_for_text;
    Repaint repaint = Repaint::RepaintWhole;
    std::uint8_t cursor = 0;     // the cursor code last handed to the window shell
    std::uint64_t presents = 0;  // frames presented so far
    Shared<PresetIo> io;         // the preset service this window gave the editor state
};

/// Asks the window shell for a draw when the window needs one.
void redraw_if_needed(const Inner& inner, window::WindowContext& context);

/// The window shell's handler of an editor window.
class EditorWindow final : public window::WindowHandler {
public:
    /// The handler over a new view of the state: the presenter on the window, the window's preset
    /// service in the state, the 16 ms timer, the display scale (the host's, else the system's,
    /// else 1), and the first frame drawn and presented.
    static Result<std::unique_ptr<EditorWindow>> make(std::shared_ptr<window::WindowContext> context,
                                                      Shared<EditorState> state, EditorView view,
                                                      const EditorSettings& settings);

    Result<void> draw() override;
    void damage() override;
    Result<void> resized(window::LogicalSize size, double scale) override;
    window::EventStatus on_event(const window::Event& event) override;
    void on_timer() override;

    const Shared<Inner>& inner() const { return inner_; }

private:
    struct PendingResize {
        double width;
        double height;
        double scale;
    };
    EditorWindow(std::shared_ptr<window::WindowContext> context, Shared<Inner> inner)
        : context_(std::move(context)), inner_(std::move(inner)) {}

    std::optional<PendingResize> pending_resize_;  // a resize that came while Inner was busy
    std::shared_ptr<window::WindowContext> context_;
    Shared<Inner> inner_;
    bool pending_draw_ = false;    // a draw that came while Inner was busy
    bool pending_damage_ = false;  // an expose that came while Inner was busy
};

}  // namespace skeinframe
