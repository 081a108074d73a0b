// The save-as and confirmation dialogs on Tallowin's 1290 × 150 panel, where the editor opens
// them: driven by keys and the pointer to each outcome, and drawn over the panel through the
// compositor for a person to look at (tallowin_save_as_*_x1.png and _x2.png with the whole
// panel, tallowin_save_as_*_cut_x2.png around the dialog; the same for tallowin_confirm_*).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "skeinframe/confirm.hpp"
#include "skeinframe/dialog.hpp"
#include "skeinframe/list.hpp"
#include "skeinframe/memory_store.hpp"
#include "skeinframe/panel.hpp"
#include "skeinframe/preset_names.hpp"
#include "skeinframe/save_as.hpp"
#include "skeinframe/theme.hpp"
#include "tallowin_testing/panel_compositor.hpp"
#include "tallowin_testing/panel_pictures.hpp"

namespace {

using namespace skeinframe;
using dialog::Confirm;
using dialog::SaveAs;
using tallowin::faceplate::LAYOUT;
using tallowin::panel_test::named;
using tallowin::panel_test::Panel;
using tallowin::panel_test::write_png;

// Added to the store in Stage and offered by the save dialog; the folder test below picks "Leads".
const std::vector<std::string> FOLDERS = {"Bass", "Drums", "FX", "Keys", "Leads", "Pads"};

// The editor opens its save dialog over a box centred on the panel, at most 520 × 320 and 8 in
// from its edges; the dialog is 280 × 130 over that box, the replace confirmation 260 × 74.
Rect view_box() {
    // For the 1290 × 150 panel: w = min(1274, 520) = 520 and h = min(134, 320) = 134, giving x =
    // round(770 / 2) = 385 and y = round(16 / 2) = 8.
    const float w = std::fmin(LAYOUT.size.w - 16, 520), h = std::fmin(LAYOUT.size.h - 16, 320);
    return {std::round((LAYOUT.size.w - w) / 2), std::round((LAYOUT.size.h - h) / 2), w, h};
}
// Over the 385, 8, 520 × 134 box: x = 385 + (520 - 280) / 2 = 505 and y = 8 + (134 - 130) / 2 =
// 10. For the confirmation, 515 and 38 follow the same way.
Rect dialog_rect() { return dialog::centred_over(view_box(), 280, 130, LAYOUT.size.w, LAYOUT.size.h); }
Rect confirm_rect() { return dialog::centred_over(view_box(), 260, 74, LAYOUT.size.w, LAYOUT.size.h); }

// Tallowin's panel with a user store holding the folders; the dialogs' cells as the editor
// view's panel stack holds them; pictures of the frame.
struct Stage {
    // frame is built from panel, which works because panel is declared before frame, so it is
    // constructed first.
    explicit Stage(float scale) : panel(scale), frame(panel.frame()) {
        auto store = std::make_unique<MemoryStore>();
        for (const std::string& f : FOLDERS) EXPECT_TRUE(store->add_folder(f).has_value());
        // The store with the folders moves into the editor state, and every preset the tests save
        // goes into it.
        panel.state.set_presets(std::move(store), {});
    }

    // Saves under a valid name; a name that exists asks to replace it.
    dialog::SaveAction save() {
        // A refused name, or a failed write, comes back as a failure, which keeps the dialog open
        // and shows the reason; only a successful write closes it.
        return [](std::string text, std::optional<std::string> folder, EditorState& state) -> Result<Reply> {
            Result<std::string> name = valid_name(text);
            if (!name) return fail(std::move(name).error());
            if (Result<void> written = state.write_user_preset(*name, std::move(folder)); !written)
                return fail(written.error());
            return Reply::close();
        };
    }

    void open(std::unique_ptr<skeinframe::Panel> p) { stack.push_back(Shared<skeinframe::Panel>::adopt(std::move(p))); }
    // Events go only to the top of the stack, so the stack must not be empty.
    Reply input(const RawEvent& e) { return stack.back().borrow_mut()->input(e, panel.state); }
    // Applies the structural part of a reply to the stack as the editor view does.
    void apply(Reply r) {
        // A Close reply pops the top panel, and an Open reply pushes the panel it carries, such as
        // the folder menu; any other reply leaves the stack as it is.
        if (std::holds_alternative<Reply::Close>(r.what)) stack.pop_back();
        if (auto* o = std::get_if<Reply::Open>(&r.what)) open(std::move(o->panel));
    }

