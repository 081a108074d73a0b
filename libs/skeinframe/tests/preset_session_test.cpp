/*
 * Drives EditorState's preset session through loading, stepping between factory and user presets,
 * saving, importing and exporting text, files and drops, randomising, and persisting the current
 * preset as UI-state pairs. Each test builds a fixture::Editor, acts through the state's public
 * calls, and checks the engine events taken from the editor, the model's values and undo history,
 * and the session fields. Stores are MemoryStore instances or small fakes defined here, so no real
 * preset folder is needed except for the drop tests, which write files to disk. A Level value of 2
 * serves throughout as the sign that nothing was loaded.
 */
#include "skeinframe/editor_state.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "skeinframe/memory_store.hpp"
#include "skeinframe/preset_io.hpp"
#include "skeinframe_testing/editor_fixture.hpp"

namespace {

using namespace skeinframe;
using fixture::Editor;
using fixture::LEVEL;
using fixture::MODE;
using fixture::NO_PAGES_LAYOUT;
using fixture::SHAPE;
using fixture::TONE;

// A preset value that is not a number, used to check that such entries are skipped.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// The product and version the editor reports; import checks compare incoming versions against
// 0.3.1.
constexpr AppVersion APP{"Tallowin", "0.3.1"};

std::string outcome(const Result<void>& r) { return r ? "ok" : r.error().message; }

// A store of the given (folder, name, text) presets.
std::unique_ptr<PresetStore> store_of(
    std::vector<std::tuple<std::optional<std::string>, std::string, std::string>> presets) {
    // Folder nullopt means the root. A failed write marks the test failed but still returns the
    // store.
    auto store = std::make_unique<MemoryStore>();
    for (auto& [folder, name, text] : presets) EXPECT_TRUE(store->write(PresetPath{folder, name}, text));
    return store;
}

// A store that lists a preset it can no longer read (deleted behind the editor's back).
class GhostStore final : public PresetStore {
public:
    // Lists one root preset, "Ghost", that read can never return; every change fails, which drives
    // the "has gone" path.
    std::vector<Folder> tree() const override { return {Folder{std::nullopt, {"Ghost"}}}; }
    std::optional<std::string> read(const PresetPath&) const override { return std::nullopt; }
    Result<void> write(const PresetPath&, std::string_view) override { return fail("read-only"); }
    Result<void> remove(const PresetPath&) override { return fail("read-only"); }
    Result<void> add_folder(std::string_view) override { return fail("read-only"); }
    Result<void> rename_folder(std::string_view, std::string_view) override { return fail("read-only"); }
    Result<void> remove_folder(std::string_view) override { return fail("read-only"); }
};

// The three events the editor sends for one changed parameter.
std::vector<EngineEvent> gesture(ParamIndex p, float v) {
    return {EngineEvent::gesture_begin(p), EngineEvent::make_value(p, v), EngineEvent::gesture_end(p)};
}

// ---- loading ----

TEST(PresetLoad, SendsTheLoadEventThenOneGesturePerChangedParameterAsOneUndoStep) {
    Editor e;
    e.drag(ControlId{1}, 0.9f);  // Tone 0.9
    e.state.edit([](Edit& edit) { edit.set(MODE, 1.0f); });
    // An edit left pending, not yet flushed:
    e.state.controller().handle_control(e.state.model(), ControlId{0}, control::DragMove{{}, Vec2{0, 3.0f}, {}});
    // Clears the events from the setup so the expected list covers only the pending flush and the
    // load.
    e.take_events();
    // Set before loading to show that load_preset leaves the place to its caller.
    e.state.session().place = Place::user("Kept");
    const std::size_t steps_before = e.state.model().history().done().size();

    Preset p;
    p.name = "Bright";
    p.comment = "shiny";
    // Level 5 (the first that is a number), Shape absent, 99 unknown
    p.values = {{ParamId{11}, NaN}, {ParamId{11}, 5.0f}, {ParamId{13}, NaN}, {ParamId{99}, 1.0f}};
    e.state.load_preset(p);

    // The pending drag is flushed as Level 3 before the load event. After it come Level 5, Mode
    // back to its default 0 (absent from the preset) and Tone back to 0.5, undoing the earlier
    // drag to 0.9.
    std::vector<EngineEvent> want = gesture(LEVEL, 3.0f);  // the pending edit first
    want.push_back(EngineEvent::preset_load());
    for (auto v : {gesture(LEVEL, 5.0f), gesture(MODE, 0.0f), gesture(TONE, 0.5f)})
        want.insert(want.end(), v.begin(), v.end());
    EXPECT_EQ(e.take_events(), want) << "Shape stays at its default, so it gets nothing";
    EXPECT_EQ(e.state.model().values()[index_of(SHAPE)], 1.0f);

    const auto& done = e.state.model().history().done();
    // The three changed parameters form a single undo step, separate from the earlier edits.
    ASSERT_EQ(done.size(), steps_before + 1) << "the load is one step";
    EXPECT_EQ(done.back().size(), 3u);
    EXPECT_EQ(e.state.session().name, "Bright");
    EXPECT_EQ(e.state.session().comment, "shiny");
    EXPECT_EQ(e.state.session().place, Place::user("Kept")) << "the place is the caller's";
    EXPECT_FALSE(e.state.session().modified);
    EXPECT_FALSE(e.state.session().loading);
    EXPECT_TRUE(e.state.params_changed());

    EXPECT_TRUE(e.state.undo());
    EXPECT_EQ(e.state.model().value(TONE), 0.9f) << "one undo takes the whole load back";
    EXPECT_EQ(e.state.model().value(LEVEL), 3.0f);
}

// With every parameter already at its default there is nothing to gesture, so only the load event
// is sent and history stays empty, while the name, place and extra are still cleared.
TEST(PresetLoad, InitAtTheDefaultsSendsOnlyTheLoadEventAndMakesNoStep) {
    Editor e(NO_PAGES_LAYOUT);
    e.state.session().name = "Old";
    e.state.session().place = Place::user(std::nullopt);
    e.state.session().random_extra = "Pads";
    e.state.init_preset();
    EXPECT_EQ(e.take_events(), (std::vector<EngineEvent>{EngineEvent::preset_load()}));
    EXPECT_TRUE(e.state.model().history().done().empty());
    EXPECT_EQ(e.state.session().name, std::nullopt);
    EXPECT_EQ(e.state.session().place, std::nullopt);
    EXPECT_EQ(e.state.session().random_extra, std::nullopt);
    EXPECT_TRUE(e.state.ui_state().empty());
}

// ---- stepping ----

TEST(PresetStep, WalksFactoryThenRootThenFoldersAndWraps) {
    // The text's name differs from the listed name "Fac", which shows that stepping reports the
    // name a preset is listed under; "Not B" below shows the same for user presets.
    static constexpr FactoryPreset FACTORY[] = {{"Basics", "Fac", "name = Factory Name\np11 = 1\n"}};
    Editor e;
    e.state.set_presets(store_of({{std::nullopt, "A", "name = A\np11 = 3\n"},
                                  {std::nullopt, "B", "name = Not B\np11 = 4\n"},
                                  {"Drums", "Kick", "name = Kick\np11 = 5\n"}}),
                        FACTORY);
    struct Step {
        bool forward;
        std::string name;
        Place place;
        float level;
    };
    // Forward from no current preset starts at the factory list, then root user presets, then
    // folders, then wraps to the factory. Backward from the factory wraps to the last user preset.
    const Step walk[] = {
        {true, "Fac", Place::factory("Basics"), 1.0f}, {true, "A", Place::user(std::nullopt), 3.0f},
        {true, "B", Place::user(std::nullopt), 4.0f},  {true, "Kick", Place::user("Drums"), 5.0f},
        {true, "Fac", Place::factory("Basics"), 1.0f}, {false, "Kick", Place::user("Drums"), 5.0f},
        {false, "B", Place::user(std::nullopt), 4.0f},
    };
    for (std::size_t i = 0; i < std::size(walk); ++i) {
        EXPECT_EQ(outcome(e.state.step_preset(walk[i].forward)), "ok") << "step " << i;
        EXPECT_EQ(e.state.session().name, walk[i].name) << "step " << i << ": the name it is listed under";
        EXPECT_EQ(e.state.session().place, walk[i].place) << "step " << i;
        EXPECT_EQ(e.state.model().value(LEVEL), walk[i].level) << "step " << i;
    }

    Editor back;
    // With an empty factory list, stepping back from nothing lands on the last user preset.
    back.state.set_presets(store_of({{std::nullopt, "A", "name = A\n"}, {"Drums", "Kick", "name = Kick\n"}}), {});
    ASSERT_TRUE(back.state.step_preset(false));
    EXPECT_EQ(back.state.session().name, "Kick") << "back with no current preset goes to the last";
}

TEST(PresetStep, FailuresLeaveTheCurrentPresetAsItWas) {
    struct Case {
        std::function<void(EditorState&)> setup;
        std::string message;
    };
    // No store, an empty store, a listed preset that can't be read, and text without a name line.
    // Each message quotes the listed name.
    const Case cases[] = {
        {[](EditorState&) {}, "No presets yet"},
        {[](EditorState& s) { s.set_presets(std::make_unique<MemoryStore>(), {}); }, "No presets yet"},
        {[](EditorState& s) { s.set_presets(std::make_unique<GhostStore>(), {}); }, "\u201CGhost\u201D has gone"},
        {[](EditorState& s) {
             s.set_presets(store_of({{std::nullopt, "Bad", "p11 = 1\n"}}), {});
         },
         "\u201CBad\u201D: no `name = ...` line"},
    };
    for (const Case& c : cases) {
        Editor e;
        c.setup(e.state);
        e.state.session().name = "Mine";
        e.state.session().place = Place::user("Here");
        e.take_events();
        EXPECT_EQ(outcome(e.state.step_preset(true)), c.message);
        EXPECT_EQ(e.state.session().name, "Mine") << c.message;
        EXPECT_EQ(e.state.session().place, Place::user("Here")) << c.message;
        // A failed step sends no engine events and keeps the session's name and place.
        EXPECT_TRUE(e.take_events().empty()) << c.message;
    }
}

// ---- saving ----

TEST(PresetSave, WritesTheCurrentValuesAndMakesThemCurrent) {
    Editor e;
    e.state.set_app_version(APP);
    // An editor with no store refuses before the name is checked.
    EXPECT_EQ(outcome(Editor().state.write_user_preset("X", std::nullopt)), "no presets");

    e.state.set_presets(std::make_unique<MemoryStore>(), {});
    e.state.session().comment = "note";
    // Dragging Level to 6 marks the session modified, so the next check can show that a refused
    // save leaves that mark.
    e.drag(ControlId{0}, 6.0f);
    EXPECT_EQ(outcome(e.state.write_user_preset("a/b", std::nullopt)),
              "\"a/b\" can't be a preset name (no / \\ : or leading dot)");
    EXPECT_TRUE(e.state.session().modified) << "a failed save changes nothing";

    // A successful save makes the written preset current (name, folder place) and clears modified.
    ASSERT_EQ(outcome(e.state.write_user_preset("Warm", "Bass")), "ok");
    EXPECT_EQ(e.state.session().name, "Warm");
    EXPECT_EQ(e.state.session().place, Place::user("Bass"));
    EXPECT_FALSE(e.state.session().modified);
    // The saved text carries the product and version from set_app_version and the session's
    // comment.
    const auto text = (*e.state.session().store->borrow())->read(PresetPath{"Bass", "Warm"});
    ASSERT_TRUE(text);
    const auto saved = Preset::parse(*text);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->product, "Tallowin");
    EXPECT_EQ(saved->version, "0.3.1");
    EXPECT_EQ(saved->comment, "note");
    EXPECT_EQ(saved->values_for(fixture::PARAMS)[index_of(LEVEL)], 6.0f);

