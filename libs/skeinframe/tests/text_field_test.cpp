// The text field: key sequences and the text, caret and selection they leave (typing, selection
// by keys and by drag, the clipboard, the 64-character limit, characters of several code points,
// focus loss), scrolling to the caret, the host text prompt, and its drawing (text_field_x1.png
// and text_field_x2.png under $SKEINFRAME_TEST_OUT for a person to look at).

#include "skeinframe/text_field.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skeinframe/clipboard.hpp"
#include "skeinframe/scripted_prompt.hpp"
#include "skeinframe/theme.hpp"
#include "skeinframe_base/utf8.hpp"
#include "skeinframe_testing/editor_fixture.hpp"
#include "skeinframe_testing/panel_events.hpp"

namespace {

using namespace skeinframe;
using namespace panel_events;

// Drives TextField through table-driven and step-by-step checks: each builds a field from bounds,
// an initial text and a submit callback, feeds it RawEvents through input or polls it against a
// fixture::Editor's state, then compares text, caret, anchor, scroll and the reply as rendered by
// shown. FixedClipboard supplies the text that paste reads, and Submitted records every submitted
// string so a test can insist on none or exactly one. type, seq and repeat build the event lists
// and long strings. The drawing checks render into raster::Pixmaps inside theme::with and either
// probe caret pixels or write PNGs. FIELD is the bounds most fields use.
constexpr Rect FIELD{10, 10, 200, 20};

// Answers every text() call with the value it was built with; an empty optional stands for a
// clipboard holding no text, which the paste rows expect to come back Ignored.
class FixedClipboard final : public Clipboard {
public:
    explicit FixedClipboard(std::optional<std::string> text) : text_(std::move(text)) {}
    // Returns by value, so repeated pastes all see the same text.
    std::optional<std::string> text() override { return text_; }

private:
    std::optional<std::string> text_;
};

// The submitted texts; the callback answers `answer`'s kind.
struct Submitted {
    // Held through a shared_ptr so that callbacks made by action, once moved into a TextField,
    // still append to the vector this struct reads back.
    std::shared_ptr<std::vector<std::string>> texts = std::make_shared<std::vector<std::string>>();
    // The callback's reply is whatever answer() yields, Reply::handled by default; the Enter and
    // prompt tests pass close or ignored to see the field hand that reply on.
    SubmitAction action(Reply (*answer)() = &Reply::handled) {
        // Captures a copy of the shared_ptr, so the callback stays valid even if this Submitted is
        // gone first; the EditorState is not used.
        return [texts = texts, answer](std::string text, EditorState&) {
            texts->push_back(std::move(text));
            return answer();
        };
    }
};

// One key event per character of the text.
std::vector<RawEvent> type(std::string_view text) {
    std::vector<RawEvent> out;
    // Makes one typed event per code point, not per user-visible character: type(E_ACUTE) yields
    // two events, the letter and the mark, so the rows check that the field joins them itself.
    utf8::for_each(text, utf8::Broken::MaximalSubpart, [&](char32_t c) { out.push_back(typed(c)); });
    return out;
}

// Flattens its arguments, in order, into one event list, so a row can mix single key events with
// whole type(...) results.
template <class... Parts>
std::vector<RawEvent> seq(Parts&&... parts) {
    std::vector<RawEvent> out;
    const auto add = [&](const auto& part) {
        // A RawEvent is pushed as it is; any other argument must be a range of RawEvents and is
        // appended whole.
        if constexpr (std::is_same_v<std::decay_t<decltype(part)>, RawEvent>) {
            out.push_back(part);
        } else {
            out.insert(out.end(), part.begin(), part.end());
        }
    };
    (add(parts), ...);
    return out;
}

// Concatenates s n times; n of zero or less gives an empty string.
std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const std::string E_ACUTE = "e\xCC\x81";                              // e + U+0301 COMBINING ACUTE ACCENT
const std::string THUMB_MEDIUM = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // U+1F44D U+1F3FD
const std::string FAMILY =
    "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // woman ZWJ woman ZWJ girl
const std::string FLAG_FR = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
const std::string FLAG_DE = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
const std::string KAN = "\xE6\xBC\xA2", JI = "\xE5\xAD\x97", KA = "\xE3\x81\x8B";  // 漢 字 か

// One row of the key-sequence table: the field starts from initial with all of it selected, runs
// events, and must end with exactly this text, caret, anchor and last reply.
struct Case {
    const char* name;
    std::string initial;
    // The inner optional is what the installed clipboard's text() returns, so
    // std::optional<std::string>() installs a clipboard without text, unlike {}, which installs
    // none.
    std::optional<std::optional<std::string>> clipboard;  // none: no clipboard installed
    std::vector<RawEvent> events;
    std::string text;
    // Counted in user-visible characters, not bytes or code points: 63 copies of E_ACUTE followed
    // by "a" leave the caret at 64.
    std::size_t caret, anchor;
    // Only the reply to the final event is compared; replies to earlier events are not checked.
    std::string last_reply = "Handled";
};

// A new field selects its whole initial text with caret at the end and anchor 0, so rows that send
// only ignored keys, such as escape on "ab", expect caret 2 and anchor 0.
TEST(TextField, KeySequencesLeaveTheirTextCaretAndSelection) {
    const RawEvent end = key(Key::End), home = key(Key::Home), left = key(Key::ArrowLeft), right = key(Key::ArrowRight);
    const RawEvent shift_left = shifted(Key::ArrowLeft), shift_right = shifted(Key::ArrowRight);
    // ctrl() builds a shortcut event; the row with a bare ctrl modifier on a shows a plain ctrl
    // modifier is not enough, and both the lower and upper case V paste.
    const RawEvent backspace = key(Key::Backspace), del = key(Key::Delete), paste = ctrl(U'v');
    // Exactly at the limit, so every insertion is refused unless a selection is replaced; from 62
    // characters, typing abc keeps only ab and stops at 64.
    const std::string full = repeat("x", 64);
    // 100 characters, so pasting them checks the cut to the first 64.
    const std::string hundred = repeat("0123456789", 10);
    // clang-format off
    const Case cases[] = {
        // Typing and moving.
        {"typing replaces the whole initial text", "abcd", {}, type("x"), "x", 1, 1},
        {"typing at the end appends", "abc", {}, seq(end, type("de")), "abcde", 5, 5},
        {"typing in the middle", "ac", {}, seq(home, right, type("b")), "abc", 2, 2},
        {"alt does not keep a character out", "", {}, {key(Key::character(U'q'), Modifiers{.alt = true})}, "q", 1, 1},
        {"control characters are dropped", "ab", {}, seq(end, typed(U'\x07'), typed(U'\x85'), typed(U'\x7F')), "ab", 2, 2},
        {"home and end", "abc", {}, seq(home, end, home), "abc", 0, 0},
        {"arrow up and down go to the ends", "abc", {}, seq(key(Key::ArrowUp), right, key(Key::ArrowDown)), "abc", 3, 3},
        {"left stops at the start", "ab", {}, seq(home, left), "ab", 0, 0},
        {"right stops at the end", "ab", {}, seq(end, right), "ab", 2, 2},
        // Selection by keys.
        {"shift and arrows select from the anchor", "abcd", {}, seq(home, right, shift_right, shift_right), "abcd", 3, 1},
        {"left collapses a selection to its start", "abcd", {}, seq(home, right, shift_right, shift_right, left), "abcd", 1, 1},
        {"right collapses a selection to its end", "abcd", {}, seq(home, right, shift_right, shift_right, right), "abcd", 3, 3},
        {"shift left moves the caret only", "abcd", {}, seq(home, right, shift_right, shift_right, shift_left), "abcd", 2, 1},
        {"shift home selects back to the start", "abcd", {}, seq(end, left, shifted(Key::Home)), "abcd", 0, 3},
        {"shift end selects to the end", "abcd", {}, seq(home, right, shifted(Key::End)), "abcd", 4, 1},
        {"shift arrow up selects to the start", "abcd", {}, seq(end, shifted(Key::ArrowUp)), "abcd", 0, 4},
        {"typing over a selection", "abcd", {}, seq(end, shift_left, shift_left, type("Z")), "abZ", 3, 3},
        {"the shortcut A selects all", "abcd", {}, seq(home, ctrl(U'A')), "abcd", 4, 0},
        {"ctrl A without the shortcut flag is nothing", "abcd", {}, seq(home, key(Key::character(U'a'), Modifiers{.ctrl = true})),
         "abcd", 0, 0, "Ignored"},
        {"other shortcuts are nothing", "abcd", {}, seq(home, ctrl(U'b')), "abcd", 0, 0, "Ignored"},
        // Deleting.
        {"backspace at the start changes nothing", "abc", {}, seq(home, backspace), "abc", 0, 0},
        {"backspace deletes the character before the caret", "abc", {}, seq(end, left, backspace), "ac", 1, 1},
        {"backspace deletes the selection", "abcd", {}, {backspace}, "", 0, 0},
        {"delete deletes the character after the caret", "abc", {}, seq(home, del), "bc", 0, 0},
        {"delete at the end changes nothing", "abc", {}, seq(end, del), "abc", 3, 3},
        {"delete deletes the selection only", "abcd", {}, seq(home, right, shift_right, del), "acd", 1, 1},
        // Keys the field leaves alone.
        {"escape", "ab", {}, {key(Key::Escape)}, "ab", 2, 0, "Ignored"},
        {"tab", "ab", {}, {key(Key::Tab)}, "ab", 2, 0, "Ignored"},
        {"page keys", "ab", {}, {key(Key::PageUp), key(Key::PageDown)}, "ab", 2, 0, "Ignored"},
        {"another key", "ab", {}, {key(Key::Other)}, "ab", 2, 0, "Ignored"},
        {"released keys", "ab", {}, {released(Key::Backspace), key(Key::character(U'z'), {}, false)}, "ab", 2, 0, "Ignored"},
        // The clipboard.
        {"paste trims the ends and turns inner controls into blanks", "", std::optional<std::string>("  a\tb\n  "), {paste},
         "a b", 3, 3},
        {"paste with the shortcut V", "", std::optional<std::string>("v"), {ctrl(U'V')}, "v", 1, 1},
        {"paste replaces the selection", "abcd", std::optional<std::string>("xy"), seq(home, right, shifted(Key::End), paste),
         "axy", 3, 3},
        {"paste into the middle", "ad", std::optional<std::string>("bc"), seq(home, right, paste), "abcd", 3, 3},
        {"paste without a clipboard", "ab", {}, seq(end, paste), "ab", 2, 2, "Ignored"},
        {"paste from a clipboard without text", "ab", std::optional<std::string>(), seq(end, paste), "ab", 2, 2, "Ignored"},
        {"paste of 100 characters keeps 64", "", std::optional<std::string>(hundred), {paste}, hundred.substr(0, 64), 64, 64},
        {"paste of ill-formed bytes", "", std::optional<std::string>("a\xFF"), {paste}, "a\xEF\xBF\xBD", 2, 2},
        // The limit.
        {"a full field takes no more typing", full, {}, seq(end, type("y")), full, 64, 64},
        {"a full field takes no paste", full, std::optional<std::string>("y"), seq(end, paste), full, 64, 64},
        {"a full field takes no combining mark", full, {}, seq(end, typed(U'\u0301')), full, 64, 64},
        {"a full field replaces a selected character", full, {}, seq(end, shift_left, type("y")), repeat("x", 63) + "y", 64, 64},
        {"a text past the limit takes no more typing", repeat("x", 70), {}, seq(end, type("y")), repeat("x", 70), 70, 70},
        {"a text past the limit takes no paste", repeat("x", 70), std::optional<std::string>("y"), seq(end, paste), repeat("x", 70),
         70, 70},
        {"typing stops at the limit", repeat("x", 62), {}, seq(end, type("abc")), repeat("x", 62) + "ab", 64, 64},
        {"the limit counts what a user sees", repeat(E_ACUTE, 63), {}, seq(end, type("ab")), repeat(E_ACUTE, 63) + "a", 64, 64},
        // Characters of more than one code point.
        {"a combining mark joins the letter before it", "", {}, type(E_ACUTE), E_ACUTE, 1, 1},
        {"backspace takes a letter with its mark", "ca" + E_ACUTE, {}, seq(end, backspace), "ca", 2, 2},
        {"arrows step over a letter with its mark", "caf" + E_ACUTE + "s", {}, seq(end, left, left, shift_right), "caf" + E_ACUTE + "s",
         4, 3},
        {"a selected letter with its mark is replaced whole", "caf" + E_ACUTE, {}, seq(end, shift_left, type("E")), "cafE", 4, 4},
        {"an emoji with its skin tone is one character", "a" + THUMB_MEDIUM + "b", {}, seq(end, left, backspace), "ab", 1, 1},
        {"a skin tone typed after an emoji joins it", "", {}, type(THUMB_MEDIUM), THUMB_MEDIUM, 1, 1},
        {"a family joined by zero-width joiners is one character", FAMILY + "x", {}, seq(home, del), "x", 0, 0},
        {"a flag is one character", FLAG_FR + FLAG_DE, {}, seq(home, right, del), FLAG_FR, 1, 1},
        {"CJK characters", "", {}, seq(type(KAN + JI), left, type(KA)), KAN + KA + JI, 2, 2},
        {"a mark at the very start stays its own character", "\xCC\x81" "a", {}, seq(home, right, shift_right), "\xCC\x81" "a", 2, 1},
        // Focus loss leaves the field as it was; typing then goes on.
        {"focus loss", "abcd", {}, seq(end, shift_left, shift_left, RawEvent{raw::Cancel{}}, RawEvent{raw::Leave{}}), "abcd", 2, 4,
         "Ignored"},
        {"typing after focus loss", "abcd", {}, seq(end, shift_left, shift_left, RawEvent{raw::Cancel{}}, type("x")), "abx", 3, 3},
        {"wheel and drop", "ab", {}, {wheel(1), RawEvent{raw::Drop{}}}, "ab", 2, 0, "Ignored"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh editor for every row, so a clipboard installed for one row is gone in the next.
        fixture::Editor editor;
        // Only rows whose outer optional holds a value install a clipboard, and that clipboard's
        // text may still be empty.
        if (c.clipboard)
            editor.state.set_clipboard(Shared<Clipboard>::adopt(std::make_unique<FixedClipboard>(*c.clipboard)));
        Submitted submitted;
        // Built with its whole initial text selected, so the first typed key replaces it, as the
        // first row expects.
        TextField field = TextField::make(FIELD, c.initial, submitted.action());
        std::string last;
        // Only the last reply is kept; the focus-loss rows end on Leave or Cancel to check that
        // those come back Ignored.
        for (const RawEvent& e : c.events) last = shown(field.input(e, editor.state));
        EXPECT_EQ(field.text(), c.text) << c.name;
        EXPECT_EQ(field.caret(), c.caret) << c.name;
        EXPECT_EQ(field.anchor(), c.anchor) << c.name;
        EXPECT_EQ(last, c.last_reply) << c.name;
        // No row presses Enter, so the callback must never run; any submitted text means some
        // other key submitted.
        EXPECT_TRUE(submitted.texts->empty()) << c.name;
    }
}

// Construction keeps a 70-character initial text whole while set_text cuts it; len counts caf, the
// accented e, the thumb with its tone, the flag and KAN as 3 + 1 + 1 + 1 + 1 = 7.
TEST(TextField, StartsWithItsTextSelectedAndCountsWhatAUserSees) {
    Submitted submitted;
    const TextField field = TextField::make(FIELD, repeat("x", 70), submitted.action());
    EXPECT_EQ(field.text().size(), 70u) << "the initial text is taken whole";
    EXPECT_EQ(field.selection(), (std::pair<std::size_t, std::size_t>{0, 70}));
    EXPECT_EQ(TextField::len("caf" + E_ACUTE + THUMB_MEDIUM + FLAG_FR + KAN), 7u);
    EXPECT_EQ(TextField::len(""), 0u);
    EXPECT_EQ(debug_text(TextField::make(FIELD, "Bass", submitted.action())),
              "TextField { text: \"Bass\", caret: 4, anchor: 0, .. }");
    // Anywhere over it the field shows the text cursor, asks for text input and reports no opaque
    // region.
    EXPECT_EQ(field.cursor(0, 0), Cursor::Text);
    EXPECT_TRUE(field.takes_text());
    EXPECT_EQ(field.opaque(), std::nullopt);

    // set_text cuts at 64 user-visible characters, so 70 E_ACUTE become 64 whole ones with no
    // letter left without its mark, and the new text is selected whole.
    TextField set = TextField::make(FIELD, "", submitted.action());
    set.set_text(repeat(E_ACUTE, 70));
    EXPECT_EQ(set.text(), repeat(E_ACUTE, 64)) << "cut after 64 characters, never inside one";
    EXPECT_EQ(set.selection(), (std::pair<std::size_t, std::size_t>{0, 64}));
}

// Enter hands the current text to the callback and returns its reply unchanged for each of close,
// handled and ignored; the key's release is Ignored and submits nothing more.
TEST(TextField, EnterAnswersWhatTheSubmitCallbackAnswers) {
    for (Reply (*answer)() : {&Reply::close, &Reply::handled, &Reply::ignored}) {
        fixture::Editor editor;
        Submitted submitted;
        TextField field = TextField::make(FIELD, "Lead", submitted.action(answer));
        EXPECT_EQ(shown(field.input(key(Key::Enter), editor.state)), shown(answer()));
        EXPECT_EQ(*submitted.texts, std::vector<std::string>{"Lead"});
        EXPECT_EQ(shown(field.input(released(Key::Enter), editor.state)), "Ignored");
        EXPECT_EQ(submitted.texts->size(), 1u) << "a release submits nothing";
    }
}

TEST(TextField, PressDragAndShiftClickSelectByPointer) {
    fixture::Editor editor;
    Submitted submitted;
    TextField field = TextField::make(FIELD, "aaaa", submitted.action());
    // Maps a character index to a window x: the text starts 6 units inside the field's left edge,
    // the same padding the scroll test assumes on each side (80 - 12), plus x_of, the index's x
    // within the text.
    const auto at = [&](std::size_t i) { return FIELD.x + 6 + field.x_of(i); };
    struct Step {
        RawEvent event;
        std::string reply;
        std::size_t caret, anchor;
    };
    // Vertically mid-field; the third step shows that y does not matter while dragging.
    const float y = FIELD.y + 10;
    // A press sets both caret and anchor; a drag moves only the caret and answers a repaint of the
    // field's bounds; at(3) + 0.4 still resolves to index 3; a shift-press extends from the kept
    // anchor 1 to 4.
    const Step steps[] = {
        {down(at(1), y), "Handled", 1, 1},
        {move(at(3) + 0.4f, y), "Repaint(..) 10,10,200,20", 3, 1},
        {move(at(2), y + 30), "Repaint(..) 10,10,200,20", 2, 1},  // only x counts
        {up(at(2), y), "Ignored", 2, 1},
        {move(at(4), y), "Ignored", 2, 1},  // no drag after the release
        {down(at(4), y, Modifiers{.shift = true}), "Handled", 4, 1},
        {up(at(4), y), "Ignored", 4, 1},
        {down(FIELD.x - 50, y), "Handled", 0, 0},   // left of the text: its start
        {down(FIELD.x + 500, y), "Handled", 4, 4},  // right of it: its end
    };
    // Replies are compared as shown renders them, so a drag expects the repaint text with the
    // field's rect 10,10,200,20.
    for (const Step& s : steps) {
        EXPECT_EQ(shown(field.input(s.event, editor.state)), s.reply);
        EXPECT_EQ(field.caret(), s.caret);
        EXPECT_EQ(field.anchor(), s.anchor);
    }
    // Exactly halfway between two characters the lower index wins. The text starts at logical 0
    // here, so the press lands on the very midpoint.
    TextField at_zero = TextField::make(Rect{-6, 0, 100, 20}, "aaaa", submitted.action());
    (void)at_zero.input(down(at_zero.x_of(1) / 2, 10), editor.state);
    // With x at -6 the padding cancels, so x_of(1) / 2 is the exact midpoint between indices 0 and
    // 1, and there the lower index, 0, wins.
    EXPECT_EQ(at_zero.caret(), 0u);
    (void)at_zero.input(down(std::nextafter(at_zero.x_of(1) / 2, 10.0f), 10), editor.state);
    // The next float above that midpoint already gives index 1, so the tie rule holds to a single
    // step of float precision.
    EXPECT_EQ(at_zero.caret(), 1u);
}

TEST(TextField, ScrollsToKeepTheCaretInViewAndNeverPastTheTextsEnd) {
    fixture::Editor editor;
    Submitted submitted;
    TextField field = TextField::make(Rect{0, 0, 80, 20}, "", submitted.action());
    // 80 units wide minus 6 units of padding on each side leaves 68 units of text in view.
    const float visible = 80 - 12;
    for (const RawEvent& e : type("The quick brown fox jumps")) (void)field.input(e, editor.state);
    // The typed text has to run past the visible width, or the scroll checks below would prove
    // nothing.
    ASSERT_GT(field.x_of(field.caret()), visible);
    // The field scrolls just far enough to put the caret on the right edge of the view, no
    // further.
    EXPECT_FLOAT_EQ(field.scroll(), field.x_of(field.caret()) - visible);
    (void)field.input(key(Key::Home), editor.state);
    EXPECT_FLOAT_EQ(field.scroll(), 0.0f);
    (void)field.input(key(Key::End), editor.state);
    const float at_end = field.scroll();
    (void)field.input(key(Key::Backspace), editor.state);
    // After Backspace at the end the text is shorter and the scroll shrinks with it, so the view
    // never shows empty space past the text's end.
    EXPECT_FLOAT_EQ(field.scroll(), field.x_of(field.caret()) - visible) << "shorter text, less scroll";
    EXPECT_LT(field.scroll(), at_end);

    // At another display scale the text is measured afresh and the caret kept in view.
    raster::Pixmap p = std::move(*raster::Pixmap::make(160, 40));
    // Drawing at scale 2 measures the text again; the scroll, checked in logical units against
    // x_of, still keeps the caret on the right edge.
    field.draw(p, raster::Transform::from_scale(2, 2));
    EXPECT_FLOAT_EQ(field.scroll(), field.x_of(field.caret()) - visible);
}

TEST(TextField, AHostPromptIsAskedOnceAndItsAnswerSubmitted) {
    fixture::Editor editor;
    const Shared<ScriptedPrompt> prompt = ScriptedPrompt::make();
    Submitted submitted;
    TextField field = TextField::make(FIELD, "Old", submitted.action(&Reply::ignored)).with_title("Preset Name");
    // Without a prompt service, poll asks nothing and the field keeps taking keyboard text.
    EXPECT_EQ(shown(field.poll(editor.state)), "Ignored") << "no prompt service";
    EXPECT_TRUE(field.takes_text());

    editor.state.set_text_prompt(prompt);
    // The first poll asks the prompt with the title and the current text; while the answer is
    // pending, later polls ask nothing more and the field stops taking keyboard text.
    EXPECT_EQ(shown(field.poll(editor.state)), "Ignored");
    EXPECT_EQ(shown(field.poll(editor.state)), "Ignored");
    EXPECT_FALSE(field.takes_text());
    using Asked = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(prompt.borrow()->asked(), (Asked{{"Preset Name", "Old"}})) << "asked once while pending";

    prompt.borrow_mut()->answer("New");
    // The answer becomes the field's text and is submitted; the callback's Ignored reply is turned
    // into Handled.
    EXPECT_EQ(shown(field.poll(editor.state)), "Handled") << "a non-structural answer becomes Handled";
    EXPECT_EQ(*submitted.texts, std::vector<std::string>{"New"});
    EXPECT_EQ(field.text(), "New");
    (void)field.poll(editor.state);
    // Once an answer is taken, the next poll asks again, now offering the new text.
    EXPECT_EQ(prompt.borrow()->asked().back(), (std::pair<std::string, std::string>{"Preset Name", "New"}))
        << "asked again";

    prompt.borrow_mut()->answer(std::nullopt);
    // A declined prompt, an empty answer, closes the field and submits nothing.
    EXPECT_EQ(shown(field.poll(editor.state)), "Close") << "declined";
    EXPECT_EQ(submitted.texts->size(), 1u);

    TextField closing = TextField::make(FIELD, "", submitted.action(&Reply::close));
    (void)closing.poll(editor.state);
    // An 80-character answer is cut to 64 before it is submitted, and the callback's Close passes
    // through unchanged.
    prompt.borrow_mut()->answer(repeat("y", 80));
    EXPECT_EQ(shown(closing.poll(editor.state)), "Close") << "a structural answer is passed on";
    EXPECT_EQ(submitted.texts->back(), repeat("y", 64));
}

TEST(TextField, AnsweredGivesTheAnswerOnceAndPutsItsTextIn) {
    fixture::Editor editor;
    const Shared<ScriptedPrompt> prompt = ScriptedPrompt::make();
    Submitted submitted;
    TextField field = TextField::make(FIELD, "Old", submitted.action());
    // ask returns false while no prompt service is set and true once one is.
    EXPECT_FALSE(field.ask(editor.state));
    EXPECT_EQ(field.answered(), std::nullopt);
    editor.state.set_text_prompt(prompt);
    EXPECT_TRUE(field.ask(editor.state));
    EXPECT_EQ(field.answered(), std::nullopt) << "pending";
    prompt.borrow_mut()->answer("Bright");
    // answered takes the answer out: its text goes into the field without calling the submit
    // callback, and the next call gives nullopt.
    EXPECT_EQ(field.answered(), std::optional<PromptAnswer>(PromptAnswer("Bright")));
    EXPECT_EQ(field.text(), "Bright");
    EXPECT_EQ(field.answered(), std::nullopt) << "taken";
    EXPECT_TRUE(field.ask(editor.state));
    prompt.borrow_mut()->answer(std::nullopt);
    // A declined prompt comes back as an empty PromptAnswer and leaves the text as it was.
    EXPECT_EQ(field.answered(), std::optional<PromptAnswer>(PromptAnswer()));
    EXPECT_EQ(field.text(), "Bright");
    EXPECT_TRUE(submitted.texts->empty());
}

TEST(TextField, TheCaretSitsOnAPixelBoundaryOnePhysicalPixelWide) {
    const Theme theme;
    Submitted submitted;
    // An empty field drawn at scale 2 puts the caret at the text start, 6 units in, which is
    // physical x 12; row 20 is mid-height.
    TextField field = TextField::make(Rect{0, 0, 60, 20}, "", submitted.action());
    raster::Pixmap p = std::move(*raster::Pixmap::make(120, 40));
    theme::with(theme, [&] { field.draw(p, raster::Transform::from_scale(2, 2)); });
    // Compared premultiplied, the form in which rgba_at reports the pixmap's pixels.
    const raster::Rgba8 caret = raster::premultiply(theme.text.colour());
    const raster::Rgba8 bg = raster::premultiply(theme.background.colour());
    EXPECT_EQ(p.rgba_at(12, 20), caret) << "at x 6, two physical pixels per unit";
    // Background on both sides, at 11 and at 13, shows that the caret covers exactly one physical
    // pixel and does not blur into its neighbours.
    EXPECT_EQ(p.rgba_at(11, 20), bg);
    EXPECT_EQ(p.rgba_at(13, 20), bg);
}

TEST(TextField, DrawsTextSelectionCaretAndScrolledTextForAPersonToCheck) {
    const Theme theme;
    Submitted submitted;
    // Each scale gets its own editor and a pixmap of 240 by 160 logical units.
    for (const float scale : {1.0f, 2.0f}) {
        fixture::Editor editor;
        raster::Pixmap p = std::move(
            *raster::Pixmap::make(static_cast<std::uint32_t>(240 * scale), static_cast<std::uint32_t>(160 * scale)));
        p.fill(raster::Colour::rgba8(60, 60, 66));
        std::vector<TextField> fields;
        fields.push_back(TextField::make(Rect{10, 10, 220, 20}, "", submitted.action()));
        fields.push_back(TextField::make(Rect{10, 40, 220, 20}, "New Preset", submitted.action()));  // all selected
        // Mixed scripts; End and then Shift+Left select just the last character.
        fields.push_back(TextField::make(Rect{10, 70, 220, 20},
                                         "Caf" + E_ACUTE + " " + THUMB_MEDIUM + " " + KAN + JI + " Ünïcødé",
                                         submitted.action()));
        (void)fields.back().input(key(Key::End), editor.state);
        (void)fields.back().input(shifted(Key::ArrowLeft), editor.state);
        // The long typed text runs past the field, so the image shows the text scrolled to keep
        // the caret in view.
        fields.push_back(TextField::make(Rect{10, 100, 220, 20}, "", submitted.action()));
        for (const RawEvent& e : type("A rather long preset name that scrolls"))
            (void)fields.back().input(e, editor.state);
        // A narrower, shorter field with the caret at Home and no selection.
        fields.push_back(TextField::make(Rect{10, 130, 110, 18}, "Pad", submitted.action()));
        (void)fields.back().input(key(Key::Home), editor.state);
        // All fields are drawn in order into one pixmap inside theme::with, as in the caret test,
        // so the colours come from this Theme.
        theme::with(theme, [&] {
            for (const TextField& f : fields) f.draw(p, raster::Transform::from_scale(scale, scale));
        });
        // Nothing is asserted; the scale picks the file name, so the two images don't overwrite
        // each other.
        write_png(p, scale == 1.0f ? "text_field_x1.png" : "text_field_x2.png");
    }
}

}  // namespace
