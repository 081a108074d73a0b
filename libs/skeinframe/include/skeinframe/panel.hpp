#pragma once
// Modal panels over the editor's controls (dialogs, lists and menus, the text field, the preset
// browser) and the overlay through which the compositor draws one.

#include <optional>

#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe/cursor.hpp"
#include "skeinframe/reply.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_core/overlay.hpp"
#include "skeinframe_core/raw_event.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe {

class EditorState;

/// One open panel. The editor view's panel stack and the compositor share it through one
/// borrow-checked cell: `input`, `poll` and `update` run under an exclusive borrow, the const
/// operations under a shared one. Editor thread only.
class Panel {
public:
    virtual ~Panel() = default;

    /// The panel's area, logical.
    virtual Rect rect() const = 0;
    /// Paints the panel; `transform` maps logical units to the pixmap's pixels.
    virtual void draw(raster::Pixmap& pixmap, const raster::Transform& transform) const = 0;
    /// The pointer shape at a logical point; asked only for points inside `rect`.
    virtual Cursor cursor(float x, float y) const = 0;
    /// Reacts to one input event.
    virtual Reply input(const RawEvent& event, EditorState& state) = 0;
    /// The part of the panel that hides what lies under it; none by default.
    virtual std::optional<Rect> opaque() const { return std::nullopt; }
    /// True when the panel wants keyboard text; no by default.
    virtual bool takes_text() const { return false; }
    /// Asked once per frame while the panel is the top one; Ignored by default.
    virtual Reply poll(EditorState& state);
    /// Asked once per frame for every open panel; nothing to repaint by default.
    virtual Redraw update(EditorState& state);
    /// Abandons what the panel holds open across inputs (a drag's gesture) and flushes it. The
    /// view calls it before it takes the panel off the stack and when it cancels the pointer
    /// gesture (the window closes); nothing by default.
    virtual void cancel(EditorState& state);
};

namespace panel {

/// The compositor's overlay for one open panel.
class Drawn final : public Overlay {
public:
    /// The panel may report an opaque area only when the theme's background is fully opaque,
    /// since panels paint their background in it; fixed here, so the view makes its overlays
    /// again when the theme changes.
    Drawn(Shared<Panel> cell, const Theme& theme);

    Rect rect() const override { return panel.borrow()->rect(); }
    void draw(raster::Pixmap& pixmap, const raster::Transform& transform) override {
        panel.borrow()->draw(pixmap, transform);
    }
    std::optional<Rect> opaque() const override;

    Shared<Panel> panel;  ///< the same cell as the view's panel stack holds
    bool may_be_opaque;
};

}  // namespace panel

}  // namespace skeinframe