    e.drag(ControlId{0}, 7.0f);
    // The optional result is present because the current preset is now a named user preset; the
    // inner result is the write's outcome.
    const auto in_place = e.state.save_preset_in_place();
    ASSERT_TRUE(in_place);
    EXPECT_EQ(outcome(*in_place), "ok");
    EXPECT_EQ(Preset::parse(*(*e.state.session().store->borrow())->read(PresetPath{"Bass", "Warm"}))
                  ->values_for(fixture::PARAMS)[index_of(LEVEL)],
              7.0f);
}

TEST(PresetSave, InPlaceAnswersNoneWithoutANamedUserPreset) {
    // Each action replaces or drops the current user place, so saving in place has no target even
    // though "Saved" was written first.
    const std::function<void(EditorState&)> before[] = {
        [](EditorState& s) { s.init_preset(); },
        [](EditorState& s) { ASSERT_TRUE(s.import_preset_text("version = 0.3.1\nname = Imported\n")); },
        [](EditorState& s) { s.randomise_preset_seeded(Seed{12345}); },
        [](EditorState& s) { s.set_preset_place(Place::factory("Basics")); },
    };
    for (std::size_t i = 0; i < std::size(before); ++i) {
        Editor e;
        e.state.set_presets(std::make_unique<MemoryStore>(), {});
        ASSERT_TRUE(e.state.write_user_preset("Saved", std::nullopt));
        before[i](e.state);
        EXPECT_FALSE(e.state.save_preset_in_place()) << "case " << i;
    }
}

