// The editor's preset session over the real on-disk store in a temporary XDG_DATA_HOME: what a
// library export takes from the preset folder, and stepping past files that aren't presets.

#include <gtest/gtest.h>

#include "skeinframe_host_native_testing/data_home.hpp"
#include "skeinframe_testing/editor_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace skeinframe;
using data_home::put;
using fixture::LEVEL;

// A few bytes that are no text at all.
constexpr std::string_view BINARY("\x7f\x00\xfe\xff", 4);

// Turns a result into "ok" or its error text, so a failing comparison prints the message.
std::string outcome(const Result<void>& r) { return r ? "ok" : r.error().message; }

class SessionOnDisk : public data_home::DirStoreTest {
protected:
    // Base setup runs before make_root, and both run before any test writes under root.
    void SetUp() override {
        DirStoreTest::SetUp();
        make_root();
    }
    // An editor over the store on disk.
    void open() { editor.state.set_presets(std::make_unique<DirStore>(*store), {}); }
    // A preset in the root, its Level at `level`.
    void lay(const std::string& name, int level) {
        // For example, lay("Cedar", 3) writes "name = Cedar\np11 = 3\n".
        put(root / (name + ".preset"), "name = " + name + "\np11 = " + std::to_string(level) + "\n");
    }

    fixture::Editor editor;
};

TEST_F(SessionOnDisk, ALibraryExportHoldsThePresetsAndNotAFileALinkLeadsTo) {
    put(root / "Lead.preset", "name = Lead\np11 = 4\n");
    // As an unpacked preset pack can hold: a preset's name on a link to a system file.
    put(outside / "shadow", "root:$y$j9T$secret-marker:19800:0:99999:7:::\n");
    // The link's target lies outside root.
    fs::create_symlink(outside / "shadow", root / "shadow.preset");
    open();
    // The listing includes the link by name, so leaving it out has to happen when the library is
    // exported.
    ASSERT_EQ(store->tree(), (std::vector<Folder>{{std::nullopt, {"Lead", "shadow"}}})) << "the store lists the link";

    const auto exported = editor.state.export_library_text();
    ASSERT_TRUE(exported);
    // Only Lead appears, in its own section after the library header.
    EXPECT_EQ(exported->text, "# skeinframe preset library\nlibrary = 1\n\n[Lead]\nname = Lead\np11 = 4\n");
    // None of the linked file's text reaches the export.
    EXPECT_EQ(exported->text.find("secret-marker"), std::string::npos);
    EXPECT_EQ(exported->presets, 1u);
    // presets counts what went in, and left_out counts the one linked entry.
    EXPECT_EQ(exported->left_out, 1u);
}

TEST_F(SessionOnDisk, StepsPassOverAnEntryThatCantBeReadAndVisitEveryPresetInOrder) {
    lay("Amber", 1);
    lay("Azure", 2);
    put(root / "binary.preset", BINARY);
    lay("Cedar", 3);
    lay("Coral", 4);
    open();
    // The listing ignores case: lowercase "binary" sorts between "Azure" and "Cedar".
    ASSERT_EQ(store->tree(), (std::vector<Folder>{{std::nullopt, {"Amber", "Azure", "binary", "Cedar", "Coral"}}}));

    struct Step {
        bool forward;
        std::string name;
        float level;
    };
    // Forward from Coral wraps to Amber, and backward from Amber wraps to Coral. binary is passed
    // over both ways: forward from Azure goes straight to Cedar.
    const Step walk[] = {
        {true, "Amber", 1}, {true, "Azure", 2},  {true, "Cedar", 3},  {true, "Coral", 4},  {true, "Amber", 1},
        {true, "Azure", 2}, {false, "Amber", 1}, {false, "Coral", 4}, {false, "Cedar", 3}, {false, "Azure", 2},
    };
    for (std::size_t i = 0; i < std::size(walk); ++i) {
        EXPECT_EQ(outcome(editor.state.step_preset(walk[i].forward)), "ok") << "step " << i;
        EXPECT_EQ(editor.state.session().name, walk[i].name) << "step " << i;
        EXPECT_EQ(editor.state.session().place, Place::user(std::nullopt)) << "step " << i;
        // Level comes from each file's p11 line, so matching it proves that file was actually
        // loaded.
        EXPECT_EQ(editor.state.model().value(LEVEL), walk[i].level) << "step " << i;
    }
}

TEST_F(SessionOnDisk, AStepWithNothingElseToLoadFailsWithTheFirstEntryItPassedOver) {
    lay("Amber", 7);
    put(root / "binary.preset", BINARY);
    put(root / "Notes.preset", "shopping list\n");
    open();
    // The first forward step loads Amber, the only readable preset.
    ASSERT_TRUE(editor.state.step_preset(true));
    ASSERT_EQ(editor.state.session().name, "Amber");
    // Clears the events from loading Amber so the checks below see only what the failing steps
    // produce.
    editor.take_events();

    struct Case {
        bool forward;
        std::string message;
    };
    // Forward from Amber passes binary first, and backward wraps from Amber to Notes first; each
    // message names that first entry passed over.
    const Case cases[] = {
        {true, "\u201Cbinary\u201D has gone"},
        {false, "\u201CNotes\u201D: line 1: expected `key = value`, found \"shopping list\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(editor.state.step_preset(c.forward)), c.message);
        EXPECT_EQ(editor.state.session().name, "Amber") << c.message;
        EXPECT_EQ(editor.state.session().place, Place::user(std::nullopt)) << c.message;
        EXPECT_EQ(editor.state.model().value(LEVEL), 7.0f) << c.message;
        // A failed step must not reload Amber either.
        EXPECT_TRUE(editor.take_events().empty()) << c.message << ": nothing loaded, not even the current preset again";
    }
}

}  // namespace
