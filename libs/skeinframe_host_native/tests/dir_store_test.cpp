/*
 * Tests DirStore, the on-disk preset store: how it finds its folder from XDG_DATA_HOME and HOME,
 * how it lists, reads and writes presets, and how it removes, renames and moves presets and
 * folders. Each test runs on the DirStoreTest fixture, which supplies `store`, its folder `root`,
 * the scratch `base`, a folder `outside` holding keep.preset, and file helpers. Errors are
 * compared as exact message text through `outcome`, so a change in the store's wording breaks
 * these tests. Most tests end by listing `outside` to show that nothing beyond the store was
 * touched. The last test races a thread that swaps a sub-folder for a link against store calls.
 */
#include "skeinframe_host_native/dir_store.hpp"

#include "skeinframe/preset_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "skeinframe_host_native_testing/data_home.hpp"

namespace {

namespace fs = std::filesystem;
using data_home::contents;
using data_home::DirStoreTest;
using data_home::listing;
using data_home::put;
using skeinframe::DirStore;
using skeinframe::Folder;
using skeinframe::PresetPath;

// Folds a Result<void> into one string, "ok" or the error's message, so each case can compare a
// single expected value.
std::string outcome(const skeinframe::Result<void>& r) { return r ? "ok" : r.error().message; }

TEST_F(DirStoreTest, LocationFollowsTheXdgRuleAndNeedsAbsolutePaths) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::optional<std::string> want;
    };
    // XDG_DATA_HOME wins only when it is absolute. An empty, unset or relative value falls back to
    // HOME/.local/share. Without a usable absolute HOME there is no location at all: unset, empty,
    // relative or "~". For example, xdg "relative/dir" with home "/home/u" yields
    // "/home/u/.local/share/…/presets".
    const Case cases[] = {
        {"/data/x", "/home/u", "/data/x/Tallowin/presets"},
        {"", "/home/u", "/home/u/.local/share/Tallowin/presets"},
        {std::nullopt, "/home/u", "/home/u/.local/share/Tallowin/presets"},
        {"relative/dir", "/home/u", "/home/u/.local/share/Tallowin/presets"},  // a relative XDG path is ignored
        {std::nullopt, std::nullopt, std::nullopt},
        {"", "", std::nullopt},
        {"rel", "also/relative", std::nullopt},
        {std::nullopt, "~", std::nullopt},
    };
    for (const auto& c : cases) {
        // nullopt stands for an unset variable, which the failure message prints as "<unset>".
        restore("XDG_DATA_HOME", c.xdg);
        restore("HOME", c.home);
        // Only the second argument shows up in the expected path.
        const auto s = DirStore::default_for("Ostrel Labs", "Tallowin");
        EXPECT_EQ(s ? std::optional<std::string>(s->folder().native()) : std::nullopt, c.want)
            << c.xdg.value_or("<unset>") << " / " << c.home.value_or("<unset>");
    }
    // default_for only works out a path. `base` still holds only what the fixture put there.
    EXPECT_EQ(listing(base), (std::vector<std::string>{"outside/", "outside/keep.preset"})) << "nothing created";
}

TEST_F(DirStoreTest, TreeAndReadOfAMissingFolderCreateNothing) {
    // When the store folder does not exist, the tree is just the root entry (a nullopt name) with
    // no presets. Read and exists report nothing, and the folder is not created.
    EXPECT_EQ(store->tree(), (std::vector<Folder>{Folder{std::nullopt, {}}}));
    EXPECT_EQ(store->read(PresetPath::root("x")), std::nullopt);
    EXPECT_FALSE(store->exists(PresetPath{"Bass", "x"}));
    EXPECT_FALSE(fs::exists(base / "Tallowin"));
}