// ---- importing and exporting ----

TEST(PresetImport, ChecksTheProductAndVersionBeforeLoading) {
    struct Case {
        std::string text;
        std::string notice;
        bool loaded;
    };
    // 0.3.0 and 0.3.9 both load into 0.3.1, so only the first two version parts must match. The
    // product is compared case-insensitively. A text with no version is reported as made by
    // Tallowin 0.1.0, so it is refused.
    const Case cases[] = {
        {"version = 0.3.0\nname = Lead\np11 = 8\n", "Imported \u201CLead\u201D", true},
        {"product = tallowin\nversion = 0.3.9\nname = Lead\np11 = 8\n", "Imported \u201CLead\u201D", true},
        {"name = Lead\np11 = 8\n", "Couldn't import: it was made by Tallowin 0.1.0; this is 0.3.1, which reads 0.3.x",
         false},
        {"product = Other\nname = Lead\np11 = 8\n", "Couldn't import: it is a Other preset, not Tallowin", false},
        {"p11 = 8\n", "Couldn't import: no `name = ...` line", false},
    };
    for (const Case& c : cases) {
        Editor e;
        e.state.set_app_version(APP);
        e.state.session().name = "Mine";
        e.state.session().place = Place::user("Here");
        e.state.import_and_flash(c.text);
        EXPECT_EQ(e.state.session().notice, c.notice);
        EXPECT_EQ(e.state.model().value(LEVEL), c.loaded ? 8.0f : 2.0f) << c.text;
        EXPECT_EQ(e.state.session().name, c.loaded ? "Lead" : "Mine") << c.text;
        // A loaded import takes its name from the text and has no place, while a refused one
        // leaves name, place and values untouched.
        EXPECT_EQ(e.state.session().place, c.loaded ? std::nullopt : std::optional(Place::user("Here"))) << c.text;
    }
}

