// Tallowin's state as its shell saves and loads it, made in this process so that the test can
// reach the editor state behind the instance.

#include <gtest/gtest.h>

#include <string>

#include "platform_clap/entry_glue.hpp"
#include "platform_clap/instance.hpp"
#include "platform_clap_testing/loaded_plugin.hpp"
#include "platform_clap_testing/test_host.hpp"
#include "skeinframe/place.hpp"
#include "skeinframe/preset_file.hpp"
#include "skeinframe_clap/clap.hpp"
#include "skeinframe_clap/state.hpp"
#include "tallowin/plugin.hpp"

namespace {

using skeinframe::clap::testing::LoadedPlugin;
using skeinframe::clap::testing::TestHost;
using Shell = skeinframe::Clap<tallowin::TallowinPlugin>;

constexpr skeinframe::clap::clap_plugin_entry ENTRY =
    skeinframe::clap::entry_of<skeinframe::ClapEntry<tallowin::TallowinPlugin>>();

skeinframe::RefMut<skeinframe::EditorState> editor_of(const LoadedPlugin& plugin) {
    return skeinframe::clap::Instance<Shell>::from(plugin.raw)->main_thread()->editor().borrow_mut();
}

TEST(TallowinState, TheLargestStateItsEditorKeepsSavesWithinTheLoadLimitsAndLoadsBack) {
    TestHost host;
    LoadedPlugin first(host, ENTRY, "", tallowin::TallowinPlugin::ID.data());
    {
        auto editor = editor_of(first);
        // A preset file as large as one may be: a long name, and a comment filling the rest.
        const std::string head =
            "product = Tallowin\nversion = 0.3.1\nname = " + std::string(100000, 'n') + "\ncomment = ";
        const std::string text = head + std::string(skeinframe::MAX_PRESET_FILE - head.size() - 1, 'c') + "\n";
        ASSERT_EQ(text.size(), skeinframe::MAX_PRESET_FILE);
        ASSERT_TRUE(editor->import_preset_text(text));
        // A folder name is not bounded by the name rules; the longest a state can carry.
        editor->set_preset_place(skeinframe::Place::user(std::string(70000, 'f')));
        editor->session().modified = true;
    }
    const auto saved = first.save();
    ASSERT_TRUE(saved);
    EXPECT_LE(saved->size(), skeinframe::state::MAX_BLOB);

    LoadedPlugin second(host, ENTRY, "", tallowin::TallowinPlugin::ID.data());
    ASSERT_TRUE(second.load(*saved));
    EXPECT_EQ(second.save(), saved);
    const auto editor = editor_of(second);
    const auto& session = editor->session();
    const std::size_t cut = skeinframe::state::MAX_TEXT;
    EXPECT_EQ(session.name, std::string(cut, 'n'));
    EXPECT_EQ(session.comment, std::string(cut, 'c'));
    EXPECT_EQ(session.place, skeinframe::Place::user(std::string(cut - 5, 'f'))) << "behind \"user:\"";
    EXPECT_TRUE(session.modified);
    EXPECT_TRUE(host.log().empty());
}

}  // namespace
