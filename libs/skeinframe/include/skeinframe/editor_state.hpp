#pragma once
// The editor's model-side state, alive as long as the plug-in instance, with or without a window.
//
// It owns the parameter model, one binding per panel control, the editor's end of the engine
// link, the pages shown, the preset session, the live feed, the theme and the widget and panel
// factories. The shell pumps it (host changes in, edits out), saves and restores its UI-state
// pairs and takes its params-changed mark; an open editor view drives it each frame.
//
// The model's event log has two readers here: the engine flush and the editor view. The view's
// cursor is detached while no view exists, so that host automation does not pile up in the log
// for the life of the instance; a view attaches at the log's end when it opens.
//
// Main thread only, shared through one borrow-checked cell; every operation runs under one borrow.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skeinframe/clipboard.hpp"
#include "skeinframe/editor_widget.hpp"
#include "skeinframe/live.hpp"
#include "skeinframe/preset_library.hpp"
#include "skeinframe/preset_session.hpp"
#include "skeinframe/preset_store.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_base/result.hpp"
#include "skeinframe_bridge/engine_link.hpp"
#include "skeinframe_core/binding.hpp"
#include "skeinframe_core/controller.hpp"
#include "skeinframe_core/drop_payload.hpp"
#include "skeinframe_core/layout.hpp"
#include "skeinframe_model/edit.hpp"
#include "skeinframe_model/event_log.hpp"
#include "skeinframe_model/host_update.hpp"
#include "skeinframe_model/model.hpp"
#include "skeinframe_model/param_spec.hpp"
#include "skeinframe_model/preset.hpp"

namespace skeinframe {

class Panel;

/// Makes a control's custom widget each time the editor view builds its widgets.
using WidgetFactory = std::function<std::unique_ptr<EditorWidget>(EditorState&)>;
/// Makes a control's custom panel when its binding asks for it.
using PanelFactory = std::function<std::unique_ptr<Panel>(EditorState&)>;
/// One UI-state pair: key, value.
using UiStatePair = std::pair<std::string, std::string>;

/// The editor's model-side state.
class EditorState {
public:
    /// Builds the model and the controller over the product's static layout and table, attaches
    /// the bindings (one per control, in control order) and tells the link page 0 of every page
    /// group. A binding count that differs from the control count, a binding whose parameter is
    /// outside the table or whose control it does not suit, and 65536 page groups or more, stop
    /// the program: they are faults of the product's definition.
    EditorState(const Layout& layout, std::span<const ParamSpec> params, std::vector<std::unique_ptr<Binding>> bindings,
                std::unique_ptr<EngineLink> link);
    EditorState(EditorState&&) = default;
    EditorState& operator=(EditorState&&) = default;

    // ---- what the state holds ----

    Model& model() { return model_; }
    const Model& model() const { return model_; }
    /// The bindings, one per control.
    Controller& controller() { return controller_; }
    const Controller& controller() const { return controller_; }
    /// The panel description (static data of the product).
    const Layout& layout() const { return *layout_; }
    /// The parameter table (static data of the product).
    std::span<const ParamSpec> params() const { return model_.specs(); }
    /// The editor's end of the engine bridge.
    EngineLink& link() { return *link_; }
    /// The controls whose binding lists a parameter, in layout order; a parameter outside the
    /// table stops the program.
    std::span<const ControlId> controls_of(ParamIndex param) const;
    /// The page shown in each page group, in layout order.
    std::span<const std::uint16_t> shown_pages() const { return shown_pages_; }
    /// The current preset and the preset services.
    PresetSession& session() { return session_; }
    const PresetSession& session() const { return session_; }
    /// The live meter and scope feed.
    Live& live() { return live_; }
    const Live& live() const { return live_; }
    /// The palette the view installs while it draws.
    Theme& theme() { return theme_; }
    const Theme& theme() const { return theme_; }
    /// The installed clipboard, if any.
    const std::optional<Shared<Clipboard>>& clipboard() const { return clipboard_; }
    /// The pointer's last position over the panel in logical units; none once it left the window.
    std::optional<Point> pointer() const { return pointer_; }
    void set_pointer(std::optional<Point> position) { pointer_ = position; }

    // ---- pump, flush and edits ----