TEST(PresetImport, ALibraryGoesIntoTheStore) {
    // A library starts with the header and "library = 1", then one [folder/name] or [name] section
    // per preset.
    const std::string library =
        "# skeinframe preset library\nlibrary = 1\nversion = 0.3.1\n[Bass/A]\nversion = 0.3.1\nname = A\n[B]\nversion "
        "= 0.3.1\nname = B\n";
    Editor none;
    none.state.import_and_flash(library);
    // Without a store a library has nowhere to go and is refused.
    EXPECT_EQ(none.state.session().notice, "Couldn't import: this editor keeps no user presets");

    Editor e;
    e.state.set_app_version(APP);
    e.state.set_presets(std::make_unique<MemoryStore>(), {});
    e.state.import_and_flash(library);
    EXPECT_EQ(e.state.session().notice, "Imported 2 presets");
    // Both presets land in the store, and tree lists the root folder before "Bass".
    EXPECT_EQ((*e.state.session().store->borrow())->tree(),
              (std::vector<Folder>{{std::nullopt, {"B"}}, {"Bass", {"A"}}}));
    EXPECT_EQ(e.state.model().value(LEVEL), 2.0f) << "a library import loads nothing";

    // The product check applies to a library header as well as to single presets.
    e.state.import_and_flash("# skeinframe preset library\nlibrary = 1\nproduct = Other\n");
    EXPECT_EQ(e.state.session().notice, "Couldn't import: it is a Other preset, not Tallowin");

    // Exporting reports the number of presets it wrote; an editor without a store gives nothing.
    const auto exported = e.state.export_library_text();
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->presets, 2u);
    EXPECT_FALSE(none.state.export_library_text());
}

