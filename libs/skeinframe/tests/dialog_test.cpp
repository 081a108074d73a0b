// The dialog kit: the button layout and placement rule, the confirmation and save-as dialogs
// driven by key and pointer sequences to each outcome, the save-as folder menu fitted to the
// panel, and the host text prompt asked for the name.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skeinframe/confirm.hpp"
#include "skeinframe/dialog.hpp"
#include "skeinframe/list.hpp"
#include "skeinframe/save_as.hpp"
#include "skeinframe/scripted_prompt.hpp"
#include "skeinframe_testing/editor_fixture.hpp"
#include "skeinframe_testing/panel_events.hpp"

namespace {

using namespace skeinframe;
using namespace panel_events;
using dialog::Confirm;
using dialog::SaveAs;

// The box {100, 50, 520, 320} ends at 620 × 370. The second button ends 10 inside the right edge
// (538 + 72 = 610), and the first sits 6 to its left (538 − 6 − 72 = 460). Both start 10 + 22
// above the bottom (370 − 32 = 338).
TEST(DialogKit, ButtonsSitAtTheBottomRightSixApart) {
    const Rect d{100, 50, 520, 320};
    EXPECT_EQ(dialog::button_box(d, 0), (Rect{460, 338, 72, 22}));
    EXPECT_EQ(dialog::button_box(d, 1), (Rect{538, 338, 72, 22}));
    struct Case {
        float x, y;
        std::optional<std::size_t> button;
    };
    // Each button box is half-open. x from 460 up to 532 is the first button, 532 up to 538 is the
    // gap, and 538 up to 610 is the second. y counts from 338 up to but not including 360, so
    // points on the far edges fall outside.
    const Case cases[] = {
        {460, 338, 0},
        {531.9f, 359.9f, 0},
        {532, 345, std::nullopt},
        {537.9f, 345, std::nullopt},
        {538, 345, 1},
        {609.9f, 345, 1},
        {610, 345, std::nullopt},
        {500, 337.9f, std::nullopt},
        {500, 360, std::nullopt},
    };
    // button_at returns the index of the button under the point, or nullopt for the gap and
    // everywhere outside both boxes.
    for (const Case& c : cases) EXPECT_EQ(dialog::button_at(d, c.x, c.y), c.button) << c.x << ", " << c.y;
}

// The box is centred on the anchor's centre, rounded, then clamped to stay 2 inside the 1290 × 150
// bounds. When it cannot fit at all, the clamp to the top-left margin wins.
TEST(DialogKit, CentredOverKeepsTheBoxTwoUnitsInsideTheBounds) {
    struct Case {
        const char* name;
        Rect anchor;
        float w, h;
        Rect placed;
    };
    // At the right edge, the anchor's centre 1245 less half of 300 gives 1095, clamped to 1290 − 2
    // − 300 = 988. The save case centres on (645, 75), giving (505, 10).
    const Case cases[] = {
        {"centred", {100, 20, 200, 100}, 100, 50, {150, 45, 100, 50}},
        {"rounded", {0, 0, 101, 51}, 20, 20, {41, 16, 20, 20}},  // 40.5 and 15.5 round away from zero
        {"at the right edge", {1200, 60, 90, 40}, 300, 120, {988, 20, 300, 120}},
        {"at the bottom right corner", {1250, 130, 40, 20}, 300, 120, {988, 28, 300, 120}},
        {"at the top left", {0, 0, 10, 10}, 100, 50, {2, 2, 100, 50}},
        {"larger than the bounds", {0, 0, 1290, 150}, 2000, 400, {2, 2, 2000, 400}},
        {"the save dialog over the view's box", {385, 8, 520, 134}, 280, 130, {505, 10, 280, 130}},
        {"a confirmation over it", {385, 8, 520, 134}, 260, 74, {515, 38, 260, 74}},
    };
    for (const Case& c : cases) EXPECT_EQ(dialog::centred_over(c.anchor, c.w, c.h, 1290, 150), c.placed) << c.name;
}

// A confirmation's action that counts its runs and answers Close.
struct Counted {
    // The count is shared between this helper and every closure it hands out, so the test can read
    // it after the closure has been moved into a dialog.
    std::shared_ptr<int> runs = std::make_shared<int>(0);
    dialog::ConfirmAction action() {
        // Capturing the shared pointer by copy keeps the counter alive for as long as the dialog
        // holds the action.
        return [runs = runs](EditorState&) {
            ++*runs;
            return Reply::close();
        };
    }
};

// The buttons follow the button_box rule: the action button ends at 775 − 10 so starts at 693,
// Cancel at 693 − 6 − 72 = 615, and both at 112 − 10 − 22 = 80. x 690 lies in the gap between
// them.
constexpr Rect CONFIRM{515, 38, 260, 74};  // buttons (615, 80) and (693, 80)

TEST(Confirm, KeyAndPointerSequencesReachEachOutcome) {
    struct Case {
        const char* name;
        std::vector<RawEvent> events;
        std::vector<std::string> replies;
        int runs;
    };
    // In the hot-tracking case a move repaints only the buttons whose hover changes. Entering
    // Cancel repaints it, moving within it repaints nothing, crossing to the action button
    // repaints both, and leaving for the message repaints the action button alone.
    const Case cases[] = {
        {"the action button runs the action", {down(700, 90)}, {"Close"}, 1},
        {"cancel closes without running it", {down(620, 90)}, {"Close"}, 0},
        {"enter runs it once per press", {key(Key::Enter), released(Key::Enter)}, {"Close", "Ignored"}, 1},
        {"escape is left to the view", {key(Key::Escape)}, {"Ignored"}, 0},
        {"other keys do nothing", {typed(U'y'), key(Key::Tab)}, {"Ignored", "Ignored"}, 0},
        {"a press between the buttons", {down(690, 90)}, {"Handled"}, 0},
        {"a press on the message", {down(530, 45)}, {"Handled"}, 0},
        {"hot tracking repaints the buttons that change",
         {move(620, 90), move(630, 95), move(700, 90), move(530, 45)},
         {"Repaint(..) 615,80,72,22", "Ignored", "Repaint(..) 615,80,72,22 693,80,72,22", "Repaint(..) 693,80,72,22"},
         0},
        {"release, wheel, leave and cancel",
         {up(700, 90), wheel(1, 700, 90), RawEvent{raw::Leave{}}, RawEvent{raw::Cancel{}}},
         {"Ignored", "Ignored", "Ignored", "Ignored"},
         0},
    };
    for (const Case& c : cases) {
        // A fresh editor and counter per case keep runs and replies from leaking between cases.
        fixture::Editor editor;
        Counted counted;
        Confirm confirm = Confirm::make(CONFIRM, "Delete “Bass”?", "Delete", counted.action());
        std::vector<std::string> replies;
        // Each reply is rendered as the text the cases list, so a reply's kind and any repaint
        // rectangles compare as strings.
        for (const RawEvent& e : c.events) replies.push_back(shown(confirm.input(e, editor.state)));
        EXPECT_EQ(replies, c.replies) << c.name;
        EXPECT_EQ(*counted.runs, c.runs) << c.name;
    }
    Counted counted;
    const Confirm confirm = Confirm::make(CONFIRM, "Delete “Bass”?", "Delete", counted.action());
    // The debug text shows the message and elides everything else, the action included.
    EXPECT_EQ(debug_text(confirm), "Confirm { message: \"Delete “Bass”?\", .. }");
    // The pointing hand shows over a button; 690 falls in the gap, so it gets the arrow.
    EXPECT_EQ(confirm.cursor(700, 90), Cursor::PointingHand);
    EXPECT_EQ(confirm.cursor(690, 90), Cursor::Arrow);
    // The opaque area is the dialog inset by 3 on every side: 515 + 3, 38 + 3, 260 − 6, 74 − 6.
    EXPECT_EQ(confirm.opaque(), (Rect{518, 41, 254, 68}));
    // Unlike the save dialog, which holds a name field, the confirmation reports that it takes no
    // text.
    EXPECT_FALSE(confirm.takes_text());
}

// A save callback that records what it was given and answers Close, or fails while `refuse`
// holds a message.
struct Saves {
    struct Call {
        std::string name;
        std::optional<std::string> folder;
        friend bool operator==(const Call&, const Call&) = default;
    };
    // Both fields are shared with the closures from action(). A test can therefore set refuse
    // after the dialog is built, the next save sees it, and calls can be read afterwards.
    std::shared_ptr<std::vector<Call>> calls = std::make_shared<std::vector<Call>>();
    std::shared_ptr<std::optional<std::string>> refuse = std::make_shared<std::optional<std::string>>();
    dialog::SaveAction action() {
        return [calls = calls, refuse = refuse](std::string name, std::optional<std::string> folder,
                                                EditorState&) -> Result<Reply> {
            // The call is recorded before the refusal check, so a refused save still appears in
            // calls, which the retry case counts.
            calls->push_back({std::move(name), std::move(folder)});
            // fail turns the message into an error result; the dialog then shows it and stays
            // open.
            if (*refuse) return fail(**refuse);
            return Reply::close();
        };
    }
};

// The save dialog as it opens on a 1290 × 150 panel: name field (567, 20, 208, 20), folder
// selector (567, 48, 208, 20), Cancel (625, 108), Save (703, 108).
constexpr Rect SAVE{505, 10, 280, 130};
// The folder menu lists these after a first Uncategorised row, so Keys is row 2.
const std::vector<std::string> FOLDERS = {"Bass", "Keys", "Pads"};

// The defaults give the product's dialog: the SAVE rectangle, no folder chosen, the three folders
// and a 1290-wide panel whose height is panel_h.
SaveAs save_dialog(Saves& saves, std::optional<std::string> folder = std::nullopt,
                   std::vector<std::string> folders = FOLDERS, Rect rect = SAVE, float panel_h = 150) {
    return SaveAs::make(rect, "New Preset", std::move(folder), std::move(folders), 1290, panel_h, saves.action());
}

// In SAVE, the name field and folder selector start at x + 62 and are w − 72 wide. Save ends 10
// inside the right edge at 775 and Cancel sits 6 before it, both 10 above the bottom at 108. So
// 699 lies in the 697 to 703 gap, and 776 is just past the field.
TEST(SaveAs, KeyAndPointerSequencesReachEachOutcome) {
    using Call = Saves::Call;
    struct Case {
        const char* name;
        // When refuse is set, every save in that case fails with this message. The later fields
        // give the replies, the saves made, the final name text and the error shown.
        std::optional<std::string> refuse;
        std::vector<RawEvent> events;
        std::vector<std::string> replies;
        std::vector<Call> calls;
        std::string text;
        std::optional<std::string> error;
    };
    // clang-format off
    const Case cases[] = {
        {"typing a name and enter saves it", {}, {typed(U'L'), typed(U'e'), typed(U'a'), typed(U'd'), key(Key::Enter)},
         {"Handled", "Handled", "Handled", "Handled", "Close"}, {{"Lead", std::nullopt}}, "Lead", {}},
        {"the save button saves the initial name", {}, {down(710, 115)}, {"Close"}, {{"New Preset", std::nullopt}}, "New Preset", {}},
        {"cancel closes without saving", {}, {down(630, 115)}, {"Close"}, {}, "New Preset", {}},
        {"escape reaches only the name field", {}, {key(Key::Escape)}, {"Ignored"}, {}, "New Preset", {}},
        {"a released enter saves nothing", {}, {released(Key::Enter)}, {"Ignored"}, {}, "New Preset", {}},
        {"a press between the buttons does nothing", {}, {down(699, 115)}, {"Handled"}, {}, "New Preset", {}},
        {"a press on the labels does nothing", {}, {down(520, 25)}, {"Handled"}, {}, "New Preset", {}},
        {"a refused save shows why and stays open", "Name is empty", {key(Key::Backspace), key(Key::Enter)},
         {"Handled", "Handled"}, {{"", std::nullopt}}, "", "Name is empty"},
        {"enter retries a refused save", "Name is taken", {key(Key::Enter), key(Key::Enter)}, {"Handled", "Handled"},
         {{"New Preset", std::nullopt}, {"New Preset", std::nullopt}}, "New Preset", "Name is taken"},
        {"a press in the name field places the caret", {}, {down(573, 30), typed(U'X')}, {"Handled", "Handled"}, {}, "XNew Preset", {}},
        {"the field's right margin is not the field", {}, {down(776, 30)}, {"Handled"}, {}, "New Preset", {}},
        {"a drag in the name field selects and then the buttons light",
         {}, {down(573, 30), move(640, 30), move(710, 115), up(710, 115), typed(U'Z')},
         {"Handled", "Repaint(..) 567,20,208,20", "Repaint(..) 703,108,72,22 567,20,208,20", "Ignored", "Handled"}, {}, "Z", {}},
        {"hot tracking without a drag", {}, {move(630, 115), move(635, 115), move(700, 60)},
         {"Repaint(..) 625,108,72,22", "Ignored", "Repaint(..) 625,108,72,22"}, {}, "New Preset", {}},
        {"wheel, leave and cancel", {}, {wheel(1, 600, 30), RawEvent{raw::Leave{}}, RawEvent{raw::Cancel{}}},
         {"Ignored", "Ignored", "Ignored"}, {}, "New Preset", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        fixture::Editor editor;
        Saves saves;
        *saves.refuse = c.refuse;
        // The refusal message is set before the dialog is made; the shared pointer means later
        // changes would also reach it.
        SaveAs d = save_dialog(saves);
        std::vector<std::string> replies;
        // The name opens fully selected, so typing replaces it (New Preset becomes Lead) and
        // Backspace empties it. A single press at x 573 puts the caret at the start, giving XNew
        // Preset; the drag ends with the whole name selected, so Z replaces it.
        for (const RawEvent& e : c.events) replies.push_back(shown(d.input(e, editor.state)));
        EXPECT_EQ(replies, c.replies) << c.name;
        EXPECT_EQ(*saves.calls, c.calls) << c.name;
        EXPECT_EQ(d.name_field().text(), c.text) << c.name;
        // error holds the message of the last refused save, and stays empty when nothing was
        // refused.
        EXPECT_EQ(d.error(), c.error) << c.name;
    }
}

// A short message fits the button row from x 515 (dialog x + 10), 106 wide, ending before Cancel
// at 625. One too long for that room moves up a row to 82 = 108 − 26, spanning the 260 between the
// 10-unit margins.
TEST(SaveAs, ARefusalTooLongForTheRoomBesideTheButtonsGoesOnTheLineAbove) {
    fixture::Editor editor;
    Saves saves;
    SaveAs d = save_dialog(saves);
    *saves.refuse = "No";
    (void)d.input(key(Key::Enter), editor.state);
    EXPECT_EQ(d.error_box(1), (Rect{515, 108, 106, 22}));
    *saves.refuse = "Couldn't write the preset: Permission denied (os error 13)";
    (void)d.input(key(Key::Enter), editor.state);
    EXPECT_EQ(d.error_box(1), (Rect{515, 82, 260, 22}));
}

TEST(SaveAs, OpensWithItsNameSelectedAndTellsWhatItHolds) {
    Saves saves;
    const SaveAs d = save_dialog(saves, "Keys");
    EXPECT_EQ(d.name_field().rect(), (Rect{567, 20, 208, 20}));
    // The selection 0 to 10 covers all ten characters of New Preset, so the first typed key
    // replaces it.
    EXPECT_EQ(d.name_field().selection(), (std::pair<std::size_t, std::size_t>{0, 10}));
    EXPECT_EQ(debug_text(d), "SaveAs { name: \"New Preset\", folder: \"Keys\", .. }");
    EXPECT_EQ(debug_text(save_dialog(saves)), "SaveAs { name: \"New Preset\", folder: none, .. }");
    EXPECT_EQ(d.cursor(710, 115), Cursor::PointingHand);
    EXPECT_EQ(d.cursor(600, 30), Cursor::Arrow);
    // Inset by 3 on every side, as for the confirmation.
    EXPECT_EQ(d.opaque(), (Rect{508, 13, 274, 124}));
    // takes_text stays true until a host prompt has been asked for the name, as the prompt test
    // shows.
    EXPECT_TRUE(d.takes_text());
}

// Each menu has one row per folder plus Uncategorised first. A row is 18 high and the list adds 6,
// so four rows make 78, one row 24, and eight rows 150.
TEST(SaveAs, TheFolderMenuListsTheFoldersAndFitsThePanel) {
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i) twelve.push_back("Folder " + std::to_string(i));
    struct Case {
        const char* name;
        std::optional<std::string> folder;
        std::vector<std::string> folders;
        Rect dialog;
        float panel_h;
        Rect menu;
        std::size_t selected;
    };
    // With the dialog at {100, 10, 280, 130}, the selector spans y 48 to 68 and a menu below
    // starts one unit under it, at 69. A menu above ends one unit over the selector's top, as 187
    // + 150 = 337 under 338 shows.
    const Case cases[] = {
        {"three folders, the second chosen", "Keys", FOLDERS, {100, 10, 280, 130}, 400, {162, 69, 208, 78}, 2},
        {"the top level chosen", std::nullopt, FOLDERS, {100, 10, 280, 130}, 400, {162, 69, 208, 78}, 0},
        {"a folder that is not listed", "Gone", FOLDERS, {100, 10, 280, 130}, 400, {162, 69, 208, 78}, 0},
        {"no folders", std::nullopt, {}, {100, 10, 280, 130}, 400, {162, 69, 208, 24}, 0},
        {"twelve folders show eight rows", "Folder 12", twelve, {100, 10, 280, 130}, 400, {162, 69, 208, 150}, 12},
        {"near the panel's bottom it opens above",
         std::nullopt,
         twelve,
         {100, 300, 280, 130},
         400,
         {162, 187, 208, 150},
         0},
        {"above whenever all rows fit there", std::nullopt, twelve, {100, 150, 280, 130}, 220, {162, 37, 208, 150}, 0},
        // On the product's 150-high panel the rows that fit below the selector show, the rest scroll.
        {"the product's panel", "Folder 12", twelve, SAVE, 150, {567, 69, 208, 78}, 12},
        {"more room above than below", std::nullopt, twelve, {505, 60, 280, 80}, 150, {567, 19, 208, 78}, 0},
    };
    // On the product's panel, the 148 − 69 = 79 below fits four rows (78). In the last case, the
    // selector at 98 to 118 leaves too little below, and above it 2 to 97 fits four rows, 19 + 78
    // = 97.
    for (const Case& c : cases) {
        Saves saves;
        const SaveAs d = save_dialog(saves, c.folder, c.folders, c.dialog, c.panel_h);
        const List menu = d.folder_menu();
        EXPECT_EQ(menu.rect(), c.menu) << c.name;
        EXPECT_EQ(menu.selected, c.selected) << c.name;
        // Uncategorised is item 0 in every case, so folder i sits at row i + 1, and an unlisted or
        // absent folder selects row 0.
        ASSERT_EQ(menu.items.size(), c.folders.size() + 1) << c.name;
        EXPECT_EQ(menu.items[0], "Uncategorised") << c.name;
        // Never over the selector, never off the panel.
        const Rect sel{c.dialog.x + 62, c.dialog.y + 38, c.dialog.w - 72, 20};
        // The menu lies wholly below or wholly above the selector.
        EXPECT_TRUE(menu.rect().y >= sel.y + sel.h || menu.rect().y + menu.rect().h <= sel.y) << c.name;
        EXPECT_GE(menu.rect().y, 2.0f) << c.name;
        EXPECT_LE(menu.rect().y + menu.rect().h, c.panel_h - 2) << c.name;
        // Scroll bounds matter only when the list has a bar; then scroll must lie between 0 and
        // max_scroll.
        if (menu.has_bar()) {
            EXPECT_GE(menu.scroll, 0.0f) << c.name;
            EXPECT_LE(menu.scroll, menu.max_scroll()) << c.name;
        }
    }
}

TEST(SaveAs, ChoosingAFolderInItsMenuClosesTheMenuAndTheDialogShowsIt) {
    fixture::Editor editor;
    Saves saves;
    SaveAs d = save_dialog(saves);
    // A press on the folder selector (y 48 to 68) is answered with Open, carrying the menu as a
    // new panel rather than handling it inside the dialog.
    Reply opened = d.input(down(600, 55), editor.state);
    ASSERT_TRUE(std::holds_alternative<Reply::Open>(opened.what));
    // A dynamic_cast to a reference throws if the opened panel is not a List, which fails the
    // test.
    auto& menu = dynamic_cast<List&>(*std::get<Reply::Open>(opened.what).panel);
    EXPECT_EQ(menu.rect(), (Rect{567, 69, 208, 78}));

    // Row 2 ("Keys") is 69 + 3 + 36 .. 69 + 3 + 54.
    EXPECT_EQ(shown(menu.input(down(600, 115), editor.state)), "Handled");
    // The choice lands on release: the press only selects, and the release closes the menu and
    // writes Keys back into the dialog.
    EXPECT_EQ(shown(menu.input(up(600, 115), editor.state)), "Close");
    EXPECT_EQ(d.folder(), "Keys");
    // Enter saves with the chosen folder alongside the unchanged name.
    EXPECT_EQ(shown(d.input(key(Key::Enter), editor.state)), "Close");
    EXPECT_EQ(saves.calls->back(), (Saves::Call{"New Preset", "Keys"}));

    // Back to the top level through a menu opened afresh: it starts on the chosen folder.
    Reply again = d.input(down(600, 55), editor.state);
    auto& second = dynamic_cast<List&>(*std::get<Reply::Open>(again.what).panel);
    // Reopened, the menu starts on row 2 because the dialog now holds Keys.
    EXPECT_EQ(second.selected, 2u);
    // Home moves the selection to row 0, Uncategorised, and choosing it with Enter clears the
    // folder.
    EXPECT_EQ(shown(second.input(key(Key::Home), editor.state)), "Handled");
    EXPECT_EQ(shown(second.input(key(Key::Enter), editor.state)), "Close");
    EXPECT_EQ(d.folder(), std::nullopt);
}

TEST(SaveAs, AHostPromptIsAskedForTheNameOnceAndItsAnswerSaved) {
    fixture::Editor editor;
    Saves saves;
    SaveAs d = save_dialog(saves, "Pads");
    // Until a text prompt service is set, poll does nothing and the name is typed in the panel.
    EXPECT_EQ(shown(d.poll(editor.state)), "Ignored") << "no prompt service";
    EXPECT_TRUE(d.takes_text());

    const Shared<ScriptedPrompt> prompt = ScriptedPrompt::make();
    editor.state.set_text_prompt(prompt);
    // The first poll with a prompt asks it once, passing the title and the current name. The
    // second poll sees the question outstanding and does not ask again.
    EXPECT_EQ(shown(d.poll(editor.state)), "Ignored");
    EXPECT_EQ(shown(d.poll(editor.state)), "Ignored");
    // Once the prompt holds the name, the dialog no longer takes typed text.
    EXPECT_FALSE(d.takes_text());
    using Asked = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(prompt.borrow()->asked(), (Asked{{"Save Preset As", "New Preset"}}));

    // Declined: the dialog stays with its buttons and asks again only when the field is clicked.
    prompt.borrow_mut()->answer(std::nullopt);
    // A declined answer is consumed without saving and without asking again.
    EXPECT_EQ(shown(d.poll(editor.state)), "Ignored");
    EXPECT_EQ(shown(d.poll(editor.state)), "Ignored");
    EXPECT_EQ(prompt.borrow()->asked().size(), 1u);
    // Only a press in the name field asks the prompt again.
    EXPECT_EQ(shown(d.input(down(600, 30), editor.state)), "Handled");
    EXPECT_EQ(prompt.borrow()->asked().size(), 2u);
    EXPECT_TRUE(saves.calls->empty());

    prompt.borrow_mut()->answer("Warm pad");
    // An answer is saved at once with the dialog's folder, closes the dialog, and is also copied
    // into the name field.
    EXPECT_EQ(shown(d.poll(editor.state)), "Close");
    EXPECT_EQ(*saves.calls, (std::vector<Saves::Call>{{"Warm pad", "Pads"}}));
    EXPECT_EQ(d.name_field().text(), "Warm pad");
}

}  // namespace