TEST_F(DirStoreTest, TreeListsOnlyPresetsAndFoldersTheRulesAllow) {
    make_root();
    // Of these names only "a", "B" and "two.dots" are listed. The extension match is
    // case-sensitive, so "c.PRESET" is dropped. Only the final ".preset" is removed, so
    // "two.dots.preset" becomes "two.dots". Hidden names, the bare ".preset", leftover .tmp files,
    // names with a colon or a leading space, and the byte-escaped name are all left out.
    for (const char* f : {"a.preset", "B.preset", ".hidden.preset", "c.PRESET", "d.preset.tmp", "notes.txt", ".preset",
                          "x:y.preset", " lead.preset", "bad\xff.preset", "two.dots.preset"}) {
        put(root / f, "name = x\n");
    }
    fs::create_directory(root / "e.preset");
    put(outside / "linked.txt", "name = f\n");
    // A link to a file counts as a preset under the link's name, even though its target ends in
    // .txt.
    fs::create_symlink(outside / "linked.txt", root / "f.preset");
    // A link that leads nowhere is not listed.
    fs::create_symlink(outside / "missing", root / "g.preset");  // dangling
    // Of these folders only "drums" and "Pads" are listed. Hidden names, the root's label
    // "Uncategorised" in either case, a leading space and the byte-escaped name are all excluded.
    for (const char* d : {"Pads", "drums", ".cache", "Uncategorised", "UNCATEGORISED", " Keys", "bad\xfe"}) {
        fs::create_directory(root / d);
    }
    // The tree has one level: presets in Pads/Inner do not appear, and Inner is not a folder
    // entry.
    fs::create_directory(root / "Pads" / "Inner");
    put(root / "Pads" / "Inner" / "deep.preset", "name = deep\n");
    put(root / "Pads" / "Soft.preset", "name = Soft\n");
    // A hidden temporary file inside a folder is skipped just as it is at the root.
    put(root / "Pads" / ".Soft.preset.tmp", "half");
    // "Keys" is a regular file, so it is no folder. The directory " Keys" is excluded by its
    // leading space.
    put(root / "Keys", "a file, not a folder");
    // A link to a directory is not listed as a folder.
    fs::create_directory_symlink(outside, root / "Linked");

    // The root comes first. Folders and presets are each ordered without regard to case: "drums"
    // sits before "Pads", and "a" before "B".
    const std::vector<Folder> want = {
        {std::nullopt, {"a", "B", "f", "two.dots"}},
        {"drums", {}},
        {"e.preset", {}},  // a directory is a folder whatever its name ends with
        {"Pads", {"Soft"}},
    };
    EXPECT_EQ(store->tree(), want);
}

TEST_F(DirStoreTest, WriteCreatesTheFolderReplacesAndLeavesNoTemporaryFile) {
    // Folder and preset names are trimmed, so " Bass "/" Warm " lands at Bass/Warm.preset,
    // creating the root and Bass on the way. The second write replaces that file.
    ASSERT_EQ(outcome(store->write(PresetPath{" Bass ", " Warm "}, "name = Warm\n")), "ok");
    ASSERT_EQ(outcome(store->write(PresetPath{"Bass", "Warm"}, "name = Warm\np1 = 2\n")), "ok");
    ASSERT_EQ(outcome(store->write(PresetPath::root("Init"), "name = Init")), "ok");
    // No temporary file is left behind after either write.
    EXPECT_EQ(listing(root), (std::vector<std::string>{"Bass/", "Bass/Warm.preset", "Init.preset"}));
    EXPECT_EQ(contents(root / "Bass" / "Warm.preset"), "name = Warm\np1 = 2\n");
    // A differently padded name still finds the file, because read trims the name as write does.
    EXPECT_EQ(store->read(PresetPath{"Bass", " Warm"}), "name = Warm\np1 = 2\n") << "read trims like write";
    EXPECT_EQ(store->read(PresetPath::root("Init")), "name = Init");
    EXPECT_TRUE(store->exists(PresetPath::root("Init")));
    const std::vector<Folder> want = {{std::nullopt, {"Init"}}, {"Bass", {"Warm"}}};
    EXPECT_EQ(store->tree(), want);
}

