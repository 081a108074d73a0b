/*
 * Checks the preset naming rules that sit between what a user types and the store's file names.
 * Names and folder names are trimmed of Unicode white space, then refused if a file name could not
 * hold them, and each refusal quotes the trimmed text. Paths, display text, name sorting and
 * import-file detection build on the same rules. unicode_lower is tested last because the sorting
 * and extension checks compare lower-cased text. Every table-driven case prints its input on
 * failure, so a broken row can be found without counting rows.
 */
#include "skeinframe/preset_names.hpp"
#include "skeinframe/unicode_case.hpp"

#include <gtest/gtest.h>

namespace {

using skeinframe::PresetPath;
using namespace std::literals;

// Folds a Result into one comparable string: "ok: " plus the value on success, the bare error
// message on failure, so each row's want column can hold either outcome.
std::string outcome(const skeinframe::Result<std::string>& r) { return r ? "ok: " + *r : r.error().message; }

TEST(PresetNames, ValidNameTrimsAndRefusesWhatNoFileNameMayHold) {
    struct Case {
        std::string_view in, want;
    };
    // Trimming removes white space only at the ends, so a no-break space inside survives while
    // tab, DEL, NUL and NEL inside are refused. A leading dot is judged after trimming ("  ."
    // becomes "."), but trailing dots pass. The NUL row uses sv literals so the embedded zero byte
    // is not cut off by a const char* conversion. The last row shows that an ill-formed byte is
    // not echoed byte for byte in the message.
    const Case cases[] = {
        {"  Lead  ", "ok: Lead"},
        {"\xe2\x80\x83Pad\xc2\xa0", "ok: Pad"},  // Unicode white space
        {"Warm pad #2 = [x]", "ok: Warm pad #2 = [x]"},
        {"a.b.", "ok: a.b."},
        {"caf\xc3\xa9", "ok: caf\xc3\xa9"},
        {"", "a preset needs a name"},
        {" \t\n ", "a preset needs a name"},
        {".hidden", "\".hidden\" can't be a preset name (no / \\ : or leading dot)"},
        {"  .", "\".\" can't be a preset name (no / \\ : or leading dot)"},
        {"..", "\"..\" can't be a preset name (no / \\ : or leading dot)"},
        {" a/b ", "\"a/b\" can't be a preset name (no / \\ : or leading dot)"},
        {"a\\b", "\"a\\b\" can't be a preset name (no / \\ : or leading dot)"},
        {"a:b", "\"a:b\" can't be a preset name (no / \\ : or leading dot)"},
        {"a\tb", "\"a\tb\" can't be a preset name (no / \\ : or leading dot)"},
        {"a\0b"sv, "\"a\0b\" can't be a preset name (no / \\ : or leading dot)"sv},
        {"a\x7f", "\"a\x7f\" can't be a preset name (no / \\ : or leading dot)"},
        {"a\xc2\x85z", "\"a\xc2\x85z\" can't be a preset name (no / \\ : or leading dot)"},  // NEL inside
        {"a\xc2\x9f", "\"a\xc2\x9f\" can't be a preset name (no / \\ : or leading dot)"},
        {"a\xc2\xa0z", "ok: a\xc2\xa0z"},  // no-break space inside is fine
        {"bad\xff", "\"bad\xef\xbf\xbd\" can't be a preset name (no / \\ : or leading dot)"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(skeinframe::valid_name(c.in)), c.want) << c.in;
}

TEST(PresetNames, ValidFolderNameUsesFolderWordingAndKeepsTheRootsName) {
    struct Case {
        std::string_view in, want;
    };
    // Folder names follow the name rules with folder wording, and also refuse the root's name in
    // any case once trimmed; "Uncategorised Drums" shows that only an exact match is refused.
    const Case cases[] = {
        {" Drums ", "ok: Drums"},
        {"Uncategorised Drums", "ok: Uncategorised Drums"},
        {"", "a folder needs a name"},
        {"my/presets", "\"my/presets\" can't be a folder name (no / \\ : or leading dot)"},
        {".cache", "\".cache\" can't be a folder name (no / \\ : or leading dot)"},
        {"..", "\"..\" can't be a folder name (no / \\ : or leading dot)"},
        {"a/..", "\"a/..\" can't be a folder name (no / \\ : or leading dot)"},
        {"/etc", "\"/etc\" can't be a folder name (no / \\ : or leading dot)"},
        {"uncategorised", "\"uncategorised\" is the root's name; choose another"},
        {" UNCATEGORISED ", "\"UNCATEGORISED\" is the root's name; choose another"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(skeinframe::valid_folder_name(c.in)), c.want) << c.in;
}

TEST(PresetNames, ValidPathChecksTheFolderFirst) {
    // Both parts are bad here, and the folder message is the one reported, so the folder is
    // checked before the name.
    const auto both_bad = skeinframe::valid_path(PresetPath{".x", ""});
    ASSERT_FALSE(both_bad);
    EXPECT_EQ(both_bad.error().message, "\".x\" can't be a folder name (no / \\ : or leading dot)");
    // A good folder with a blank name fails on the name.
    const auto name_bad = skeinframe::valid_path(PresetPath{" Bass ", " "});
    ASSERT_FALSE(name_bad);
    EXPECT_EQ(name_bad.error().message, "a preset needs a name");
    // On success the returned path holds both parts trimmed, not the input as given.
    EXPECT_EQ(skeinframe::valid_path(PresetPath{" Bass ", " Warm "}).value(), (PresetPath{"Bass", "Warm"}));
    EXPECT_EQ(skeinframe::valid_path(PresetPath::root(" Warm")).value(), PresetPath::root("Warm"));
}

TEST(PresetNames, DisplayTextShowsTheFolderOnlyWhenThereIsOne) {
    EXPECT_EQ(PresetPath::root("Lead").display(), "Lead");
    EXPECT_EQ((PresetPath{"Bass", "Warm"}).display(), "Bass/Warm");
    // An empty-string folder still gets a slash, so display tests whether a folder is present, not
    // whether it is empty.
    EXPECT_EQ((PresetPath{"", "x"}).display(), "/x");
}

TEST(PresetNames, SortNamesByUnicodeLowerCaseThenBytes) {
    using V = std::vector<std::string>;
    struct Case {
        V in, want;
    };
    // When lower-case forms tie, bytes decide, so "A" (0x41) comes before "a" (0x61). No numeric
    // ordering is applied: "Bass 10" precedes "Bass 2" because '1' < '2', and "bass 1" leads as a
    // prefix of "bass 10". "zz" comes first because the accented words start with a byte above any
    // ASCII byte.
    const Case cases[] = {
        {{"b", "A", "a", "B"}, {"A", "a", "B", "b"}},
        {{"Zebra", "apple", "Mango"}, {"apple", "Mango", "Zebra"}},
        {{"\xc3\x89t\xc3\xa9", "\xc3\xa9t\xc3\xa9", "zz"}, {"zz", "\xc3\x89t\xc3\xa9", "\xc3\xa9t\xc3\xa9"}},
        {{"Bass 10", "Bass 2", "bass 1"}, {"bass 1", "Bass 10", "Bass 2"}},
        {{}, {}},
    };
    // Each case is copied by value so sort_names can reorder it in place without touching the
    // table.
    for (auto c : cases) {
        skeinframe::sort_names(c.in);
        EXPECT_EQ(c.in, c.want);
    }
}

TEST(PresetNames, ImportFilesEndInPresetOrPresetBank) {
    struct Case {
        std::string_view name;
        bool want;
    };
    // Only the final extension counts, compared after lower-casing: ".preset" alone qualifies,
    // while ".preset.txt" and ".presets" do not.
    const Case cases[] = {
        {"Bank.PresetBank", true},         {"x.PRESET", true}, {".preset", true},    {"a.presetbank", true},
        {"x.preset.txt", false},           {"preset", false},  {"x.presets", false}, {"", false},
        {"x.PRESETBAN\xe2\x84\xaa", true},  // the Kelvin sign lower-cases to k
    };
    for (const auto& c : cases) EXPECT_EQ(skeinframe::is_import_file(c.name), c.want) << c.name;
}

TEST(PresetNames, ImportAndExportFailureTexts) {
    EXPECT_EQ(skeinframe::import_failed("no `name = ...` line"), "Couldn't import: no `name = ...` line");
    EXPECT_EQ(skeinframe::export_failed("disk full"), "Couldn't export: disk full");
}

TEST(UnicodeLower, IsTheFullLowerCase) {
    struct Case {
        std::string_view in, want;
    };
    // Full lower-casing can lengthen text (one code point becomes two) and depend on position
    // (final sigma), while ASCII around ill-formed bytes is still lowered.
    const Case cases[] = {
        {"New Folder", "new folder"},
        {"\xc3\x89T\xc3\x89", "\xc3\xa9t\xc3\xa9"},                // ÉTÉ
        {"\xce\xa3\xce\x91\xce\xa3", "\xcf\x83\xce\xb1\xcf\x82"},  // ΣΑΣ -> σας (final sigma)
        {"\xc4\xb0", "i\xcc\x87"},                                 // İ -> i + combining dot
        {"A\xffZ", "a\xffz"},                                      // ill-formed bytes stay
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(skeinframe::unicode_lower(c.in), c.want) << c.in;
}

}  // namespace
