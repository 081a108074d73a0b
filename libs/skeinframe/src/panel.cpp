#include "skeinframe/panel.hpp"

#include <utility>

namespace skeinframe {

Reply Panel::poll(EditorState&) { return Reply::ignored(); }

Redraw Panel::update(EditorState&) { return Redraw::nothing(); }

namespace panel {

Drawn::Drawn(Shared<Panel> panel, const Theme& theme)
    : panel(std::move(panel)), may_be_opaque(theme.background.a == 255) {}

std::optional<Rect> Drawn::opaque() const {
    if (!may_be_opaque) return std::nullopt;
    return panel.borrow()->opaque();
}

}  // namespace panel

}  // namespace skeinframe
