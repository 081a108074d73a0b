#pragma once
// The editor's single-line text entry: a panel of its own (renaming in the preset browser) or a
// part that dialogs draw and feed themselves (the save-as dialog's name, the browser's search).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform_raster/pixmap.hpp"
#include "platform_raster/transform.hpp"
#include "skeinframe/editor_state.hpp"  // complete for the callback type
#include "skeinframe/lettering.hpp"
#include "skeinframe/panel.hpp"
#include "skeinframe/text_prompt.hpp"
#include "skeinframe_core/rect.hpp"

namespace skeinframe {

/// What the field does with its finished text: (text, editor state) → the field's answer.
using SubmitAction = std::move_only_function<Reply(std::string, EditorState&)>;

/// One line of at most 64 characters with a caret and a selection, scrolled sideways to keep the
/// caret in view. A character is what a user sees as one (an extended grapheme cluster): "é"
/// written as e + U+0301, a flag or an emoji with its skin-tone modifier each count once, and the
/// caret, the selection and deletion never split one. Where the editor has a host text prompt the
/// field asks it instead of taking keys. Editor thread only.
class TextField final : public Panel {
public:
    static constexpr std::size_t LIMIT = 64;

    /// Holds the text as given (even past the limit), all of it selected with the caret at its
    /// end, so the first typed character replaces it; titled "Name".
    static TextField make(const Rect& rect, std::string text, SubmitAction submit);
    /// The field with the title it asks a text prompt under.
    TextField with_title(std::string title) &&;

    /// The selected characters: (min(caret, anchor), max(caret, anchor)).
    std::pair<std::size_t, std::size_t> selection() const;
    /// Replaces the text by the first 64 characters of `text`, the caret at its end, all of it
    /// selected, scrolled to the start.
    void set_text(std::string_view text);
    /// Types one character over the selection. Control characters are dropped; with nothing
    /// selected a text of 64 characters or more takes nothing more.
    void insert(char32_t c);
    /// Removes the selected characters; false when nothing was selected.
    bool delete_selection();
    /// Replaces the selection by the text trimmed of white space at both ends, its control
    /// characters turned into blanks, as far as the limit allows.
    void paste(std::string_view pasted);
    /// The logical x of a character index from the text's start, at the scale of the last draw.
    float x_of(std::size_t index) const;
    /// The number of characters of a text.
    static std::size_t len(std::string_view text);

    /// Whether the editor has a text prompt; with one, the field is prompted from now on and, when
    /// no question is pending, asks it under its title with the current text.
    bool ask(EditorState& state);
    /// None while no question is pending or it is unanswered; once answered, the question is
    /// dropped and the answer is returned: a text, already put in with `set_text`, or none when
    /// the prompt was declined.
    std::optional<PromptAnswer> answered();
    bool prompted() const { return prompted_; }

    Rect rect() const override { return rect_; }
    /// The box, the selection, the text and the caret (always shown, no blinking).
    void draw(raster::Pixmap& pixmap, const raster::Transform& transform) const override;
    Cursor cursor(float, float) const override { return Cursor::Text; }
    Reply input(const RawEvent& event, EditorState& state) override;
    bool takes_text() const override { return !prompted_; }
    /// Asks the text prompt and, once it answers, submits its text (Close when it was declined).
    Reply poll(EditorState& state) override;

    /// "TextField { text: \"Bass\", caret: 4, anchor: 0, .. }".
    friend std::string debug_text(const TextField& field);

    const std::string& text() const { return text_; }
    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    float scroll() const { return scroll_; }

private:
    TextField(const Rect& rect, std::string text, SubmitAction submit);

    std::size_t count() const { return bounds_.size() - 1; }
    // Replaces the text and finds its characters again.
    void reset_text(std::string text);
    // The character index of the first boundary at or after a byte offset.
    std::size_t index_at(std::size_t byte) const;
    // Puts a piece of text at the caret over an empty selection, the caret after it; false (and
    // nothing changed) when the text would grow past the limit.
    bool put(std::string_view piece);
    void remove(std::size_t from, std::size_t to);
    std::size_t index_under(float x) const;
    void keep_caret_visible() const;
    Reply key(const raw::Key& k, EditorState& state);

    std::string text_;
    std::vector<std::size_t> bounds_;  // byte offsets of the character boundaries of text_
    std::string title_ = "Name";
    Lettering lettering_;
    SubmitAction submit_;
    Rect rect_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    std::optional<Prompt> prompt_;
    // Drawing measures at the display scale and keeps the caret in view when the scale changes,
    // so both change in the const draw.
    mutable float scroll_ = 0;
    mutable float scale_ = 1;
    bool dragging_ = false;
    bool prompted_ = false;
};

}  // namespace skeinframe
