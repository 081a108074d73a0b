/*
 * Test fixtures that undo themselves on destruction: TempDir makes a folder with mkdtemp and
 * deletes it recursively, ScopedEnv copies a variable's old value before overriding it, and the
 * file helpers read or write whole files in binary mode.
 */
#include "platform_dialogs_testing/environment.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace skeinframe::dialogs::testing {

TempDir::TempDir() {
    char pattern[] = "/tmp/platform_dialogs_test.XXXXXX";
    if (::mkdtemp(pattern) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    // mkdtemp rewrote the X characters in place, so pattern now names the folder it made.
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests may take write permission away from folders in here.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Owner permissions are added back only on real folders, not symlinks, so remove_all can
        // descend and unlink; errors land in ec and are ignored.
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
    }
    std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    // An unset variable leaves saved_ empty, so the destructor unsets it again.
    if (const char* old = std::getenv(name_.c_str())) saved_ = old;
    if (value) ::setenv(name_.c_str(), value->c_str(), 1);
    else ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
    if (saved_) ::setenv(name_.c_str(), saved_->c_str(), 1);
    else ::unsetenv(name_.c_str());
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "could not write " << path;
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace skeinframe::dialogs::testing