TEST(PresetExport, TheCurrentPresetTextCarriesItsNameOrInit) {
    Editor e;
    e.state.set_app_version(APP);
    e.drag(ControlId{0}, 9.0f);
    // Unnamed state is exported under "Init", both as the returned name and inside the text.
    auto [name, text] = e.state.current_preset_text();
    EXPECT_EQ(name, "Init");
    auto parsed = Preset::parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, "Init");
    EXPECT_EQ(parsed->values_for(fixture::PARAMS)[index_of(LEVEL)], 9.0f);
    e.state.set_preset_name("Lead");
    EXPECT_EQ(e.state.current_preset_text().first, "Lead");
}

class DropFiles : public ::testing::Test {
protected:
    // Files go under SKEINFRAME_TEST_OUT, or /tmp when it is unset or empty, in an "editor-drop"
    // folder that is created if missing.
    void SetUp() override {
        const char* out = std::getenv("SKEINFRAME_TEST_OUT");
        dir = std::filesystem::path(out && *out ? out : "/tmp") / "editor-drop";
        std::filesystem::create_directories(dir);
    }
    // Writes text as raw bytes, replacing any earlier file of that name, and returns its path.
    std::filesystem::path file(const std::string& name, const std::string& text) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path dir;
};

TEST_F(DropFiles, OnlyPresetFilesAreTaken) {
    Editor e;
    const auto txt = file("notes.txt", "name = Notes\np11 = 4\n");
    const auto preset = file("Lead.PRESET", "name = Lead\np11 = 6\n");
    // The .txt file is skipped by its extension despite valid content, and the upper-case
    // ".PRESET" is matched. Returning true means some file was taken.
    EXPECT_TRUE(e.state.import_drop(DropPayload::files({txt, preset})));
    EXPECT_EQ(e.state.model().value(LEVEL), 6.0f);
    EXPECT_EQ(e.state.session().notice, "Imported \u201CLead\u201D");

    Editor other;
    // When no dropped file is a preset, the drop is declined and the notice stays unset.
    EXPECT_FALSE(other.state.import_drop(DropPayload::files({txt})));
    EXPECT_EQ(other.state.session().notice, std::nullopt);
    EXPECT_EQ(other.state.model().value(LEVEL), 2.0f);
    EXPECT_FALSE(other.state.import_drop(DropPayload::values({1, 2}))) << "no preset service installed";
}