    void picture(const char* stem) {
        std::vector<std::unique_ptr<Overlay>> drawn;
        // Every panel on the stack becomes an overlay, replacing those of the last picture.
        for (const auto& cell : stack) drawn.push_back(std::make_unique<panel::Drawn>(cell, panel.state.theme()));
        panel.compositor.set_overlays(std::move(drawn));
        theme::with(panel.state.theme(), [&] { (void)panel.render(frame); });
        const float scale = panel.compositor.scale();
        write_png(frame, named(stem, scale));
        if (scale != 2) return;
        // At scale 2 only, the cut is x 470 to 820 over the full height, which is 940, 0, 700 ×
        // 300 in pixels.
        const IRect cut = Rect{470, 0, 350, 150}.to_physical(scale);
        raster::Pixmap crop = std::move(*raster::Pixmap::make(cut.w, cut.h));
        crop.copy_from(frame, cut.x, cut.y, cut.w, cut.h, 0, 0);
        write_png(crop, std::string(stem) + "_cut_x2.png", 2000);
    }

    Panel panel;
    raster::Pixmap frame;
    std::vector<Shared<skeinframe::Panel>> stack;
};

RawEvent down(float x, float y) { return {raw::Down{{}, {x, y}, Button::Left}}; }
RawEvent move(float x, float y) { return {raw::Move{{}, {x, y}}}; }
RawEvent key(Key k, bool pressed = true) { return {raw::Key{k, {}, pressed}}; }

// Gives the names in the folder called folder, where nullopt is the top level; an unknown folder
// gives an empty list.
std::vector<std::string> saved_in(const EditorState& state, const std::optional<std::string>& folder) {
    const auto setup = state.preset_setup();
    std::vector<std::string> names;
    for (const Folder& f : setup->first->tree()) {
        if (f.name == folder) names = f.presets;
    }
    return names;
}

Point centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

TEST(TallowinDialogs, TheSaveDialogOpensInsideThePanelWhereTheEditorPutsIt) {
    EXPECT_EQ(view_box(), (Rect{385, 8, 520, 134}));
    EXPECT_EQ(dialog_rect(), (Rect{505, 10, 280, 130}));
    EXPECT_EQ(confirm_rect(), (Rect{515, 38, 260, 74}));
}

TEST(TallowinDialogs, SaveAsReachesEachOutcomeByKeysAndPointer) {
    struct Case {
        const char* name;
        std::vector<RawEvent> events;
        std::string last_reply;
        std::vector<std::string> saved;  // in the top level
    };
    const Rect d = dialog_rect();
    // Button 1 is Save and button 0 is Cancel.
    const Point save = centre(dialog::button_box(d, 1)), cancel = centre(dialog::button_box(d, 0));
    // The dialog opens with "New Preset", but the typed keys replace it, since the saved name is
    // just "Dust".
    std::vector<RawEvent> typed{key(Key::character(U'D')), key(Key::character(U'u')), key(Key::character(U's')),
                                key(Key::character(U't'))};
    // clang-format off
    const Case cases[] = {
        {"typing a name and enter", [&] { auto e = typed; e.push_back(key(Key::Enter)); return e; }(), "Close", {"Dust"}},
        {"the save button", [&] { auto e = typed; e.push_back(down(save.x, save.y)); return e; }(), "Close", {"Dust"}},
        {"the cancel button", [&] { auto e = typed; e.push_back(down(cancel.x, cancel.y)); return e; }(), "Close", {}},
        {"escape is the view's: the dialog leaves it", [&] { auto e = typed; e.push_back(key(Key::Escape)); return e; }(),
         "Ignored", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh stage for each case, so presets saved in one case never reach the next.
        Stage stage(1);
        stage.open(std::make_unique<SaveAs>(
            SaveAs::make(d, "New Preset", std::nullopt, FOLDERS, LAYOUT.size.w, LAYOUT.size.h, stage.save())));
        Reply last;
        // Only the reply to the last event is checked.
        for (const RawEvent& e : c.events) last = stage.input(e);
        std::ostringstream shown;
        shown << last;
        EXPECT_EQ(shown.str(), c.last_reply) << c.name;
        EXPECT_EQ(saved_in(stage.panel.state, std::nullopt), c.saved) << c.name;
    }
}

TEST(TallowinDialogs, SaveAsWithAFolderAndARefusedNameDrawnOverThePanel) {
    const Rect d = dialog_rect();
    for (const float scale : {1.0f, 2.0f}) {
        Stage stage(scale);
        stage.open(std::make_unique<SaveAs>(
            SaveAs::make(d, "New Preset", std::nullopt, FOLDERS, LAYOUT.size.w, LAYOUT.size.h, stage.save())));
        stage.picture("tallowin_save_as_open");

        // A refused name: the reason in the dialog, which stays open.
        (void)stage.input(key(Key::Backspace));
        std::ostringstream refused;
        // A refused name is answered Handled, not Close, so the dialog stays on the stack.
        refused << stage.input(key(Key::Enter));
        EXPECT_EQ(refused.str(), "Handled");
        EXPECT_EQ(dynamic_cast<SaveAs&>(*stage.stack.back().borrow_mut()).error(), "a preset needs a name");
        stage.picture("tallowin_save_as_refused");

        for (const char32_t c : std::u32string_view(U"Crushed lead")) (void)stage.input(key(Key::character(c)));
        const Point save = centre(dialog::button_box(d, 1));
        (void)stage.input(move(save.x, save.y));
        stage.picture("tallowin_save_as_typed");

        // The folder menu: the rows that fit below the selector, "Leads" chosen with the keys.
        stage.apply(stage.input(down(d.x + 100, d.y + 48)));
        ASSERT_EQ(stage.stack.size(), 2u);
        const Rect menu = stage.stack.back().borrow()->rect();
        // The menu's bottom, at 69 + 78 = 147, stays within the panel's height of 150 less 2.
        EXPECT_EQ(menu, (Rect{567, 69, 208, 78}));
        EXPECT_LE(menu.y + menu.h, LAYOUT.size.h - 2);
        stage.picture("tallowin_save_as_folder_menu");
        for (int i = 0; i < 5; ++i) (void)stage.input(key(Key::ArrowDown));
        (void)stage.input(move(menu.x + 60, menu.y + 3 + 18 * 2 + 9));
        stage.picture("tallowin_save_as_folder_scrolled");
        // Enter answers Close for the menu only, so the dialog stays as the single panel on the
        // stack.
        stage.apply(stage.input(key(Key::Enter)));
        ASSERT_EQ(stage.stack.size(), 1u);
        stage.picture("tallowin_save_as_folder_chosen");

        // Save closes the dialog, empties the stack, writes "Crushed lead" into Leads and names
        // the session after it.
        stage.apply(stage.input(down(save.x, save.y)));
        EXPECT_TRUE(stage.stack.empty());
        EXPECT_EQ(saved_in(stage.panel.state, "Leads"), std::vector<std::string>{"Crushed lead"});
        EXPECT_EQ(stage.panel.state.session().name, "Crushed lead");
    }
}

TEST(TallowinDialogs, TheConfirmationReachesEachOutcomeAndIsDrawnOverThePanel) {
    const Rect c = confirm_rect();
    const Point action = centre(dialog::button_box(c, 1)), cancel = centre(dialog::button_box(c, 0));
    struct Case {
        const char* name;
        std::vector<RawEvent> events;
        std::string last_reply;
        int runs;
    };
    // For "enter", the press runs the action once, and the reply checked is the one to the key's
    // release, Ignored.
    const Case cases[] = {
        {"replace", {down(action.x, action.y)}, "Close", 1},
        {"enter", {key(Key::Enter), key(Key::Enter, false)}, "Ignored", 1},
        {"cancel", {down(cancel.x, cancel.y)}, "Close", 0},
        {"escape is the view's", {key(Key::Escape)}, "Ignored", 0},
    };
    for (const Case& k : cases) {
        Stage stage(1);
        // Shared, so the copy of the lambda held by Confirm and this test count the same runs.
        auto runs = std::make_shared<int>(0);
        stage.open(
            std::make_unique<Confirm>(Confirm::make(c, "Replace “Crushed lead”?", "Replace", [runs](EditorState&) {
                ++*runs;
                return Reply::close();
            })));
        std::ostringstream last;
        for (const RawEvent& e : k.events) {
            // Cleared on each event so that only the last reply's text is left to compare.
            last.str("");
            last << stage.input(e);
        }
        EXPECT_EQ(last.str(), k.last_reply) << k.name;
        EXPECT_EQ(*runs, k.runs) << k.name;
    }
    for (const float scale : {1.0f, 2.0f}) {
        Stage stage(scale);
        stage.open(std::make_unique<Confirm>(
            Confirm::make(c, "Replace “Crushed lead”?", "Replace", [](EditorState&) { return Reply::close(); })));
        stage.picture("tallowin_confirm_open");
        (void)stage.input(move(action.x, action.y));
        stage.picture("tallowin_confirm_hot");
    }
}

}  // namespace
