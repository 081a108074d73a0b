#pragma once
// The preset browser: the framework's modal window for finding, loading and organising presets.
//
// A places column (factory folders, the user root and folders, a row that makes a folder) and a
// preset column (the selected place's presets, or every preset matching the search), a search
// field and a close button above them, a status line and footer buttons below. A user preset can
// be dragged onto a user folder; rows offer a "more" button with a menu of actions. The menus and
// dialogs it opens share its `Shared` cell and leave their outcome there; the browser picks it up
// on its next update.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe/browser_geometry.hpp"
#include "skeinframe/browser_rows.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe/lettering.hpp"
#include "skeinframe/list.hpp"
#include "skeinframe/panel.hpp"
#include "skeinframe/preset_io.hpp"
#include "skeinframe/text_field.hpp"
#include "skeinframe/theme.hpp"

namespace skeinframe::browser {

/// The editor's current preset as the browser last saw it.
struct Seen {
    std::optional<std::string> name;
    std::optional<Place> place;
    std::optional<std::string> notice;

    friend bool operator==(const Seen&, const Seen&) = default;
};

/// Copies of the session's current name, place and notice.
Seen seen(const EditorState& state);
/// True when the session's current place and name are these; false without a current place.
bool is_current(const EditorState& state, const Place& place, std::string_view name);

/// A user preset held by the pointer: which preset (by place and name, so that a list rebuilt
/// meanwhile can't make the release act on another one) and where the pointer is.
struct Held {
    Entry entry;
    Point pointer;
};

/// The browser panel. Main thread only.
class PresetBrowser final : public Panel {
public:
    /// Opens at the session's current place; failing that, at the place of the first preset of
    /// the current name; failing that, at the first factory folder, else the user root. A place
    /// whose folder is gone opens the user root.
    static PresetBrowser make(const Rect& rect, std::unique_ptr<PresetStore> store,
                              std::span<const FactoryPreset> factory, EditorState& state);

    Rect rect() const override { return rect_; }
    void draw(raster::Pixmap& pixmap, const raster::Transform& transform) const override;
    /// The pointing hand over an existing row of either column (headers too), else the arrow.
    Cursor cursor(float x, float y) const override;
    Reply input(const RawEvent& event, EditorState& state) override;
    std::optional<Rect> opaque() const override { return geometry().opaque(); }
    bool takes_text() const override { return true; }
    /// Rebuilds both columns, once, when the session's current preset or notice changed or a
    /// dialog left the dirty mark; then the whole panel is redrawn.
    Redraw update(EditorState& state) override;

    /// Passes an event to the two columns and acts on a click on a place or a preset.
    Reply forward(const RawEvent& event, EditorState& state);
    /// Loads entry `index` into the editor; a preset that is gone or does not parse leaves a
    /// notice instead.
    Reply load(std::size_t index, EditorState& state);
    /// Opens the save-as dialog, suggesting the selected user folder.
    Reply save_as(EditorState& state);

    void rebuild_places();
    void rebuild_presets(const EditorState& state);

    Geometry geometry() const { return Geometry{rect_}; }
    Rect places_rect() const { return geometry().places(); }
    Rect presets_rect() const { return geometry().presets(); }
    Rect place_row(std::size_t i) const { return geometry().place_row(i, place_list_.scroll); }
    Rect preset_row(std::size_t i) const { return geometry().preset_row(i, preset_list_.scroll); }
    std::vector<std::string> place_labels() const;
    std::vector<std::string> preset_labels() const;
    std::string entry_label(const Entry& entry) const { return browser::entry_label(entry, query_); }

    /// "Export", "Import" and "Share" (when the service can share) with an import and export
    /// service; then "Random", "Init", "Save", "Save As…".
    std::vector<std::string> footer_labels() const;
    /// Footer button i (below the number of labels).
    Rect footer_button(std::size_t i) const;
    /// Every footer button, in label order.
    std::vector<Rect> footer_buttons() const;
    /// Below the "Export" button, so that the menu's bottom sits on the button's top.
    Rect export_menu_rect() const;

