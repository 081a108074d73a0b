#pragma once
// Scratch folders and environment variables that tests set and put back.

#include <filesystem>
#include <optional>
#include <string>

namespace skeinframe::dialogs::testing {

/// A fresh folder under /tmp, removed with everything in it when dropped.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Sets (or, with none, unsets) an environment variable; the old value comes back when dropped.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv();

private:
    std::string name_;
    std::optional<std::string> saved_;
};

/// Writes the bytes as the whole file.
void write_file(const std::filesystem::path& path, std::string_view bytes);
/// The whole file, none when it can't be read.
std::optional<std::string> read_file(const std::filesystem::path& path);

}  // namespace skeinframe::dialogs::testing