    /// Takes the host's changed values from the link into the model (origin Host, never sent
    /// back), then sends the model's own edits to the link; answers the number of host values
    /// taken. Values for parameters outside the table, and values that are not finite, are skipped.
    std::size_t pump();
    /// Applies one host value or a whole loaded state (origin Host), then flushes; a whole state
    /// also goes to the link's `load` (the engine adopts it without echoing it to the host) and
    /// raises the params-changed mark.
    void handle_host(const HostUpdate& update);
    /// Sends the model's new log events whose origin is not Host to the link (gesture begin,
    /// value, gesture end), raises the params-changed mark when any was sent, marks the current
    /// preset modified when a value went out outside a preset load, and compacts the log.
    void flush_engine();
    /// Runs f(edit) on an edit of origin Ui, then flushes.
    template <class F>
    void edit(F&& f) {
        {
            Edit e(model_, Origin::Ui);
            std::forward<F>(f)(e);
        }
        flush_engine();
    }
    /// The model's undo, then a flush; the model's answer.
    bool undo();
    /// The model's redo, then a flush; the model's answer.
    bool redo();
    /// The model's current values of these positions, in order; a position outside the table
    /// stops the program.
    std::vector<float> current_values(std::span<const ParamIndex> positions) const;

    // ---- the marks ----

    /// True when edits or a loaded state reached the link since the mark was last taken.
    bool params_changed() const { return params_changed_; }
    /// Reads and clears the params-changed mark (the shell, before asking the host for a flush).
    bool take_params_changed() { return std::exchange(params_changed_, false); }
    /// True when a page group changed its shown page since the view last synchronised its pages.
    bool pages_changed() const { return pages_changed_; }
    /// Clears the pages-changed mark (the view, after synchronising its pages).
    void clear_pages_changed() { pages_changed_ = false; }

    // ---- the editor view's reader of the event log ----

    /// Attaches the view's cursor at the log's end (a view opened; it builds from the current
    /// values and reads what is logged from now on).
    void attach_view();
    /// Detaches the view's cursor (the view closed) and drops what only it held back.
    void detach_view();
    /// The events the view has not read; its cursor moves past them. Nothing while detached.
    LogView read_view();
    /// Drops the log events both readers have read.
    void compact_log();
    /// The engine flush's read position in the log.
    std::uint64_t engine_cursor() const { return engine_cursor_; }
    /// The view's read position in the log; `EventLog::DETACHED` while no view reads.
    std::uint64_t view_cursor() const { return view_cursor_; }

    // ---- pages, tooltips, factories ----

    /// Shows a page of a page group and tells the link; nothing when it is already shown. A group
    /// or page beyond the layout stops the program.
    void show_page(std::uint16_t group, std::uint16_t page);
    /// The tooltip text of a control: its binding's own text; else for a preset control the
    /// current preset's comment; else "{name}  {value text}" of its first parameter; none for a
    /// control without parameters.
    std::optional<std::string> describe(ControlId control) const;
    /// Registers a custom widget for a control, replacing an earlier one for it.
    void set_widget(ControlId control, WidgetFactory factory);
    /// The first widget factory registered for a control, if any.
    const WidgetFactory* widget_factory(ControlId control) const;
    /// The first panel factory registered for a control, if any.
    const PanelFactory* panel_factory(ControlId control) const;
    void set_clipboard(std::optional<Shared<Clipboard>> clipboard) { clipboard_ = std::move(clipboard); }

    // ---- UI-state pairs (saved in the plug-in state) ----

    /// The shown page of every page group ("page.{group}"), then the current preset's
    /// "preset.name", "preset.comment", "preset.place" and "preset.modified" where set.
    std::vector<UiStatePair> ui_state() const;
    /// Clears the current preset's name, comment, place and modified flag, then applies the
    /// pairs in order; pairs that do not fit are ignored (among them a user place whose folder
    /// is not a valid folder name, and a factory place no factory preset has).
    void restore_ui_state(std::span<const UiStatePair> pairs);

    // ---- live feed ----

