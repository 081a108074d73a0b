#include "platform_dialogs/file_name.hpp"
#include "platform_dialogs/file_uri.hpp"

#include <gtest/gtest.h>

namespace {

using skeinframe::dialogs::path_from_file_uri;
using skeinframe::dialogs::safe_file_name;

TEST(SafeFileName, ReplacesSlashesNulsAndLeadingDotsOnly) {
    struct Case {
        std::string_view in, want;
    };
    const Case cases[] = {
        {"Fat Bass.preset", "Fat Bass.preset"},
        {"../../etc/passwd", "___.._etc_passwd"},
        {".hidden.preset", "_hidden.preset"},
        {"...", "___"},
        {"a/b.preset", "a_b.preset"},
        {"/abs", "_abs"},
        {std::string_view("a\0b", 3), "a_b"},
        {"-rf.preset", "-rf.preset"},
        {"Mid.dle..preset", "Mid.dle..preset"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(safe_file_name(c.in), c.want) << c.in;
}

TEST(FileUri, GivesLocalAbsolutePathsWithEscapesDecoded) {
    struct Case {
        std::string_view uri;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {"file:///home/u/Fat%20Bass.preset", "/home/u/Fat Bass.preset"},
        {"file://localhost/tmp/x", "/tmp/x"},
        {"FILE:///tmp/x", "/tmp/x"},
        {"file:///tmp/%C3%A9%ff", "/tmp/\xC3\xA9\xFF"},
        {"file:///", "/"},
        {"file://otherhost/tmp/x", std::nullopt},
        {"https://example.com/x.preset", std::nullopt},
        {"file:tmp/x", std::nullopt},
        {"file://", std::nullopt},
        {"file:///tmp/%2", std::nullopt},
        {"file:///tmp/%zz", std::nullopt},
        {"file:///tmp/a%00b", std::nullopt},
        {"file:///tmp/x#frag", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = path_from_file_uri(c.uri);
        EXPECT_EQ(got ? std::optional<std::string>(got->native()) : std::nullopt, c.want) << c.uri;
    }
}

}  // namespace
