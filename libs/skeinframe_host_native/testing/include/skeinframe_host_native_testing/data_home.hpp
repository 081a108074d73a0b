#pragma once
// A temporary XDG_DATA_HOME holding the on-disk store of "Tallowin", with helpers that lay out
// and read back files, for the tests of the store and of what works on it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "skeinframe_host_native/dir_store.hpp"

namespace skeinframe {
inline void PrintTo(const Folder& f, std::ostream* os) {
    *os << (f.name ? *f.name : "<root>") << " {";
    for (const auto& p : f.presets) *os << " \"" << p << "\"";
    *os << " }";
}
}  // namespace skeinframe

namespace data_home {

namespace fs = std::filesystem;
using skeinframe::DirStore;

inline void put(const fs::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

inline std::optional<std::string> contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Everything under a directory, as sorted relative paths ("a/", "a/b.preset").
inline std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = it->path().lexically_relative(dir).native();
        if (it->is_directory() && !it->is_symlink()) rel += "/";
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A temporary XDG_DATA_HOME with the store of "Tallowin" inside it.
class DirStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/dir_store_test.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base = pattern;
        saved_xdg = getenv_copy("XDG_DATA_HOME");
        saved_home = getenv_copy("HOME");
        ::setenv("XDG_DATA_HOME", base.c_str(), 1);
        auto made = DirStore::default_for("Ostrel Labs", "Tallowin");
        ASSERT_TRUE(made);
        store.emplace(std::move(*made));
        root = base / "Tallowin" / "presets";
        outside = base / "outside";
        fs::create_directories(outside);
        put(outside / "keep.preset", "name = keep\n");
    }
    void TearDown() override {
        restore("XDG_DATA_HOME", saved_xdg);
        restore("HOME", saved_home);
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    static std::optional<std::string> getenv_copy(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& v) {
        if (v) ::setenv(name, v->c_str(), 1);
        else ::unsetenv(name);
    }
    // The store's folder made by hand, for tests that lay out files first.
    void make_root() { fs::create_directories(root); }
    std::string in_root(std::string_view rel) const { return (root / rel).native(); }

    fs::path base, root, outside;
    std::optional<std::string> saved_xdg, saved_home;
    std::optional<DirStore> store;
};

}  // namespace data_home
