/*
 * Checks that local_files turns a URI list into local filesystem paths, keeping only file URIs
 * whose host is empty, localhost in any letter case, or the given host name. A table of named
 * cases is run with the host "studio", and each result is compared in order with the expected path
 * vector. A second test passes an empty host name.
 */
#include "../src/uri_list.hpp"

#include <gtest/gtest.h>

namespace skeinframe::window {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(UriList, OnlyLocalFileUrisBecomePercentDecodedPaths) {
    struct Case {
        const char* name;
        const char* list;
        Paths expected;
    };
    const Case cases[] = {
        {"one file", "file:///home/ana/a.preset\r\n", {"/home/ana/a.preset"}},
        {"several in order, LF or CR LF", "file:///b\r\nfile:///a\nfile:///c", {"/b", "/a", "/c"}},
        {"escapes decoded", "file:///home/ana/My%20Sound%C3%A9.preset", {"/home/ana/My Sound\xC3\xA9.preset"}},
        {"lower-case escapes", "file:///a%2fb%3a", {"/a/b:"}},
        {"localhost and our host", "file://localhost/x\r\nfile://LOCALHOST/y\r\nfile://studio/z", {"/x", "/y", "/z"}},
        {"scheme in capitals", "FILE:///x", {"/x"}},
        {"another host is not local", "file://elsewhere/x", {}},
        {"other schemes dropped", "http://example.com/a.preset\r\nsmb://nas/a\r\nfile:///k", {"/k"}},
        {"comments and blank lines skipped", "# from the file manager\r\n\r\n  file:///k  \r\n", {"/k"}},
        {"query and fragment cut off", "file:///a.preset?x=1\r\nfile:///b.preset#top", {"/a.preset", "/b.preset"}},
        {"an encoded hash stays", "file:///a%23b", {"/a#b"}},
        {"broken escapes dropped", "file:///a%2\r\nfile:///b%zz\r\nfile:///c%", {}},
        {"a NUL byte dropped", "file:///a%00b", {}},
        {"no path dropped", "file://\r\nfile://localhost", {}},
        {"plain paths are not URIs", "/home/ana/a.preset", {}},
        {"empty list", "", {}},
    };
    // Streaming the case name into the expectation labels any failure with its row, since every
    // row shares this one line.
    for (const Case& c : cases) EXPECT_EQ(local_files(c.list, "studio"), c.expected) << c.name;
}

TEST(UriList, WithoutAHostNameOnlyEmptyHostAndLocalhostCount) {
    EXPECT_EQ(local_files("file:///x\r\nfile://localhost/y\r\nfile://studio/z", ""), (Paths{"/x", "/y"}));
}

}  // namespace
}  // namespace skeinframe::window
