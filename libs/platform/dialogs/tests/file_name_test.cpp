/*
 * Checks safe_file_name against a table. Each slash or NUL becomes '_' and each leading dot
 * becomes '_'. A leading '-', inner dots and the empty string pass unchanged. The NUL case gives
 * its length explicitly, so the view is not cut at the NUL.
 */
#include "platform_dialogs/file_name.hpp"

#include <gtest/gtest.h>

namespace {

using skeinframe::dialogs::safe_file_name;

TEST(SafeFileName, ReplacesSlashesNulsAndLeadingDotsOnly) {
    struct Case {
        std::string_view in, want;
    };
    const Case cases[] = {
        {"Fat Bass.preset", "Fat Bass.preset"}, {"../../etc/passwd", "___.._etc_passwd"},
        {".hidden.preset", "_hidden.preset"},   {"...", "___"},
        {"a/b.preset", "a_b.preset"},           {"/abs", "_abs"},
        {std::string_view("a\0b", 3), "a_b"},   {"-rf.preset", "-rf.preset"},
        {"Mid.dle..preset", "Mid.dle..preset"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(safe_file_name(c.in), c.want) << c.in;
}

}  // namespace