    /// The place row a held preset would be dropped on, with its folder: a user place other than
    /// the preset's own, under the pointer in the places column. None when the preset is no
    /// longer listed.
    std::optional<std::pair<std::size_t, std::optional<std::string>>> drop_target(const Held& drag) const;
    /// The dragged name's box beside the pointer, measured at `scale`, kept inside the browser.
    std::optional<Rect> ghost_rect(const Held& drag, float scale) const;
    /// What a change of the drag repaints: the ghost and the drop target's row, grown by 2.
    std::vector<Rect> drag_rects(const Held& drag) const;

    /// The menu of a user folder's row, at the pointer.
    List folder_menu(const std::string& folder, std::size_t row, Point at) const;
    /// The menu of a user preset's row, at the pointer.
    List preset_menu(const Entry& entry, std::size_t row, Point at) const;
    /// The export menu above the "Export" button.
    List export_menu() const;

    /// One line at 11 with its left edge at x, centred on the box's line and clipped to it.
    void draw_text(std::string_view text, float x, const Rect& box, ThemeColour colour, raster::Pixmap& pixmap,
                   const raster::Transform& transform) const;
    /// Replaces the notice (without the dirty mark).
    static void say(const SharedCell& shared, std::optional<std::string> text);

    /// "PresetBrowser { rect: .., place: .., query: \"..\", entries: 3, .. }".
    friend std::string debug_text(const PresetBrowser& browser);

    const Place& place() const { return place_; }
    const std::string& query() const { return query_; }
    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<PlaceRow>& rows() const { return rows_; }
    const SharedCell& shared() const { return shared_; }
    const List& place_list() const { return place_list_; }
    const List& preset_list() const { return preset_list_; }
    const TextField& search() const { return search_; }
    const std::optional<Held>& press() const { return press_; }
    const std::optional<Held>& drag() const { return drag_; }
    std::optional<std::size_t> hovered_place() const { return hovered_place_; }
    std::optional<std::size_t> hovered_entry() const { return hovered_entry_; }
    std::optional<std::size_t> hovered_button() const { return hovered_button_; }
    bool close_hot() const { return close_hot_; }

private:
    using ClickCell = skeinframe::Shared<std::optional<std::size_t>>;

    PresetBrowser(const Rect& rect, SharedCell shared, Place place, EditorState& state);

    static TextField empty_search(const Rect& rect);
    bool is_user_entry(std::size_t index) const;
    std::optional<std::size_t> footer_at(Point p) const;
    float text_width(std::string_view text, float scale) const;
    // The confirmations' box: 260 × 74 over the browser, inside the editor.
    Rect confirm_rect() const;
    void clear_search();

    Reply down(const raw::Down& down, const RawEvent& event, EditorState& state);
    Reply up(const RawEvent& event, EditorState& state);
    Reply move(const raw::Move& move, const RawEvent& event, EditorState& state);
    Reply key(const raw::Key& key, const RawEvent& event, EditorState& state);
    Reply footer_action(std::size_t button, EditorState& state);
    Reply place_click(std::size_t row, EditorState& state);

    void draw_footer(raster::Pixmap& pixmap, const raster::Transform& transform) const;
    void draw_drag(const Held& drag, raster::Pixmap& pixmap, const raster::Transform& transform) const;

    List place_list_;
    List preset_list_;
    std::optional<std::size_t> hovered_place_;
    std::optional<std::size_t> hovered_entry_;
    std::optional<std::size_t> hovered_button_;
    std::optional<Held> press_;
    std::optional<Held> drag_;
    TextField search_;
    std::string query_;
    std::vector<PlaceRow> rows_;
    std::vector<Entry> entries_;
    Seen seen_;
    Place place_;
    SharedCell shared_;
    ClickCell place_click_;
    ClickCell preset_click_;
    Lettering lettering_;
    Rect rect_;
    Size bounds_;
    std::optional<skeinframe::Shared<PresetIo>> io_;
    bool close_hot_ = false;
};

}  // namespace skeinframe::browser

namespace skeinframe::presets {

/// The browser over the session's store, 16 inside the editor and at most 520 × 320, centred;
/// none without a store.
std::unique_ptr<browser::PresetBrowser> browser_for(EditorState& state);

}  // namespace skeinframe::presets
