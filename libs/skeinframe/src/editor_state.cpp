/*
 * Ties the parameter model, the controller's bindings, the engine link and the live meter feed
 * together. Host values arrive through pump or handle_host and go through the controller into the
 * model. flush_engine then reads the model's event log from the engine cursor and forwards every
 * event not from the host to the engine. The engine and view cursors read the same log, and
 * compact_log passes both so it can drop only what both have read. Page choices, the preset
 * session and per-control factories also live here; ui_state and restore_ui_state save and load
 * them as key-value pairs.
 */
#include "skeinframe/editor_state.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "skeinframe/preset_names.hpp"
#include "skeinframe_base/fatal.hpp"
#include "skeinframe_base/number_text.hpp"
#include "skeinframe_base/units.hpp"
#include "skeinframe_bridge/engine_event.hpp"
#include "skeinframe_model/log_event.hpp"

namespace skeinframe {

namespace {

constexpr std::string_view PAGE_PREFIX = "page.";
constexpr std::string_view FACTORY_PREFIX = "factory:";
constexpr std::string_view USER_PREFIX = "user:";

// A text shorter than the prefix yields itself from substr and so compares unequal.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A page number as saved: an optional single "+", then 1 or more digits, at most 65535.
std::optional<std::uint16_t> page_number(std::string_view text) {
    const std::optional<unsigned> n = text::parse_u32(text, true);
    // Values above 65535 are rejected rather than cut, so "70000" gives none, not 4464.
    if (!n || *n > 0xFFFFu) return std::nullopt;
    return static_cast<std::uint16_t>(*n);
}

}  // namespace

EditorState::EditorState(const Layout& layout, std::span<const ParamSpec> params,
                         std::vector<std::unique_ptr<Binding>> bindings, std::unique_ptr<EngineLink> link)
    : layout_(&layout), model_(params), controller_(std::move(bindings)), link_(std::move(link)), live_(layout) {
    // There is no engine link to fall back on, so a missing one is fatal.
    if (!link_) fatal("the editor state needs an engine link");
    controller_.attach_or_stop(layout, params);

    // One entry per parameter, so unbound parameters get an empty list; a control listing a
    // parameter twice appears twice.
    param_controls_.resize(params.size());
    for (const Control& control : layout.controls) {
        for (const ParamIndex p : controller_.binding(control.id).params()) {
            param_controls_[index_of(p)].push_back(control.id);
        }
    }

    // Group indices are cast to u16 below, so more groups than that are fatal.
    if (layout.page_groups.size() > 0xFFFFu) fatal("page groups fit u16");
    for (std::size_t j = 0; j < layout.page_groups.size(); ++j) {
        // Every group starts on page 0, and the engine is told so for each one.
        link_->send(EngineEvent::page_shown(static_cast<std::uint16_t>(j), 0));
    }
    shown_pages_.assign(layout.page_groups.size(), 0);
    model_.log().attach(engine_cursor_);
}

std::span<const ControlId> EditorState::controls_of(ParamIndex param) const {
    if (index_of(param) >= param_controls_.size()) {
        fatal("parameter " + std::to_string(index_of(param)) + " is beyond the table's " +
              std::to_string(param_controls_.size()) + " entries");
    }
    // An unbound parameter gives an empty span.
    return param_controls_[index_of(param)];
}

// ---- pump, flush and edits ----

std::size_t EditorState::pump() {
    std::vector<HostValue> taken;
    // Values are gathered first and applied once polling has finished.
    link_->poll_host([&](ParamIndex param, float value) { taken.push_back({param, value}); });
    for (const HostValue& v : taken) {
        // Out-of-range parameters and non-finite values are dropped, though the returned count
        // still includes them.
        if (index_of(v.param) >= model_.specs().size() || !std::isfinite(v.value)) continue;
        controller_.handle_host(model_, v);
    }
    flush_engine();
    return taken.size();
}

void EditorState::handle_host(const HostUpdate& update) {
    // Only a single value is checked here; other update kinds go straight to the controller.
    if (const auto* one = std::get_if<HostValue>(&update);
        one && (index_of(one->param) >= model_.specs().size() || !std::isfinite(one->value))) {
        return;
    }
    controller_.handle_host(model_, update);
    flush_engine();
    // A whole host state also loads every model value into the engine.
    if (std::holds_alternative<HostState>(update)) {
        link_->load(model_.values());
        params_changed_ = true;
    }
}

void EditorState::flush_engine() {
    EventLog& log = model_.log();
    bool sent_value = false;
    for (const LogEvent event : log.read(engine_cursor_)) {
        // Host-origin events are not sent back to the engine; every other event marks the
        // parameters changed.
        if (event.origin == Origin::Host) continue;
        params_changed_ = true;
        switch (event.tag) {
            case LogEvent::ParamChanged:
                link_->send(EngineEvent::make_value(event.param, event.value));
                sent_value = true;
                break;
            case LogEvent::GestureBegin: link_->send(EngineEvent::gesture_begin(event.param)); break;
            case LogEvent::GestureEnd: link_->send(EngineEvent::gesture_end(event.param)); break;
        }
    }
    // Only a sent value, not a gesture alone, marks the preset modified, and never while a preset
    // is loading.
    if (sent_value && !session_.loading) session_.modified = true;
    compact_log();
}

bool EditorState::undo() {
    // Flushing sends the restored values to the engine; the result says whether the model had
    // anything to undo.
    const bool done = model_.undo();
    flush_engine();
    return done;
}

bool EditorState::redo() {
    const bool done = model_.redo();
    flush_engine();
    return done;
}

std::vector<float> EditorState::current_values(std::span<const ParamIndex> positions) const {
    std::vector<float> out;
    out.reserve(positions.size());
    for (const ParamIndex p : positions) out.push_back(model_.value(p));
    return out;
}

// ---- the view's reader ----

void EditorState::attach_view() { model_.log().attach(view_cursor_); }

void EditorState::detach_view() {
    EventLog::detach(view_cursor_);
    // Compacts right after detaching so the log is trimmed with the view cursor detached.
    compact_log();
}

LogView EditorState::read_view() { return model_.log().read(view_cursor_); }

void EditorState::compact_log() { model_.log().compact({engine_cursor_, view_cursor_}); }

// ---- pages, tooltips, factories ----

void EditorState::show_page(std::uint16_t group, std::uint16_t page) {
    if (group >= layout_->page_groups.size()) {
        fatal("page group " + std::to_string(group) + " is beyond the layout's " +
              std::to_string(layout_->page_groups.size()) + " groups");
    }
    const PageGroup& g = layout_->page_groups[group];
    if (page >= g.pages.size()) fatal("page group " + std::string(g.name) + " has no page " + std::to_string(page));
    // Showing the page already shown sends no engine event and leaves pages_changed_ as it was.
    if (shown_pages_[group] == page) return;
    shown_pages_[group] = page;
    pages_changed_ = true;
    link_->send(EngineEvent::page_shown(group, page));
}

std::optional<std::string> EditorState::describe(ControlId control) const {
    const Binding& binding = controller_.binding(control);
    // Order: the binding's own text, then the session comment for a preset control (none if there
    // is no comment), then the first bound parameter's name, two spaces and formatted value.
    if (std::optional<std::string> own = binding.describe(model_)) return own;
    if (control_number(control) < layout_->controls.size() &&
        layout_->controls[control_number(control)].kind.tag == ControlKind::Preset) {
        return session_.comment;
    }
    const std::span<const ParamIndex> listed = binding.params();
    if (listed.empty()) return std::nullopt;
    const ParamIndex p = listed.front();
    const ParamSpec& spec = model_.specs()[index_of(p)];
    return std::string(spec.name) + "  " + spec.format(model_.value(p));
}

void EditorState::set_widget(ControlId control, WidgetFactory factory) {
    // Replaces any earlier factory for this control; the new one goes to the end.
    std::erase_if(widget_factories_, [control](const auto& entry) { return entry.first == control; });
    widget_factories_.emplace_back(control, std::move(factory));
}

const WidgetFactory* EditorState::widget_factory(ControlId control) const {
    for (const auto& [id, factory] : widget_factories_) {
        // The pointer is into widget_factories_, so a later set_widget can leave it dangling.
        if (id == control) return &factory;
    }
    return nullptr;
}

const PanelFactory* EditorState::panel_factory(ControlId control) const {
    for (const auto& [id, factory] : panel_factories_) {
        if (id == control) return &factory;
    }
    return nullptr;
}

// ---- UI-state pairs ----

std::vector<UiStatePair> EditorState::ui_state() const {
    std::vector<UiStatePair> pairs;
    // Keys are "page." plus the group name, valued with the page index.
    for (std::size_t j = 0; j < layout_->page_groups.size(); ++j) {
        pairs.emplace_back(std::string(PAGE_PREFIX) + std::string(layout_->page_groups[j].name),
                           std::to_string(shown_pages_[j]));
    }
    if (session_.name) pairs.emplace_back("preset.name", *session_.name);
    if (session_.comment) pairs.emplace_back("preset.comment", *session_.comment);
    if (session_.place) {
        const Place& place = *session_.place;
        std::string value = place.kind == Place::Kind::Factory ? std::string(FACTORY_PREFIX) : std::string(USER_PREFIX);
        // A user place with no folder is saved as "user:" alone.
        if (place.folder) value += *place.folder;
        pairs.emplace_back("preset.place", std::move(value));
    }
    // Written only when set, since restore treats a missing key as unmodified.
    if (session_.modified) pairs.emplace_back("preset.modified", "1");
    return pairs;
}

void EditorState::restore_ui_state(std::span<const UiStatePair> pairs) {
    // Cleared first so keys missing from pairs leave nothing behind; a later duplicate key
    // overrides an earlier one.
    session_.name.reset();
    session_.comment.reset();
    session_.place.reset();
    session_.modified = false;
    for (const auto& [key, value] : pairs) {
        if (key == "preset.name") {
            session_.name = value;
        } else if (key == "preset.comment") {
            session_.comment = value;
        } else if (key == "preset.place") {
            const std::string_view v = value;
            session_.place.reset();
            if (starts_with(v, FACTORY_PREFIX)) {
                const std::string_view folder = v.substr(FACTORY_PREFIX.size());
                for (const FactoryPreset& f : session_.factory) {
                    // A factory place is kept only if some factory preset has that folder;
                    // otherwise there is no place.
                    if (f.folder == folder) {
                        session_.place = Place::factory(std::string(f.folder));
                        break;
                    }
                }
            } else if (starts_with(v, USER_PREFIX)) {
                // A folder that could not be a folder of the store (a path, a hidden or padded
                // name) comes from a damaged or forged state: no place.
                const std::string_view folder = v.substr(USER_PREFIX.size());
                // "user:" with nothing after it stands for the user root.
                if (folder.empty()) {
                    session_.place = Place::user(std::nullopt);
                } else if (const Result<std::string> valid = valid_folder_name(folder); valid && *valid == folder) {
                    session_.place = Place::user(std::string(folder));
                }
            }
        } else if (key == "preset.modified") {
            // Any value but "1" means unmodified.
            session_.modified = value == "1";
        } else if (starts_with(key, PAGE_PREFIX)) {
            const std::optional<std::uint16_t> group =
                layout_->page_group(std::string_view(key).substr(PAGE_PREFIX.size()));
            const std::optional<std::uint16_t> page = page_number(value);
            // Unknown groups and malformed or out-of-range pages are skipped, and those groups
            // keep their current page.
            if (group && page && *page < layout_->page_groups[*group].pages.size()) show_page(*group, *page);
        }
    }
}

// ---- live feed ----

std::optional<MeterReading> EditorState::meter_reading(ControlId control) const {
    if (const MeterState* m = live_.meter(control)) return m->reading;
    return std::nullopt;
}

void EditorState::set_meter_source(ControlId control, MeterSource source) {
    MeterState* m = live_.meter(control);
    if (!m) fatal("control " + std::to_string(control_number(control)) + " is not a meter");
    m->source = source;
    // New ballistics keep readings from the old source from carrying over.
    m->ballistics = Ballistics{};
}

void EditorState::read_telemetry(double now) {
    // Without a telemetry reader the live feed is left as it was.
    if (TelemetryReader* reader = link_->telemetry()) live_.read(*reader, now);
}

bool EditorState::match_level(std::size_t slot, ParamIndex param, float target_db) {
    if (slot >= live_.engine_peaks.size()) return false;
    const auto& [first, second] = live_.engine_peaks[slot];
    // The louder of the pair, or the second when the first is NaN; a NaN second is ignored by
    // fmax.
    const float peak = std::isnan(first) ? second : std::fmax(first, second);
    // A missing slot, an unknown or tiny peak (0.001 or less) or an unknown parameter changes
    // nothing and returns false.
    if (std::isnan(peak) || peak <= 0.001f || index_of(param) >= model_.specs().size()) return false;
    // A target gain of 1.0 against a peak of 0.5 asks for 2.0, then clamped to the parameter's
    // range.
    const float gain = units::db_to_gain(target_db) / peak;
    if (std::isnan(gain)) return false;  // no target level, or an endless peak against an endless target
    const float value = model_.specs()[index_of(param)].clamp(gain);
    // Written as one begin/set/end gesture, the same shape the drop-down uses.
    edit([&](Edit& e) {
        e.begin(param);
        e.set(param, value);
        e.end(param);
    });
    return true;
}

}  // namespace skeinframe
