/*
 * Exercises the in-memory preset store and the wrapper that forwards calls to one store held in a
 * borrow cell. Each test drives a MemoryStore through writes, reads, and folder and preset
 * operations. It then checks the returned Result messages and the tree() listing, which puts the
 * unnamed root folder first. Names passed to write, add_folder and rename are trimmed, and preset
 * names and lookups keep their case. A refused operation leaves the tree as it was. The
 * SharedStore tests show that each forwarded call holds the cell's borrow only while it runs, and
 * that calling in while another borrow is held aborts.
 */
#include "skeinframe/memory_store.hpp"
#include "skeinframe/shared_store.hpp"

#include <gtest/gtest.h>

namespace {

using skeinframe::Folder;
using skeinframe::MemoryStore;
using skeinframe::PresetPath;

// Turns a Result<void> into "ok" or its error message, so each expected refusal is compared as one
// string and a failure prints the message actually returned.
std::string outcome(const skeinframe::Result<void>& r) { return r ? "ok" : r.error().message; }

TEST(MemoryStore, StartsWithTheEmptyRootAlone) {
    const MemoryStore store;
    // The root is named by nullopt and starts with no presets, so tree() has one entry even when
    // nothing is stored.
    EXPECT_EQ(store.tree(), (std::vector<Folder>{Folder{std::nullopt, {}}}));
}

TEST(MemoryStore, ListsTheRootFirstThenFoldersBySortNames) {
    MemoryStore store;
    ASSERT_TRUE(store.write(PresetPath{"pads", "b"}, "1"));
    ASSERT_TRUE(store.write(PresetPath{" Drums ", " Kick "}, "2"));  // creates the trimmed folder
    ASSERT_TRUE(store.write(PresetPath::root("Z"), "3"));
    ASSERT_TRUE(store.write(PresetPath::root("a"), "4"));
    ASSERT_TRUE(store.add_folder("Bass"));
    // Writing "B" into "pads" beside "b" makes a second preset, because preset names keep their
    // case; the existing "pads" folder is reused, not duplicated.
    ASSERT_TRUE(store.write(PresetPath{"pads", "B"}, "5"));
    // After the root the folders run Bass, Drums, pads; Bass is empty because add_folder alone
    // creates a folder with no presets.
    const std::vector<Folder> want = {
        {std::nullopt, {"Z", "a"}},  // presets in byte order
        {"Bass", {}},
        {"Drums", {"Kick"}},
        {"pads", {"B", "b"}},
    };
    EXPECT_EQ(store.tree(), want);
    EXPECT_EQ(store.read(PresetPath{"Drums", "Kick"}), "2");
    // Lookups keep case: "kick" misses the preset stored as "Kick", and a missing folder also
    // reads as nullopt rather than an error.
    EXPECT_EQ(store.read(PresetPath{"Drums", "kick"}), std::nullopt);
    EXPECT_EQ(store.read(PresetPath{"Nope", "Kick"}), std::nullopt);
    EXPECT_TRUE(store.has_folder("Drums"));
    EXPECT_FALSE(store.has_folder("drums"));
}

TEST(MemoryStore, WriteReplacesAndChecksThePath) {
    MemoryStore store;
    ASSERT_TRUE(store.write(PresetPath::root("A"), "old"));
    ASSERT_TRUE(store.write(PresetPath::root("A"), "new"));
    EXPECT_EQ(store.read(PresetPath::root("A")), "new");
    // The root's display name is refused as a folder name; the "Uncategorised" step in the rename
    // test shows the same refusal with a capital letter.
    EXPECT_EQ(outcome(store.write(PresetPath{"uncategorised", "x"}, "t")),
              "\"uncategorised\" is the root's name; choose another");
    EXPECT_EQ(outcome(store.write(PresetPath::root("a/b"), "t")),
              "\"a/b\" can't be a preset name (no / \\ : or leading dot)");
    EXPECT_EQ(store.tree().size(), 1u) << "a refused write adds no folder";
}

TEST(MemoryStore, FolderOperationsAndTheirMessages) {
    MemoryStore store;
    ASSERT_TRUE(store.write(PresetPath{"Drums", "Kick"}, "k"));
    struct Step {
        std::string what;
        skeinframe::Result<void> got;
        std::string_view want;
    };
    // The steps run in the order written, since a braced initialiser evaluates its elements left
    // to right, and later steps depend on earlier ones: "remove missing" fails only because
    // "rename case only" has already turned Drums into drums, and "add other case" creates the
    // drums2 that "rename onto existing" then tries to move.
    const Step steps[] = {
        {"add existing", store.add_folder(" Drums "), "a folder called \"Drums\" already exists"},
        {"add bad", store.add_folder(".x"), "\".x\" can't be a folder name (no / \\ : or leading dot)"},
        {"add other case", store.add_folder("drums2"), "ok"},
        {"rename to itself", store.rename_folder("Drums", "Drums"), "ok"},
        {"rename missing", store.rename_folder("Nope", "X"), "no folder \"Nope\""},
        {"rename onto existing", store.rename_folder("drums2", "Drums"), "a folder called \"Drums\" already exists"},
        {"rename bad new", store.rename_folder("Drums", ""), "a folder needs a name"},
        {"rename case only", store.rename_folder("Drums", "drums"), "ok"},
        {"remove missing", store.remove_folder("Drums"), "no folder \"Drums\""},
        {"remove root label", store.remove_folder(""), "no folder \"\""},
        {"remove preset missing", store.remove(PresetPath{"drums", "Snare"}), "no preset \"drums/Snare\""},
        {"remove preset untrimmed", store.remove(PresetPath{"drums", " Kick"}), "no preset \"drums/ Kick\""},
        {"remove root preset missing", store.remove(PresetPath::root("x")), "no preset \"x\""},
    };
    for (const auto& s : steps) EXPECT_EQ(outcome(s.got), s.want) << s.what;
    EXPECT_EQ(store.read(PresetPath{"drums", "Kick"}), "k") << "the presets moved with the renamed folder";
    ASSERT_TRUE(store.remove(PresetPath{"drums", "Kick"}));
    // The preset is removed first, so drums is empty when remove_folder runs; the tree then holds
    // only the root and drums2.
    ASSERT_TRUE(store.remove_folder("drums"));
    EXPECT_EQ(store.tree(), (std::vector<Folder>{{std::nullopt, {}}, {"drums2", {}}}));
}

TEST(PresetStoreDefaults, CreateFolderTakesTheFirstFreeNumber) {
    struct Case {
        std::vector<std::string> folders;
        std::string_view want;
    };
    // create_folder counts the bare name as taken when a folder matches it without regard to case,
    // and numbering then starts at 2: with "new folder" and "New Folder 2" present the first free
    // name is "New Folder 3", while "New Folder 2" alone leaves "New Folder" free.
    const Case cases[] = {
        {{}, "New Folder"},
        {{"new folder", "New Folder 2"}, "New Folder 3"},
        {{"New Folder 2"}, "New Folder"},
        {{"NEW FOLDER", "new folder 3"}, "New Folder 2"},
    };
    for (const auto& c : cases) {
        MemoryStore store;
        for (const auto& f : c.folders) ASSERT_TRUE(store.add_folder(f));
        const auto made = store.create_folder();
        ASSERT_TRUE(made);
        EXPECT_EQ(*made, c.want);
        EXPECT_TRUE(store.has_folder(c.want));
    }
}

TEST(PresetStoreDefaults, RenameAndMoveNeverOverwrite) {
    MemoryStore store;
    ASSERT_TRUE(store.write(PresetPath::root("Bass"), "b"));
    ASSERT_TRUE(store.write(PresetPath::root("BASS"), "B"));
    ASSERT_TRUE(store.write(PresetPath{"Pads", "Bass"}, "p"));
    struct Step {
        std::string what;
        skeinframe::Result<void> got;
        std::string_view want;
    };
    // Renaming "Gone" to " Gone " succeeds although no such preset exists: after trimming, the
    // name is unchanged. The "missing" step shows that a real change to a missing preset is
    // refused. Steps run in order, so "move to root" is refused because "Bass" is still at the
    // root after "BASS" was renamed to "Loud".
    const Step steps[] = {
        {"to itself", store.rename(PresetPath::root("Gone"), " Gone "), "ok"},
        {"case only onto another", store.rename(PresetPath::root("Bass"), "BASS"),
         "a preset called \"BASS\" already exists"},
        {"missing", store.rename(PresetPath::root("Gone"), "New"), "no preset \"Gone\""},
        {"bad new name", store.rename(PresetPath::root("Bass"), ".x"),
         "\".x\" can't be a preset name (no / \\ : or leading dot)"},
        {"move onto existing", store.move_to(PresetPath::root("Bass"), "Pads"),
         "a preset called \"Pads/Bass\" already exists"},
        {"move to root label", store.move_to(PresetPath::root("Bass"), "Uncategorised"),
         "\"Uncategorised\" is the root's name; choose another"},
        {"rename", store.rename(PresetPath::root("BASS"), "Loud"), "ok"},
        {"move to root", store.move_to(PresetPath{"Pads", "Bass"}, std::nullopt),
         "a preset called \"Bass\" already exists"},
        {"move to new folder", store.move_to(PresetPath::root("Loud"), "Keys"), "ok"},
    };
    for (const auto& s : steps) EXPECT_EQ(outcome(s.got), s.want) << s.what;
    // Every refused step left its preset in place: "BASS" ends as Keys/Loud with its data "B", and
    // the root keeps "Bass" with "b".
    const std::vector<Folder> want = {{std::nullopt, {"Bass"}}, {"Keys", {"Loud"}}, {"Pads", {"Bass"}}};
    EXPECT_EQ(store.tree(), want);
    EXPECT_EQ(store.read(PresetPath{"Keys", "Loud"}), "B");
    EXPECT_EQ(store.read(PresetPath::root("Bass")), "b");
}

TEST(SharedStore, ForwardsToTheOneStoreInTheCell) {
    auto cell = skeinframe::PresetStoreCell::make(std::make_unique<MemoryStore>());
    // Both SharedStores point at the same cell and so at one MemoryStore, which is why a write
    // through a is read back through b.
    skeinframe::SharedStore a(cell), b(cell);
    ASSERT_TRUE(a.write(PresetPath{"Bass", "Warm"}, "w"));
    EXPECT_EQ(b.read(PresetPath{"Bass", "Warm"}), "w");
    EXPECT_TRUE(b.exists(PresetPath{"Bass", "Warm"}));
    EXPECT_FALSE(b.exists(PresetPath{"Bass", "Cold"}));
    ASSERT_TRUE(b.rename(PresetPath{"Bass", "Warm"}, "Hot"));
    ASSERT_TRUE(b.move_to(PresetPath{"Bass", "Hot"}, std::nullopt));
    EXPECT_EQ(a.create_folder().value(), "New Folder");
    ASSERT_TRUE(a.rename_folder("New Folder", "Keys"));
    ASSERT_TRUE(a.remove_folder("Bass"));
    ASSERT_TRUE(a.add_folder("Pads"));
    EXPECT_EQ(outcome(a.remove(PresetPath::root("Nope"))), "no preset \"Nope\"");
    // The refused remove returned its error but did not set problem(), which stays empty.
    EXPECT_EQ(a.problem(), std::nullopt);
    const std::vector<Folder> want = {{std::nullopt, {"Hot"}}, {"Keys", {}}, {"Pads", {}}};
    // Borrowing the cell directly shows the combined effect of both wrappers: Hot moved to the
    // root, Bass removed, Keys renamed from New Folder, Pads added.
    EXPECT_EQ((*cell.borrow())->tree(), want);
    EXPECT_FALSE(cell.is_borrowed()) << "every call releases its borrow";
}

TEST(SharedStoreDeathTest, AStoreCallDuringAnotherBorrowStops) {
    auto cell = skeinframe::PresetStoreCell::make(std::make_unique<MemoryStore>());
    skeinframe::SharedStore shared(cell);
    // Holding the cell's borrow while a forwarded call tries to take its own aborts with "already
    // borrowed" instead of entering the store a second time.
    EXPECT_DEATH(
        {
            auto held = cell.borrow();
            (void)shared.write(PresetPath::root("x"), "t");
        },
        "already borrowed");
}

}  // namespace