TEST_F(DirStoreTest, ReadGivesNothingForTextThatIsNotUtf8OrNotAFile) {
    make_root();
    // The file exists and has a .preset name, but its content is not UTF-8 text, so read returns
    // nothing.
    put(root / "Bin.preset", "name = \xff\xfe\n");
    fs::create_directory(root / "Dir.preset");
    EXPECT_EQ(store->read(PresetPath::root("Bin")), std::nullopt);
    EXPECT_EQ(store->read(PresetPath::root("Dir")), std::nullopt);
    // A name with "/" or a ".." folder is refused before anything is opened, so read cannot reach
    // keep.preset in `outside`.
    EXPECT_EQ(store->read(PresetPath::root("../outside/keep")), std::nullopt);
    EXPECT_EQ(store->read(PresetPath{"..", "keep"}), std::nullopt);
}

TEST_F(DirStoreTest, ReadTakesFilesUpToThePresetFileLimitAndRefusesLargerOnesUnread) {
    make_root();
    const std::string head = "name = Big\n# ";
    // `at_limit` is exactly MAX_PRESET_FILE bytes: the header plus enough 'x' to fill the rest.
    // Over.preset is one byte larger.
    std::string at_limit = head + std::string(skeinframe::MAX_PRESET_FILE - head.size(), 'x');
    put(root / "Full.preset", at_limit);
    put(root / "Over.preset", at_limit + "x");
    // A sparse file far beyond the limit: reading it whole would take minutes and gigabytes.
    {
        const int fd = ::open((root / "Sparse.preset").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // 64 << 30 bytes, that is 64 GiB, of holes. Read must refuse by the file's size without
        // reading the content.
        ASSERT_EQ(::ftruncate(fd, off_t{64} << 30), 0);
        ::close(fd);
    }
    EXPECT_EQ(store->read(PresetPath::root("Full")), at_limit);
    EXPECT_EQ(store->read(PresetPath::root("Over")), std::nullopt);
    EXPECT_EQ(store->read(PresetPath::root("Sparse")), std::nullopt);
    // Size limits apply only to reading. The tree still lists all three files.
    EXPECT_EQ(store->tree(), (std::vector<Folder>{Folder{std::nullopt, {"Full", "Over", "Sparse"}}}))
        << "still listed: only reading them is refused";
}

TEST_F(DirStoreTest, ExistsSeesAPresetThatCannotBeReadSoASaveAsksBeforeReplacingIt) {
    make_root();
    put(root / "Bin.preset", "name = \xff\xfe\n");
    fs::create_directory(root / "Dir.preset");
    fs::create_symlink(root / "nowhere", root / "Dangling.preset");
    struct Case {
        PresetPath path;
        bool exists;
    };
    // exists is true for whatever occupies the name: unreadable text, a directory, or a dangling
    // link. A save can then ask before replacing it. Names are trimmed ("  Bin "). Paths that fail
    // validation give false.
    const Case cases[] = {
        {PresetPath::root("Bin"), true},      {PresetPath::root("  Bin "), true},
        {PresetPath::root("Dir"), true},      {PresetPath::root("Dangling"), true},
        {PresetPath::root("Missing"), false}, {PresetPath::root("../outside/keep"), false},
        {PresetPath{"..", "keep"}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(store->exists(c.path), c.exists) << c.path.display();
}

TEST_F(DirStoreTest, ReadGivesNothingForAPipeOrADeviceUnderAPresetsName) {
    // Neither may block the host's main thread or fill its memory: only regular files are read.
    make_root();
    // Opening a FIFO for reading would wait for a writer, and /dev/null is a character device.
    // Read returns nothing for both without waiting.
    ASSERT_EQ(::mkfifo((root / "Pipe.preset").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", root / "Null.preset");
    EXPECT_EQ(store->read(PresetPath::root("Null")), std::nullopt);
    EXPECT_EQ(store->read(PresetPath::root("Pipe")), std::nullopt);
    EXPECT_TRUE(store->exists(PresetPath::root("Pipe"))) << "a save there would replace it";
}

TEST_F(DirStoreTest, WriteFailuresNameTheCauseAndChangeNothing) {
    struct Case {
        PresetPath path;
        std::string want;
    };
    make_root();
    put(root / "Notes", "a file where a folder should be");
    fs::create_directory_symlink(outside, root / "Out");
    // Invalid names are refused with messages that quote them untrimmed. For "Notes", a file where
    // the folder should be, the OS error names the temporary file `.x.preset.tmp` inside that
    // folder, showing that a write goes through that temporary name first. "Out" is refused
    // because its real location lies outside the root.
    const Case cases[] = {
        {PresetPath::root("a/b"), "\"a/b\" can't be a preset name (no / \\ : or leading dot)"},
        {PresetPath::root(".x"), "\".x\" can't be a preset name (no / \\ : or leading dot)"},
        {PresetPath::root(""), "a preset needs a name"},
        {PresetPath{"..", "x"}, "\"..\" can't be a folder name (no / \\ : or leading dot)"},
        {PresetPath{"/tmp", "x"}, "\"/tmp\" can't be a folder name (no / \\ : or leading dot)"},
        {PresetPath{"uncategorised", "x"}, "\"uncategorised\" is the root's name; choose another"},
        {PresetPath{"Notes", "x"}, in_root("Notes/.x.preset.tmp") + ": Not a directory (os error 20)"},
        {PresetPath{"Out", "x"}, in_root("Out") + " is outside the preset folder " + root.native()},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(store->write(c.path, "name = x\n")), c.want) << c.path.display();
    // Every failure left `outside` and the Notes file as they were.
    EXPECT_EQ(listing(outside), (std::vector<std::string>{"keep.preset"}));
    EXPECT_EQ(contents(root / "Notes"), "a file where a folder should be");
}

TEST_F(DirStoreTest, AFileWhereTheStoreFolderShouldBeFailsEveryChange) {
    // The store's parent path is a file, so every path under it fails with ENOTDIR, which the
    // error reports against `root`.
    put(base / "Tallowin", "not a folder");
    const std::string err = root.native() + ": Not a directory (os error 20)";
    EXPECT_EQ(outcome(store->write(PresetPath::root("x"), "t")), err);
    EXPECT_EQ(outcome(store->add_folder("Bass")), err);
    // The tree does not fail here; it shows an empty root.
    EXPECT_EQ(store->tree(), (std::vector<Folder>{Folder{std::nullopt, {}}}));
    EXPECT_EQ(contents(base / "Tallowin"), "not a folder");
}

TEST_F(DirStoreTest, WriteNeverFollowsALinkedTemporaryFile) {
    make_root();
    put(outside / "victim", "precious");
    // A link sits at the temporary name, pointing outside. The write must neither write through it
    // nor leave it in place.
    fs::create_symlink(outside / "victim", root / ".x.preset.tmp");
    ASSERT_EQ(outcome(store->write(PresetPath::root("x"), "name = x\n")), "ok");
    EXPECT_EQ(contents(outside / "victim"), "precious");
    EXPECT_EQ(contents(root / "x.preset"), "name = x\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / ".x.preset.tmp")));
}

TEST_F(DirStoreTest, RemoveDeletesOnePresetInsideTheFolderOnly) {
    ASSERT_TRUE(store->write(PresetPath{"Bass", "Warm"}, "w"));
    ASSERT_TRUE(store->write(PresetPath::root("Init"), "i"));
    fs::create_directory_symlink(outside, root / "Out");
    fs::create_symlink(outside / "keep.preset", root / "Link.preset");
    struct Case {
        PresetPath path;
        std::string want;
    };
    // Missing presets are reported by their trimmed display name ("Nope/Warm"). Removing a link
    // deletes the link itself, never its target.
    const Case cases[] = {
        {PresetPath{"Bass", "Cold"}, "no preset \"Bass/Cold\""},
        {PresetPath::root("Cold"), "no preset \"Cold\""},
        {PresetPath{"Nope", " Warm "}, "no preset \"Nope/Warm\""},
        {PresetPath{"..", "keep"}, "\"..\" can't be a folder name (no / \\ : or leading dot)"},
        {PresetPath::root("../outside/keep"), "\"../outside/keep\" can't be a preset name (no / \\ : or leading dot)"},
        {PresetPath{"Out", "keep"}, in_root("Out") + " is outside the preset folder " + root.native()},
        {PresetPath{" Bass", "Warm "}, "ok"},
        {PresetPath::root("Link"), "ok"},  // removes the link, not what it points to
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(store->remove(c.path)), c.want) << c.path.display();
    // Removing Bass/Warm leaves the Bass folder, now empty. Out stays a link, and keep.preset
    // outside survives.
    EXPECT_EQ(listing(root), (std::vector<std::string>{"Bass/", "Init.preset", "Out"}));
    EXPECT_EQ(listing(outside), (std::vector<std::string>{"keep.preset"}));
}

TEST_F(DirStoreTest, AddFolderAndItsFailures) {
    make_root();
    put(root / "Notes", "file");
    struct Case {
        std::string name, want;
    };
    // The name is trimmed, so " Pads " creates "Pads". Any entry with the exact name blocks a new
    // folder, even a regular file such as "Notes". "pads" differs only in case, so on this file
    // system it is a separate folder.
    const Case cases[] = {
        {" Pads ", "ok"},
        {"Pads", "a folder called \"Pads\" already exists"},
        {"Notes", "a folder called \"Notes\" already exists"},
        {"pads", "ok"},  // only an exact name counts as existing
        {"", "a folder needs a name"},
        {".cache", "\".cache\" can't be a folder name (no / \\ : or leading dot)"},
        {"a/b", "\"a/b\" can't be a folder name (no / \\ : or leading dot)"},
        {"Uncategorised", "\"Uncategorised\" is the root's name; choose another"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(store->add_folder(c.name)), c.want) << c.name;
    EXPECT_EQ(listing(root), (std::vector<std::string>{"Notes", "Pads/", "pads/"}));
}

TEST_F(DirStoreTest, CreateFolderUsesTheStoresListing) {
    // The new name is chosen from what the store lists. With "new folder" and "New Folder 2"
    // present, it comes out as "New Folder 3".
    ASSERT_TRUE(store->add_folder("new folder"));
    ASSERT_TRUE(store->add_folder("New Folder 2"));
    EXPECT_EQ(store->create_folder().value(), "New Folder 3");
    EXPECT_TRUE(fs::is_directory(root / "New Folder 3"));
}

TEST_F(DirStoreTest, RenameFolderTrimsAllowsCaseChangesAndNeverReplaces) {
    ASSERT_TRUE(store->write(PresetPath{"Drums", "Kick"}, "k"));
    ASSERT_TRUE(store->write(PresetPath{"Pads", "Soft"}, "s"));
    ASSERT_TRUE(store->add_folder("Empty"));
    ASSERT_TRUE(store->add_folder("keys"));
    ASSERT_TRUE(store->add_folder("KEYS"));
    put(root / "Notes", "file");
    fs::create_directory_symlink(outside, root / "Out");
    struct Case {
        std::string old_name, new_name, want;
    };
    // These cases run in order on shared state. "Drums" → " drums " is a trimmed, case-only rename
    // and succeeds. Renaming to the same name succeeds without change. An existing target is never
    // replaced, even an empty folder, and that includes "KEYS", which differs from "keys" only in
    // case. A file or a directory link is "not a folder". Names with "/" or "..", dot names and
    // absolute paths are refused.
    const Case cases[] = {
        {"Drums", " drums ", "ok"},
        {"drums", "drums", "ok"},
        {"drums", "Pads", "a folder called \"Pads\" already exists"},
        {"drums", "Empty", "a folder called \"Empty\" already exists"},  // an empty folder is not replaced either
        {"keys", "KEYS", "a folder called \"KEYS\" already exists"},     // case-only, but another folder
        {"Missing", "X", "no folder \"Missing\""},
        {"Notes", "X", "\"Notes\" is not a folder"},
        {"Out", "X", "\"Out\" is not a folder"},
        {"drums", "", "a folder needs a name"},
        {"drums", "../escape", "\"../escape\" can't be a folder name (no / \\ : or leading dot)"},
        {"..", "X", "\"..\" can't be a folder name (no / \\ : or leading dot)"},
        {".", "X", "\".\" can't be a folder name (no / \\ : or leading dot)"},
        {"", "X", "a folder needs a name"},
        {"a/..", "X", "\"a/..\" can't be a folder name (no / \\ : or leading dot)"},
        {root.native(), "X", "\"" + root.native() + "\" can't be a folder name (no / \\ : or leading dot)"},
        {"Pads", "Soft pads", "ok"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(store->rename_folder(c.old_name, c.new_name)), c.want) << c.old_name << " -> " << c.new_name;
    }
    // Only the two successful renames changed the tree: Drums became drums and Pads became "Soft
    // pads", each keeping its preset.
    EXPECT_EQ(listing(root),
              (std::vector<std::string>{"Empty/", "KEYS/", "Notes", "Out", "Soft pads/", "Soft pads/Soft.preset",
                                        "drums/", "drums/Kick.preset", "keys/"}));
    EXPECT_EQ(listing(outside), (std::vector<std::string>{"keep.preset"}));
}

TEST_F(DirStoreTest, RemoveFolderStaysInsideAndNeverTakesTheStoreItself) {
    ASSERT_TRUE(store->write(PresetPath{"Bass", "Warm"}, "w"));
    ASSERT_TRUE(store->write(PresetPath::root("Init"), "i"));
    put(root / "Notes", "file");
    fs::create_directory_symlink(outside, root / "Out");
    struct Case {
        std::string name, want;
    };
    // Whitespace-only names trim to empty. An absolute path or "/" fails name validation, so the
    // store itself can never be the target. " Bass " trims to Bass and removes it together with
    // Warm.preset.
    const Case cases[] = {
        {"Notes", "\"Notes\" is not a folder"},
        {"Missing", "no folder \"Missing\""},
        {"Out", "\"Out\" is not a folder"},
        {"", "a folder needs a name"},
        {"  ", "a folder needs a name"},
        {".", "\".\" can't be a folder name (no / \\ : or leading dot)"},
        {"..", "\"..\" can't be a folder name (no / \\ : or leading dot)"},
        {"Bass/..", "\"Bass/..\" can't be a folder name (no / \\ : or leading dot)"},
        {"/", "\"/\" can't be a folder name (no / \\ : or leading dot)"},
        {outside.native(), "\"" + outside.native() + "\" can't be a folder name (no / \\ : or leading dot)"},
        {"Uncategorised", "\"Uncategorised\" is the root's name; choose another"},
        {" Bass ", "ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(store->remove_folder(c.name)), c.want) << c.name;
    EXPECT_EQ(listing(root), (std::vector<std::string>{"Init.preset", "Notes", "Out"}));
    EXPECT_EQ(listing(outside), (std::vector<std::string>{"keep.preset"}));
}

TEST_F(DirStoreTest, AFolderBelowALinkedParentIsOutside) {
    // The store folder itself reached through a link is fine; a sub-folder is judged by where it really is.
    make_root();
    fs::create_directory(outside / "Real");
    put(outside / "Real" / "x.preset", "name = x\n");
    ::symlink((outside / "Real").c_str(), (root / "Alias").c_str());
    // "Alias" is a link to a directory outside the store. A move through it is refused as outside
    // the store, and rename reports it as not a folder. Either way the preset outside stays put.
    EXPECT_EQ(outcome(store->move_to(PresetPath{"Alias", "x"}, std::nullopt)),
              in_root("Alias") + " is outside the preset folder " + root.native());
    EXPECT_EQ(outcome(store->rename(PresetPath{"Alias", "x"}, "y")), "\"Alias\" is not a folder");
    EXPECT_EQ(listing(outside / "Real"), (std::vector<std::string>{"x.preset"}));
}

TEST_F(DirStoreTest, RenameAndMoveKeepEveryOtherPreset) {
    ASSERT_TRUE(store->write(PresetPath::root("Bass"), "bass"));
    ASSERT_TRUE(store->write(PresetPath::root("Lead"), "lead"));
    ASSERT_TRUE(store->write(PresetPath{"Pads", "Lead"}, "pad lead"));
    ASSERT_TRUE(store->write(PresetPath::root("Pluck"), "pluck"));
    ASSERT_TRUE(store->write(PresetPath::root("PLUCK"), "other pluck"));
    put(root / "Notes", "file");
    struct Case {
        std::string what;
        skeinframe::Result<void> got;
        std::string want;
    };
    // Each `got` is evaluated while the array is built, in order, so every call sees the effects
    // of the ones before. The case-only rename turns Bass into BASS, which the next case then
    // moves to Pads. Renaming or moving a missing preset onto its own place succeeds as a no-op.
    // Pluck → PLUCK is refused because PLUCK.preset is a different file.
    const Case cases[] = {
        {"rename to itself, missing", store->rename(PresetPath::root("Ghost"), " Ghost "), "ok"},
        {"move to the same place, missing", store->move_to(PresetPath{"Pads", "Ghost"}, "Pads"), "ok"},
        {"rename missing", store->rename(PresetPath::root("Ghost"), "New"), "no preset \"Ghost\""},
        {"rename onto existing", store->rename(PresetPath::root("Bass"), "Lead"),
         "a preset called \"Lead\" already exists"},
        {"case-only onto another file", store->rename(PresetPath::root("Pluck"), "PLUCK"),
         "a preset called \"PLUCK\" already exists"},
        {"move onto existing", store->move_to(PresetPath::root("Lead"), "Pads"),
         "a preset called \"Pads/Lead\" already exists"},
        {"move into missing folder", store->move_to(PresetPath::root("Bass"), "Keys"), "no folder \"Keys\""},
        {"move into a file", store->move_to(PresetPath::root("Bass"), "Notes"), "\"Notes\" is not a folder"},
        {"move to root label", store->move_to(PresetPath::root("Bass"), "Uncategorised"),
         "\"Uncategorised\" is the root's name; choose another"},
        {"rename bad", store->rename(PresetPath::root("Bass"), "../x"),
         "\"../x\" can't be a preset name (no / \\ : or leading dot)"},
        {"move out", store->move_to(PresetPath::root("Bass"), ".."),
         "\"..\" can't be a folder name (no / \\ : or leading dot)"},
        {"case-only rename", store->rename(PresetPath::root("Bass"), "BASS"), "ok"},
        {"move to folder", store->move_to(PresetPath::root("BASS"), " Pads "), "ok"},
        {"move to root", store->move_to(PresetPath{"Pads", "Lead"}, std::nullopt),
         "a preset called \"Lead\" already exists"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(c.got), c.want) << c.what;
    // Only the two successful changes happened: Bass became Pads/BASS. Every other preset keeps
    // its name and content.
    EXPECT_EQ(listing(root), (std::vector<std::string>{"Lead.preset", "Notes", "PLUCK.preset", "Pads/",
                                                       "Pads/BASS.preset", "Pads/Lead.preset", "Pluck.preset"}));
    EXPECT_EQ(contents(root / "Pads" / "BASS.preset"), "bass");
    EXPECT_EQ(contents(root / "PLUCK.preset"), "other pluck");
    EXPECT_EQ(contents(root / "Pluck.preset"), "pluck");
    EXPECT_EQ(contents(root / "Lead.preset"), "lead");
}

TEST_F(DirStoreTest, ACaseOnlyRenameOntoItsOwnFileGoesAhead) {
    // Where the file system finds the new name to be the same file (a case-insensitive one;
    // here a hard link stands in for it), the rename is not refused as a clash.
    ASSERT_TRUE(store->write(PresetPath::root("Bass"), "bass"));
    // The hard link makes BASS.preset the same file as Bass.preset, as a case-insensitive file
    // system would. The rename therefore goes ahead and is not refused as a clash.
    fs::create_hard_link(root / "Bass.preset", root / "BASS.preset");
    EXPECT_EQ(outcome(store->rename(PresetPath::root("Bass"), "BASS")), "ok");
    EXPECT_EQ(contents(root / "BASS.preset"), "bass");
    // Not case-only: the same file under another name is still another preset's place.
    fs::create_hard_link(root / "BASS.preset", root / "Low.preset");
    EXPECT_EQ(outcome(store->rename(PresetPath::root("BASS"), "Low")), "a preset called \"Low\" already exists");
}

TEST_F(DirStoreTest, ACaseOnlyRenameOfALinkNeverReplacesTheFileItPointsTo) {
    // "Lead" is a link to "LEAD": the same text, but renaming the link onto the file would
    // leave a link to itself and lose the preset.
    ASSERT_TRUE(store->write(PresetPath::root("LEAD"), "lead"));
    ::symlink("LEAD.preset", (root / "Lead.preset").c_str());
    // Lead.preset is a link to LEAD.preset. Renaming the link onto its own target is refused,
    // which keeps both the file and the link.
    EXPECT_EQ(outcome(store->rename(PresetPath::root("Lead"), "LEAD")), "a preset called \"LEAD\" already exists");
    EXPECT_EQ(contents(root / "LEAD.preset"), "lead");
    EXPECT_TRUE(fs::is_symlink(root / "Lead.preset"));
}

}  // namespace

// Swaps a sub-folder of the store with a link to a folder outside it, over and over, on a
// thread of its own, while the test runs operations that address that sub-folder.
class FolderSwapper {
public:
    // The thread starts at construction. It swaps the two names atomically with renameat2's
    // RENAME_EXCHANGE, so each name always refers to either the real folder or the link, and never
    // to nothing.
    FolderSwapper(const fs::path& folder, const fs::path& link) : folder_(folder), link_(link) {
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                if (::renameat2(AT_FDCWD, folder_.c_str(), AT_FDCWD, link_.c_str(), RENAME_EXCHANGE) != 0) {
                    // When an exchange fails, for instance on a file system without
                    // RENAME_EXCHANGE, the thread records it and stops.
                    failed_.store(true);
                    return;
                }
                // Only the swapping thread writes `swaps_`. stop reads it after join.
                ++swaps_;
            }
        });
    }
    // The destructor stops and joins the thread so it is not left running; destroying a joinable
    // std::thread would terminate the process.
    ~FolderSwapper() { stop(); }
    // Stops swapping and leaves the real folder under its own name; false when swapping failed.
    bool stop() {
        if (thread_.joinable()) {
            stop_.store(true);
            thread_.join();
            // An odd count means the names are still exchanged, so one more exchange puts the real
            // folder back under its own name.
            if (swaps_ % 2 != 0) (void)::renameat2(AT_FDCWD, folder_.c_str(), AT_FDCWD, link_.c_str(), RENAME_EXCHANGE);
        }
        return !failed_.load();
    }

private:
    fs::path folder_, link_;
    // Both threads touch these flags, so they are atomic.
    std::atomic<bool> stop_{false}, failed_{false};
    std::uint64_t swaps_ = 0;
    std::thread thread_;
};

TEST_F(DirStoreTest, ALinkSwappedInAfterTheCheckNeverLetsAChangeOutside) {
    // Whatever the timing, writes, removals and moves that address the swapped folder land
    // inside the store or fail; nothing outside is written, renamed or removed.
    ASSERT_TRUE(store->add_folder("Drums"));
    ASSERT_TRUE(store->write(PresetPath::root("Home"), "home"));
    for (const char* name : {"x.preset", "Kick.preset", "Home.preset"}) put(outside / name, "outside");
    fs::create_directory_symlink(outside, root / "Swap");
    FolderSwapper swapper(root / "Drums", root / "Swap");
    // Each round writes, removes, moves in and out, and renames through "Drums" while it may be
    // swapped. The results are ignored because any call may fail. Only the state of `outside` is
    // checked.
    for (int i = 0; i < 1500; ++i) {
        (void)store->write(PresetPath{"Drums", "x"}, "inside");
        (void)store->remove(PresetPath{"Drums", "x"});
        (void)store->move_to(PresetPath::root("Home"), "Drums");
        (void)store->move_to(PresetPath{"Drums", "Home"}, std::nullopt);
        (void)store->rename(PresetPath{"Drums", "Kick"}, "Snare");
    }
    // stop also restores Drums, so the fixture's teardown sees the real folder.
    ASSERT_TRUE(swapper.stop()) << "the file system can't exchange two names";
    // The decoys outside keep their names and contents, so nothing reached them through the
    // swapped link.
    EXPECT_EQ(listing(outside), (std::vector<std::string>{"Home.preset", "Kick.preset", "keep.preset", "x.preset"}));
    for (const char* name : {"x.preset", "Kick.preset", "Home.preset"}) EXPECT_EQ(contents(outside / name), "outside");
}
