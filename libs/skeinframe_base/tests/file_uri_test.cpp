/*
 * Checks path_from_file_uri against a table of accepted and refused URIs, then checks how a given
 * local host name widens the hosts it accepts.
 */
#include "skeinframe_base/file_uri.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using skeinframe::path_from_file_uri;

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
        // No local host name is passed, so only an empty host or localhost is accepted.
        const auto got = path_from_file_uri(c.uri);
        // Comparing native strings as optional<string> reports both a wrongly refused URI and a
        // wrong path in one readable message.
        EXPECT_EQ(got ? std::optional<std::string>(got->native()) : std::nullopt, c.want) << c.uri;
    }
}

TEST(FileUri, TheLocalHostNameCountsWhenGiven) {
    // The given name matches without case, and localhost still passes alongside it.
    EXPECT_EQ(path_from_file_uri("file://Studio/tmp/x", "studio"), std::filesystem::path("/tmp/x"));
    EXPECT_EQ(path_from_file_uri("file://LOCALHOST/tmp/x", "studio"), std::filesystem::path("/tmp/x"));
    EXPECT_EQ(path_from_file_uri("file://elsewhere/tmp/x", "studio"), std::nullopt);
    // Without the name, "studio" is just another host and is refused.
    EXPECT_EQ(path_from_file_uri("file://studio/tmp/x"), std::nullopt);
}

}  // namespace
