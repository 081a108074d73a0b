/*
 * Tests the text format that carries a whole preset library. is_library recognises its head line,
 * and parse_library reads the head keys, [folder/name] sections and empty folders, or names the
 * line that failed. export_library writes a store's tree, import_library writes a parsed library
 * into a store with renames and a list of problems, and check_library judges product and version.
 * The round trip test runs export, parse, check and import in that order between two MemoryStores.
 */
#include "skeinframe/preset_library.hpp"

#include <gtest/gtest.h>

#include "skeinframe/memory_store.hpp"

namespace {

using skeinframe::AppVersion;
using skeinframe::Folder;
using skeinframe::Library;
using skeinframe::LibraryImport;
using skeinframe::MemoryStore;
using skeinframe::PresetPath;

// The app version handed to export, check and import; against it, 0.3.0 and 0.3.7 are accepted
// while 0.2.0 and 0.1.0 are refused.
constexpr AppVersion TALLOWIN{"Tallowin", "0.3.1"};

// Returns the error message, or "<parsed>" on success, so a case that wrongly parses fails with a
// readable value.
std::string parse_error(std::string_view text) {
    const auto r = skeinframe::parse_library(text);
    return r ? std::string("<parsed>") : r.error().message;
}

TEST(PresetLibrary, RecognisedByItsFirstNonBlankLine) {
    struct Case {
        std::string_view text;
        bool want;
    };
    // Blank lines, surrounding spaces and \r before and around the head line are skipped. The head
    // line must be the first non-blank line and match exactly, including case. Any trailing text
    // after it, even a comment, disqualifies it, and empty text is no library.
    const Case cases[] = {
        {"# skeinframe preset library\nlibrary = 1\n", true}, {"\n  \r\n  # skeinframe preset library  \r\n", true},
        {"# skeinframe preset\nname = x\n", false},           {"# Skeinframe Preset Library\n", false},
        {"name = x\n# skeinframe preset library\n", false},   {"", false},
        {"# skeinframe preset library # v1\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(skeinframe::is_library(c.text), c.want) << c.text;
}

TEST(PresetLibrary, ParseFailuresNameTheLine) {
    struct Case {
        std::string_view text, message;
    };
    const Case cases[] = {
        {"name = x\n", "not a preset library (its first line isn't \"# skeinframe preset library\")"},
        {"# skeinframe preset library\n", "no `library = ...` line"},
        {"# skeinframe preset library\nproduct = Tallowin\n[a]\nname = a\n", "no `library = ...` line"},
        {"# skeinframe preset library\nlibrary = 2\n",
         "line 2: preset library version \"2\" is not supported (this build reads version 1)"},
        {"# skeinframe preset library\r\n\r\nlibrary = x # one\r\n",
         "line 3: preset library version \"x\" is not supported (this build reads version 1)"},
        {"# skeinframe preset library\nlibrary = 1\nformat = 1\n",
         "line 3: expected `library = 1` or a `[folder/name]` section, found \"format = 1\""},
        {"# skeinframe preset library\nlibrary = 1\njust words  # c\n",
         "line 3: expected `library = 1` or a `[folder/name]` section, found \"just words\""},
        {"# skeinframe preset library\nlibrary = 1\n[Pads/]\nname = x\n",
         "line 4: expected `library = 1` or a `[folder/name]` section, found \"name = x\""},
        {"# skeinframe preset library\nlibrary = 1\n [x]\n",
         "line 3: expected `library = 1` or a `[folder/name]` section, found \"[x]\""},
        {"# skeinframe preset library\nlibrary = 1\nPRODUCT = x\n",
         "line 3: expected `library = 1` or a `[folder/name]` section, found \"PRODUCT = x\""},
        {"# skeinframe preset library\nlibrary = 1\n[a]\nname = caf\xc3\n", "it isn't UTF-8 text"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_error(c.text), c.message) << c.text;
}

TEST(PresetLibrary, ParseReadsHeadSectionsAndEmptyFolders) {
    // The text accepts "+1" as the library version, and the later of two product lines wins. A
    // library line after the sections is accepted. Headers split only at the first slash, so
    // [a/b/c] becomes folder a with name b/c, and [/x] a folder with an empty name; import is what
    // rejects such names.
    const auto lib = skeinframe::parse_library(
        "\n# skeinframe preset library\r\n"
        "library = +1\n"
        "product = Other  # made elsewhere\n"
        "product = Tallowin\n"
        "version = 0.3.1\n"
        "[Bass/Warm]\r\n"
        "\n"
        "# skeinframe preset\r\n"
        "name = Warm   \n"
        "  p1 = 2 # kept as it is\n"
        "\n"
        "\n"
        "[Pads/]  \n"
        "[]\n"
        "library = 1\n"
        "[Lead]\n"
        "[a/b/c]\n"
        "name = c\n"
        "[/x]\n"
        "[/]\n");
    ASSERT_TRUE(lib) << lib.error().message;
    EXPECT_EQ(lib->product, "Tallowin");
    EXPECT_EQ(lib->version, "0.3.1");
    EXPECT_EQ(lib->empty_folders, (std::vector<std::string>{"Pads", ""}));
    using Section = std::pair<PresetPath, std::string>;
    // Section bodies lose carriage returns, a leading blank line and trailing blank lines, but
    // keep inner spacing and # comments. A section with no lines, such as [Lead], holds a single
    // newline.
    const std::vector<Section> want = {
        {PresetPath{"Bass", "Warm"}, "# skeinframe preset\nname = Warm   \n  p1 = 2 # kept as it is\n"},
        {PresetPath::root("Lead"), "\n"},
        {PresetPath{"a", "b/c"}, "name = c\n"},
        {PresetPath{"", "x"}, "\n"},
    };
    EXPECT_EQ(lib->sections, want);
}

// Without an app version, the blank line and the product and version lines are left out. The two
// counts are presets written and texts left out.
TEST(PresetLibrary, ExportOfAnEmptyStoreIsTheHeadAlone) {
    using skeinframe::LibraryExport;
    const MemoryStore store;
    EXPECT_EQ(
        skeinframe::export_library(store, TALLOWIN),
        (LibraryExport{"# skeinframe preset library\nlibrary = 1\n\nproduct = Tallowin\nversion = 0.3.1\n", 0, 0}));
    EXPECT_EQ(skeinframe::export_library(store, std::nullopt),
              (LibraryExport{"# skeinframe preset library\nlibrary = 1\n", 0, 0}));
}

// Root presets come first, then folders in name order. The text with no name line and the blank
// text are left out; Pads, with no preset left, is still declared as [Pads/]. Warm's trailing
// blank lines shrink to one newline, and "name = Init" gains one.
TEST(PresetLibrary, ExportWritesThePresetsOfEveryFolderInTreeOrderAndLeavesOutTheRest) {
    MemoryStore store;
    ASSERT_TRUE(store.write(PresetPath{"Bass", "Warm"}, "name = Warm\np1 = 2\n\n \n"));
    ASSERT_TRUE(store.write(PresetPath::root("Init"), "name = Init"));
    ASSERT_TRUE(store.write(PresetPath{"Pads", "passwd"}, "root:x:0:0:root:/root:/bin/sh\n"));
    ASSERT_TRUE(store.write(PresetPath{"Bass", "Blank"}, " \n"));
    const auto exported = skeinframe::export_library(store, TALLOWIN);
    EXPECT_EQ(exported.text,
              "# skeinframe preset library\n"
              "library = 1\n"
              "\n"
              "product = Tallowin\n"
              "version = 0.3.1\n"
              "\n"
              "[Init]\n"
              "name = Init\n"
              "\n"
              "[Bass/Warm]\n"
              "name = Warm\n"
              "p1 = 2\n"
              "\n"
              "[Pads/]\n")
        << "texts that aren't presets are left out; a folder left without one is still declared";
    EXPECT_EQ(exported.presets, 2u);
    EXPECT_EQ(exported.left_out, 2u);
}

// A store that lists presets whose texts can't be read (a file gone or damaged meanwhile).
class UnreadableStore final : public skeinframe::PresetStore {
public:
    // Lists one root preset, one in Bass and an empty Pads, while every read fails.
    std::vector<Folder> tree() const override { return {{std::nullopt, {"Gone"}}, {"Bass", {"Broken"}}, {"Pads", {}}}; }
    std::optional<std::string> read(const PresetPath&) const override { return std::nullopt; }
    skeinframe::Result<void> write(const PresetPath&, std::string_view) override { return refused(); }
    skeinframe::Result<void> remove(const PresetPath&) override { return refused(); }
    skeinframe::Result<void> add_folder(std::string_view) override { return refused(); }
    skeinframe::Result<void> rename_folder(std::string_view, std::string_view) override { return refused(); }
    skeinframe::Result<void> remove_folder(std::string_view) override { return refused(); }

private:
    static skeinframe::Failure refused() { return skeinframe::fail("read only"); }
};

// Both unreadable presets count in left_out. The root one leaves no trace, since the root needs no
// declaration, and Bass is declared empty like Pads.
TEST(PresetLibrary, ExportKeepsAFolderWhosePresetsCantBeRead) {
    const UnreadableStore store;
    const auto exported = skeinframe::export_library(store, std::nullopt);
    EXPECT_EQ(exported.text, "# skeinframe preset library\nlibrary = 1\n\n[Bass/]\n\n[Pads/]\n");
    EXPECT_EQ(exported.presets, 0u);
    EXPECT_EQ(exported.left_out, 2u);
}

TEST(PresetLibrary, ExportThenImportGivesBackTheStore) {
    MemoryStore source;
    ASSERT_TRUE(source.write(PresetPath::root("Init"), "name = Init\np1 = 0\n"));
    ASSERT_TRUE(
        source.write(PresetPath{"Bass", "Warm"},
                     "# skeinframe preset\nproduct = Tallowin\nversion = 0.3.0\nname = Warm\np1 = 2  # Gain\n\n\n"));
    // Besides the blank-line trimming shown on export, this checks that a name containing #
    // survives the trip through a section header.
    ASSERT_TRUE(source.write(PresetPath{"Bass", "Deep # 2"}, "\nname = Deep # 2\n   "));
    ASSERT_TRUE(source.add_folder("Pads"));
    ASSERT_TRUE(source.add_folder("Empty too"));
    const auto exported = skeinframe::export_library(source, TALLOWIN);
    // Pads and Empty too travel as empty folder declarations, which is what lets the two trees
    // compare equal.
    ASSERT_EQ(exported.presets, 3u);
    EXPECT_EQ(exported.left_out, 0u);
    const auto lib = skeinframe::parse_library(exported.text);
    ASSERT_TRUE(lib) << lib.error().message;
    ASSERT_TRUE(skeinframe::check_library(TALLOWIN, *lib));

    MemoryStore target;
    // With no app version, import skips the product and version checks.
    const LibraryImport result = skeinframe::import_library(target, *lib, std::nullopt);
    EXPECT_TRUE(result.problems.empty()) << result.summary();
    EXPECT_EQ(result.imported, 3u);
    EXPECT_EQ(result.renamed, 0u);
    EXPECT_EQ(result.summary(), "Imported 3 presets");
    EXPECT_EQ(target.tree(), source.tree());
    EXPECT_EQ(target.read(PresetPath{"Bass", "Warm"}),
              "# skeinframe preset\nproduct = Tallowin\nversion = 0.3.0\nname = Warm\np1 = 2  # Gain\n");
    EXPECT_EQ(target.read(PresetPath{"Bass", "Deep # 2"}), "name = Deep # 2\n");
    EXPECT_EQ(target.read(PresetPath::root("Init")), "name = Init\np1 = 0\n");
}

// Folders match ignoring case, so bass and BASS land in Bass, and keys in the Keys created by the
// first section. Names clash ignoring case, and " Warm " is trimmed first. Each clash takes the
// first free numbered suffix: Warm 2 exists, so the two Warms become Warm 3 and Warm 4, and LEAD
// becomes LEAD 2. The root Lead does not clash with Keys/Lead, so three are renamed.
TEST(PresetLibrary, ImportRenamesOnClashesAndMatchesFoldersWithoutCase) {
    MemoryStore store;
    ASSERT_TRUE(store.write(PresetPath{"Bass", "warm"}, "name = warm\n"));
    ASSERT_TRUE(store.write(PresetPath{"Bass", "Warm 2"}, "name = Warm 2\n"));
    const auto lib = skeinframe::parse_library(
        "# skeinframe preset library\nlibrary = 1\n"
        "[bass/Warm]\nname = Warm\n"
        "[BASS/ Warm ]\nname = Warm\n"
        "[Keys/Lead]\nname = Lead\n"
        "[keys/LEAD]\nname = LEAD\n"
        "[Lead]\nname = Lead\n");
    ASSERT_TRUE(lib);
    const LibraryImport result = skeinframe::import_library(store, *lib, std::nullopt);
    EXPECT_TRUE(result.problems.empty()) << result.summary();
    EXPECT_EQ(result.imported, 5u);
    EXPECT_EQ(result.renamed, 3u);
    EXPECT_EQ(result.summary(), "Imported 5 presets (3 renamed)");
    const std::vector<Folder> want = {
        {std::nullopt, {"Lead"}},
        {"Bass", {"Warm 2", "Warm 3", "Warm 4", "warm"}},
        {"Keys", {"LEAD 2", "Lead"}},
    };
    EXPECT_EQ(store.tree(), want);
    EXPECT_EQ(store.read(PresetPath{"Bass", "Warm 3"}), "name = Warm\n") << "the text is written unchanged";
}

// Each refused item adds one problem, in section order, and is skipped while the rest import. Only
// A and C import, and C, made by 0.3.0, is accepted by 0.3.1. Uncategorised is refused as a folder
// name, yet the tree still shows an empty root.
TEST(PresetLibrary, ImportReportsEachRefusedItem) {
    MemoryStore store;
    const auto lib = skeinframe::parse_library(
        "# skeinframe preset library\nlibrary = 1\n"
        "[Uncategorised/]\n"
        "[Pads/]\n"
        "[Bass/A]\nname = A\nversion = 0.3.1\n"
        "[Bass/X]\n# only a comment\n"
        "[Bass/C]\nname = C\nversion = 0.3.0\n"
        "[a/b/c]\nname = c\nversion = 0.3.1\n"
        "[/x]\nname = x\nversion = 0.3.1\n"
        "[.hidden/y]\nname = y\nversion = 0.3.1\n"
        "[Other]\nproduct = Other\nname = Other\nversion = 0.3.1\n"
        "[Old]\nname = Old\nversion = 0.2.0\n"
        "[Bad]\nname = Bad\np1 = loud\n");
    ASSERT_TRUE(lib);
    const LibraryImport result = skeinframe::import_library(store, *lib, TALLOWIN);
    const std::vector<std::string> want = {
        "folder \u201CUncategorised\u201D: \"Uncategorised\" is the root's name; choose another",
        "\u201CBass/X\u201D: no `name = ...` line",
        "\u201Ca/b/c\u201D: \"b/c\" can't be a preset name (no / \\ : or leading dot)",
        "\u201C/x\u201D: a folder needs a name",
        "\u201C.hidden/y\u201D: \".hidden\" can't be a folder name (no / \\ : or leading dot)",
        "\u201COther\u201D: it is a Other preset, not Tallowin",
        "\u201COld\u201D: it was made by Tallowin 0.2.0; this is 0.3.1, which reads 0.3.x",
        "\u201CBad\u201D: line 2: \"loud\" is not a number",
    };
    EXPECT_EQ(result.problems, want);
    EXPECT_EQ(result.imported, 2u);
    const std::vector<Folder> tree = {{std::nullopt, {}}, {"Bass", {"A", "C"}}, {"Pads", {}}};
    EXPECT_EQ(store.tree(), tree);

    // Without an app version nothing is refused for its product or version.
    MemoryStore open_store;
    // Without an app version, Other and Old import too, giving 4.
    const auto open = skeinframe::import_library(open_store, *lib, std::nullopt);
    EXPECT_EQ(open.imported, 4u);
}

TEST(PresetLibrary, SummaryNamesTheCountsAndTheFirstProblem) {
    struct Case {
        LibraryImport in;
        std::string_view want;
    };
    // The fields are problems, imported and renamed, in that order. Only a count of 1 reads
    // "preset". Renamed and skipped counts go in parentheses, followed by the first problem's
    // text.
    const Case cases[] = {
        {{{}, 1, 0}, "Imported 1 preset"},
        {{{}, 0, 0}, "Imported 0 presets"},
        {{{"\u201CBass/X\u201D: no `name = ...` line"}, 2, 0},
         "Imported 2 presets (1 skipped: \u201CBass/X\u201D: no `name = ...` line)"},
        {{{"first", "second"}, 4, 1}, "Imported 4 presets (1 renamed, 2 skipped: first)"},
        {{{}, 2, 2}, "Imported 2 presets (2 renamed)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.in.summary(), c.want);
}

// Bass/X's body is a single blank line, so it fails for lack of a name line while its neighbours
// import.
TEST(PresetLibrary, ThreePresetsOneBrokenGivesTheDocumentedSummary) {
    MemoryStore store;
    const auto lib = skeinframe::parse_library(
        "# skeinframe preset library\nlibrary = 1\n[Bass/A]\nname = A\n[Bass/X]\n\n[Bass/B]\nname = B\n");
    ASSERT_TRUE(lib);
    EXPECT_EQ(skeinframe::import_library(store, *lib, std::nullopt).summary(),
              "Imported 2 presets (1 skipped: \u201CBass/X\u201D: no `name = ...` line)");
}

// Export leaves out the stored text that holds a line starting with "[", so parsing the export
// finds no Sneaky section.
TEST(PresetLibrary, AStoredTextWithASectionLineIsNoPresetAndAddsNoSection) {
    MemoryStore store;
    ASSERT_TRUE(store.write(PresetPath::root("Odd"), "name = Odd\n[Sneaky]\nname = Sneaky\n"));
    const auto exported = skeinframe::export_library(store, std::nullopt);
    EXPECT_EQ(exported.left_out, 1u);
    const auto lib = skeinframe::parse_library(exported.text);
    ASSERT_TRUE(lib);
    EXPECT_TRUE(lib->sections.empty()) << "a line beginning with \"[\" never reads as a preset line";
}

// A default Library fails with a message naming Tallowin 0.1.0. Product names match ignoring case,
// and any 0.3 patch version passes.
TEST(PresetLibrary, CheckLibraryJudgesItsProductAndVersion) {
    Library lib;
    EXPECT_EQ(skeinframe::check_library(TALLOWIN, lib).error().message,
              "it was made by Tallowin 0.1.0; this is 0.3.1, which reads 0.3.x");
    lib.product = "tallowin";
    lib.version = "0.3.7";
    EXPECT_TRUE(skeinframe::check_library(TALLOWIN, lib));
    lib.product = "Other";
    EXPECT_EQ(skeinframe::check_library(TALLOWIN, lib).error().message, "it is a Other preset, not Tallowin");
}

}  // namespace
