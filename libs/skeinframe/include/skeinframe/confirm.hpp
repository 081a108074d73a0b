#pragma once
// The confirmation dialog: a one-line message, Cancel and an action button.

#include <string>

#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe/editor_state.hpp"  // complete for the callback type
#include "skeinframe/lettering.hpp"
#include "skeinframe/panel.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe::dialog {

/// What confirming does: (editor state) → the dialog's answer.
using ConfirmAction = std::move_only_function<Reply(EditorState&)>;

/// Asks before an action (deleting a preset or a folder, replacing a preset): Cancel closes it,
/// the action button or Enter runs the action. Editor thread only.
class Confirm final : public Panel {
public:
    static Confirm make(const Rect& rect, std::string message, std::string action_label, ConfirmAction action);

    Rect rect() const override { return rect_; }
    void draw(raster::Pixmap& pixmap, const raster::Transform& transform) const override;
    /// The pointing hand over a button, the arrow elsewhere.
    Cursor cursor(float x, float y) const override;
    Reply input(const RawEvent& event, EditorState& state) override;
    std::optional<Rect> opaque() const override;

    const std::string& message() const { return message_; }

    /// "Confirm { message: \"Delete “Bass”?\", .. }".
    friend std::string debug_text(const Confirm& dialog);

private:
    Confirm(const Rect& rect, std::string message, std::string action_label, ConfirmAction action);

    std::optional<std::size_t> hot_;
    std::string message_;
    std::string action_label_;
    ConfirmAction action_;
    Lettering lettering_;
    Rect rect_;
};

}  // namespace skeinframe::dialog