// Takes drops of numbers and records them.
class DropTaker final : public PresetIo {
public:
    // Accepts and records every drop it is handed, so the test can see which drops the editor
    // forwarded.
    void export_text(std::string_view, std::string_view, std::size_t) override {}
    void import_file() override {}
    bool import_dropped(const DropPayload& drop) override {
        dropped.push_back(drop);
        return true;
    }
    std::optional<IoEvent> take_event() override { return std::nullopt; }
    std::vector<DropPayload> dropped;
};

TEST_F(DropFiles, OtherDropsGoToThePresetService) {
    Editor e;
    auto io = Shared<DropTaker>::make();
    e.state.set_preset_io(io);
    // Non-file drops are handed to the installed PresetIo.
    EXPECT_TRUE(e.state.import_drop(DropPayload::values({7})));
    EXPECT_EQ(io.borrow()->dropped, (std::vector<DropPayload>{DropPayload::values({7})}));
    // A file drop with no preset file is declined outright rather than passed on.
    EXPECT_FALSE(e.state.import_drop(DropPayload::files({file("x.txt", "")})));
    EXPECT_EQ(io.borrow()->dropped.size(), 1u) << "files never go to the service";
}

TEST_F(DropFiles, AnUnreadableFileLeavesTheReasonAsTheNotice) {
    Editor e;
    // A preset-named file that cannot be read still counts as taken, and the notice carries the
    // read error's text.
    EXPECT_TRUE(e.state.import_drop(DropPayload::files({dir / "missing.preset"})));
    EXPECT_EQ(e.state.session().notice, "Couldn't import: No such file or directory (os error 2)");
    EXPECT_TRUE(e.state.import_drop(DropPayload::files({file("bytes.preset", "name = \xff\n")})));
    EXPECT_EQ(e.state.session().notice, "Couldn't import: stream did not contain valid UTF-8");
    // A directory with a preset extension is opened as a file and fails with the system's message.
    std::filesystem::create_directories(dir / "folder.preset");
    EXPECT_TRUE(e.state.import_drop(DropPayload::files({dir / "folder.preset"})));
    EXPECT_EQ(e.state.session().notice, "Couldn't import: Is a directory (os error 21)");
}

TEST_F(DropFiles, APipeUnderAPresetsNameIsRefusedWithoutWaitingForAWriter) {
    const auto pipe = dir / "pipe.preset";
    // Removed first so a leftover FIFO from an earlier run doesn't make mkfifo fail.
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Editor e;
    // Opening a FIFO for reading would block until a writer appeared, so the editor must refuse it
    // by type before reading.
    EXPECT_TRUE(e.state.import_drop(DropPayload::files({pipe})));
    EXPECT_EQ(e.state.session().notice, "Couldn't import: it is not a file");
    EXPECT_EQ(e.state.model().value(LEVEL), 2.0f);
    std::filesystem::remove(pipe);
}

// ---- random presets ----

TEST(PresetRandom, TheSameSeedGivesTheSamePreset) {
    Editor a, b;
    // The stale extra must be cleared by randomising, as the later check shows.
    a.state.session().random_extra = "stale";
    a.state.randomise_preset_seeded(Seed{0x1ABCDE});
    b.state.randomise_preset_seeded(Seed{0x1ABCDE});
    EXPECT_EQ(std::vector<float>(a.state.model().values().begin(), a.state.model().values().end()),
              std::vector<float>(b.state.model().values().begin(), b.state.model().values().end()));
    EXPECT_EQ(a.state.session().name, "Random");
    EXPECT_EQ(a.state.session().comment, "Random, seed " + Seed{0x1ABCDE}.text());
    EXPECT_EQ(a.state.session().comment, b.state.session().comment);
    EXPECT_EQ(a.state.session().place, std::nullopt);
    EXPECT_EQ(a.state.session().random_extra, std::nullopt);
    EXPECT_EQ(a.state.model().history().done().size(), 1u) << "one undo step";
}

