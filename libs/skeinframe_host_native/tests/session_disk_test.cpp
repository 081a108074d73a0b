// The editor's preset session over the real on-disk store in a temporary XDG_DATA_HOME: what a
// library export takes from the preset folder.

#include <gtest/gtest.h>

#include "../../skeinframe/tests/editor_fixture.hpp"
#include "data_home.hpp"

namespace {

namespace fs = std::filesystem;
using namespace skeinframe;
using data_home::put;

class SessionOnDisk : public data_home::DirStoreTest {
protected:
    void SetUp() override {
        DirStoreTest::SetUp();
        make_root();
    }
    // An editor over the store on disk.
    void open() { editor.state.set_presets(std::make_unique<DirStore>(*store), {}); }

    fixture::Editor editor;
};

TEST_F(SessionOnDisk, ALibraryExportHoldsThePresetsAndNotAFileALinkLeadsTo) {
    put(root / "Lead.preset", "name = Lead\np11 = 4\n");
    // As an unpacked preset pack can hold: a preset's name on a link to a system file.
    put(outside / "shadow", "root:$y$j9T$secret-marker:19800:0:99999:7:::\n");
    fs::create_symlink(outside / "shadow", root / "shadow.preset");
    open();
    ASSERT_EQ(store->tree(), (std::vector<Folder>{{std::nullopt, {"Lead", "shadow"}}})) << "the store lists the link";

    const auto exported = editor.state.export_library_text();
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->text, "# skeinframe preset library\nlibrary = 1\n\n[Lead]\nname = Lead\np11 = 4\n");
    EXPECT_EQ(exported->text.find("secret-marker"), std::string::npos);
    EXPECT_EQ(exported->presets, 1u);
    EXPECT_EQ(exported->left_out, 1u);
}

}  // namespace