    /// A copy of a meter control's reading; none for a control without a meter.
    std::optional<MeterReading> meter_reading(ControlId control) const;
    /// Sets a meter control's source and starts its ballistics afresh (its reading and
    /// generation stay); a control without a meter stops the program.
    void set_meter_source(ControlId control, MeterSource source);
    /// The live feed takes this frame's telemetry at `now` (ms), when the link offers a reader.
    void read_telemetry(double now);
    /// Sets a gain parameter so that an engine meter slot's recent peak reaches `target_db`, as
    /// one gesture of origin Ui; false (nothing changed) for a slot above 3, a peak that is not a
    /// number or at most 0.001, a parameter outside the table, or a gain that is not a number.
    bool match_level(std::size_t slot, ParamIndex param, float target_db);

    // ---- preset session (preset_session.cpp) ----

    /// Installs the user preset store (in a new shared cell) and the product's factory presets.
    void set_presets(std::unique_ptr<PresetStore> store, std::span<const FactoryPreset> factory);
    /// A store sharing the session's store, with the factory list; none without a store.
    std::optional<std::pair<std::unique_ptr<PresetStore>, std::span<const FactoryPreset>>> preset_setup() const;
    /// The running product, which decides which presets and libraries are accepted.
    void set_app_version(AppVersion app) { session_.app_version = app; }
    void set_preset_io(Shared<PresetIo> io) { session_.io = std::move(io); }
    void set_text_prompt(Shared<TextPrompt> prompt) { session_.prompt = std::move(prompt); }
    void set_preset_name(std::optional<std::string> name) { session_.name = std::move(name); }
    void set_preset_place(std::optional<Place> place) { session_.place = std::move(place); }
    /// Leaves a message for the user.
    void flash_preset(std::string text) { session_.notice = std::move(text); }

    /// Loads a preset as one undo step: pending edits go out first, then the preset-load event,
    /// then for each parameter whose value changes (parameters the preset does not name, or names
    /// only with not-a-number, go to their defaults; infinities go to the range's ends) a gesture begin, the value and
    /// a gesture end. The preset becomes current (name, comment; the place is the caller's).
    void load_preset(const Preset& preset);
    /// Loads "Init" (every parameter at its default); no name and no place afterwards.
    void init_preset();
    /// Loads the next (or previous) factory or user preset, wrapping around, passing over entries
    /// that can't be read or aren't presets; fails with a message (the first passed-over entry's)
    /// and changes nothing when there is none or no other entry loads.
    Result<void> step_preset(bool forward);
    /// The current values as a preset of that name, with the product, version and comment.
    Preset capture_preset(std::string name) const;
    /// Saves the current values as a user preset and makes it current.
    Result<void> write_user_preset(std::string name, std::optional<std::string> folder);
    /// Saves the current user preset in place; none when the current preset is not a named
    /// user preset (the caller then asks for a name).
    std::optional<Result<void>> save_preset_in_place();
    /// Reads, checks and loads a preset text (no place afterwards); the preset's name.
    Result<std::string> import_preset_text(std::string_view text);
    /// Imports a preset or a library text and leaves the outcome in the notice.
    void import_and_flash(std::string_view text);
    /// The current preset's name ("Init" without one) and the preset text of the current values.
    std::pair<std::string, std::string> current_preset_text() const;
    /// The library of every user preset (see export_library); none without a store.
    std::optional<LibraryExport> export_library_text() const;
    /// Loads a random preset from the next seed of the session's generator.
    void randomise_preset();
    /// Loads the random preset of a seed (the same seed, the same preset).
    void randomise_preset_seeded(Seed seed);
    /// Imports the preset files of a drop (other drops go to the preset service); true when the
    /// drop was taken.
    bool import_drop(const DropPayload& payload);

private:
    const Layout* layout_;
    Model model_;
    Controller controller_;
    std::vector<std::vector<ControlId>> param_controls_;
    std::vector<std::pair<ControlId, PanelFactory>> panel_factories_;
    std::vector<std::pair<ControlId, WidgetFactory>> widget_factories_;
    std::vector<std::uint16_t> shown_pages_;
    std::unique_ptr<EngineLink> link_;
    std::uint64_t engine_cursor_ = 0;
    std::uint64_t view_cursor_ = EventLog::DETACHED;
    PresetSession session_;
    Live live_;
    Theme theme_;
    std::optional<Shared<Clipboard>> clipboard_;
    std::optional<Point> pointer_;
    bool params_changed_ = false;
    bool pages_changed_ = false;
};

}  // namespace skeinframe
