/*
 * Gives Panel do-nothing default hooks, and lets a drawn panel report an opaque area only when the
 * theme's background alpha is 255; otherwise nothing counts as opaque.
 */
#include "skeinframe/panel.hpp"

#include <utility>

namespace skeinframe {

Reply Panel::poll(EditorState&) { return Reply::ignored(); }

Redraw Panel::update(EditorState&) { return Redraw::nothing(); }

void Panel::cancel(EditorState&) {}

namespace panel {

Drawn::Drawn(Shared<Panel> cell, const Theme& theme)
    : panel(std::move(cell)), may_be_opaque(theme.background.a == 255) {}

std::optional<Rect> Drawn::opaque() const {
    if (!may_be_opaque) return std::nullopt;
    return panel.borrow()->opaque();
}

}  // namespace panel

}  // namespace skeinframe