TEST(PresetRandom, EachDrawAdvancesTheGeneratorState) {
    Editor e;
    // A fresh editor's generator matches Rng::make(0): the first output becomes the new rng_state
    // and the second becomes the seed shown in the comment.
    e.state.randomise_preset();
    const std::uint64_t first = e.state.session().rng_state;
    const auto comment = e.state.session().comment;
    e.state.randomise_preset();
    EXPECT_NE(e.state.session().rng_state, first);
    EXPECT_NE(e.state.session().comment, comment);
    Rng rng = Rng::make(0);
    EXPECT_EQ(first, rng.next_u64()) << "the first output becomes the new state";
    EXPECT_EQ(comment, "Random, seed " + Seed::from_output(rng.next_u64()).text()) << "the second is the seed";
}

TEST(PresetRandom, AProductsRandomiserNamesAndLabelsItsPreset) {
    Editor e;
    // The hook receives the current values and the defaults (four parameters here) and returns
    // values plus a name, an extra and a comment label.
    e.state.session().randomiser = [](Rng&, std::span<const float> current, std::span<const float> defaults) {
        EXPECT_EQ(current.size(), 4u);
        EXPECT_EQ(defaults[index_of(LEVEL)], 2.0f);
        return RandomPreset{{7.0f}, "Grit", "Dirty", "Crunch"};
    };
    // Seed 3 shows as "00003" after the label, and the one value given lands on Level.
    e.state.randomise_preset_seeded(Seed{3});
    EXPECT_EQ(e.state.session().name, "Grit");
    EXPECT_EQ(e.state.session().comment, "Crunch, seed 00003");
    EXPECT_EQ(e.state.session().random_extra, "Dirty");
    EXPECT_EQ(e.state.model().value(LEVEL), 7.0f);
    EXPECT_EQ(e.state.model().value(TONE), 0.5f) << "values it does not give go to their defaults";
}

// ---- the current preset in the UI-state pairs ----

TEST(PresetUiState, ALoadedUserPresetThenAnEditListsNameCommentPlaceAndModified) {
    Editor e(NO_PAGES_LAYOUT);
    // The UI state lists no pairs until a preset is loaded.
    EXPECT_TRUE(e.state.ui_state().empty()) << "nothing loaded";
    e.state.set_presets(store_of({{"Bass", "Warm", "name = Warm\ncomment = round\np11 = 3\n"}}), {});
    ASSERT_TRUE(e.state.step_preset(true));
    EXPECT_EQ(e.state.ui_state(),
              (std::vector<UiStatePair>{
                  {"preset.name", "Warm"}, {"preset.comment", "round"}, {"preset.place", "user:Bass"}}));
    // An edit adds the modified pair after name, comment and place.
    e.drag(ControlId{0}, 4.0f);
    const std::vector<UiStatePair> want = {
        {"preset.name", "Warm"}, {"preset.comment", "round"}, {"preset.place", "user:Bass"}, {"preset.modified", "1"}};
    EXPECT_EQ(e.state.ui_state(), want);

    Editor restored(NO_PAGES_LAYOUT);
    restored.state.set_presets(store_of({{"Bass", "Warm", "name = Warm\np11 = 3\n"}}), {});
    // The pairs round-trip unchanged, and stepping then continues from the restored place and
    // name.
    restored.state.restore_ui_state(want);
    EXPECT_EQ(restored.state.ui_state(), want);
    ASSERT_TRUE(restored.state.step_preset(true));
    EXPECT_EQ(restored.state.session().name, "Warm") << "the restored place and name step on from the preset itself";
}

TEST(PresetUiState, APresetWithoutCommentSavesNone) {
    Editor e(NO_PAGES_LAYOUT);
    e.state.set_presets(store_of({{std::nullopt, "Dry", "name = Dry\n"}}), {});
    ASSERT_TRUE(e.state.step_preset(true));
    // No comment pair is written when the preset has none, and a root place is written as "user:"
    // with an empty folder.
    EXPECT_EQ(e.state.ui_state(), (std::vector<UiStatePair>{{"preset.name", "Dry"}, {"preset.place", "user:"}}));
}

}  // namespace
