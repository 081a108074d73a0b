#include "skeinframe_host_native/dir_store.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <utility>

#include "skeinframe/preset_file.hpp"
#include "skeinframe/preset_names.hpp"
#include "skeinframe_base/number_text.hpp"
#include "skeinframe_base/utf8.hpp"

namespace skeinframe {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view EXTENSION = "preset";

// The system's description of an error number, as "No such file or directory (os error 2)".
std::string os_error(int err) {
    return std::generic_category().message(err) + " (os error " + std::to_string(err) + ")";
}

// A path as text for messages: bytes that are not UTF-8 become U+FFFD.
std::string shown(const fs::path& p) { return utf8_lossy(p.native()); }

Failure path_failure(const fs::path& p, int err) { return fail(shown(p) + ": " + os_error(err)); }

std::string in_quotes(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.append(1, '"').append(s).append(1, '"');
    return out;
}

std::optional<struct stat> lstat_of(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return std::nullopt;
    return st;
}

std::optional<struct stat> stat_of(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return std::nullopt;
    return st;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string file_name(std::string_view name) {
    std::string out(name);
    out.append(".").append(EXTENSION);
    return out;
}

// Creates a directory and every missing parent (0777 before the file-creation mask).
int make_directories(const fs::path& p) {
    if (::mkdir(p.c_str(), 0777) == 0) return 0;
    int err = errno;
    if (err == EEXIST) {
        const auto st = stat_of(p);
        return st && S_ISDIR(st->st_mode) ? 0 : EEXIST;
    }
    if (err != ENOENT) return err;
    const fs::path parent = p.parent_path();
    if (parent.empty() || parent == p) return err;
    if (const int up = make_directories(parent); up != 0) return up;
    if (::mkdir(p.c_str(), 0777) == 0) return 0;
    err = errno;
    if (err == EEXIST) {
        const auto st = stat_of(p);
        if (st && S_ISDIR(st->st_mode)) return 0;
    }
    return err;
}

std::optional<fs::path> canonical(const fs::path& p, int& err) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(p.c_str(), nullptr), &std::free);
    if (!resolved) {
        err = errno;
        return std::nullopt;
    }
    return fs::path(resolved.get());
}

// Where an open descriptor really is: the kernel's own path of it. Without /proc, the canonical
// form of the path it was opened by, as long as that still names the same file.
std::optional<fs::path> location_of(int fd, const fs::path& opened, int& err) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string buf(PATH_MAX, '\0');
    const ssize_t n = ::readlink(link.c_str(), buf.data(), buf.size());
    if (n > 0 && static_cast<std::size_t>(n) < buf.size()) {
        buf.resize(static_cast<std::size_t>(n));
        return fs::path(std::move(buf));
    }
    auto canon = canonical(opened, err);
    if (!canon) return std::nullopt;
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) != 0 || ::stat(canon->c_str(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino) {
        err = EAGAIN;  // the path changed under us; refuse rather than guess
        return std::nullopt;
    }
    return canon;
}

// True when `inner` starts with every component of `outer`.
bool starts_with_components(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

// Renames (each name relative to its directory descriptor) without replacing anything already
// at the new name (EEXIST then); 0 on success.
int rename_no_replace(int from_dir, const char* from, int to_dir, const char* to) {
    if (::renameat2(from_dir, from, to_dir, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: check, then rename.
    struct stat st {};
    if (::fstatat(to_dir, to, &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return ::renameat(from_dir, from, to_dir, to) == 0 ? 0 : errno;
}

// Writes all bytes to a new file, not a link, in a directory; errno-style error or 0.
int write_new_file(int dir, const std::string& name, std::string_view text) {
    if (::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) return errno;
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return err;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) return errno;
    return 0;
}

// The names of the entries of a directory (without "." and ".."); none when it can't be listed.
std::vector<std::string> entries_of(const fs::path& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        names.emplace_back(name);
    }
    ::closedir(d);
    return names;
}

// An absolute path from an environment variable, or none.
std::optional<fs::path> absolute_env(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::nullopt;
    fs::path p(value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

bool case_only_change(const PresetPath& a, const PresetPath& b) {
    return a.folder == b.folder && text::equal_ascii_nocase(a.name, b.name);
}

}  // namespace

class DirStore::Handle {
public:
    explicit Handle(int fd) noexcept : fd_(fd) {}
    Handle(Handle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Handle& operator=(Handle&&) = delete;
    ~Handle() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const noexcept { return fd_; }

private:
    int fd_;
};

std::optional<DirStore> DirStore::default_for(std::string_view /*vendor*/, std::string_view product) {
    std::optional<fs::path> base = absolute_env("XDG_DATA_HOME");
    if (!base) {
        const auto home = absolute_env("HOME");
        if (!home) return std::nullopt;
        base = *home / ".local" / "share";
    }
    return DirStore(*base / fs::path(std::string(product)) / "presets");
}

Result<fs::path> DirStore::root() const {
    if (const int err = make_directories(root_); err != 0) return path_failure(root_, err);
    int err = 0;
    auto canon = canonical(root_, err);
    if (!canon) return path_failure(root_, err);
    return *canon;
}

Result<DirStore::Handle> DirStore::ensure_within(const fs::path& path) const {
    auto top = root();
    if (!top) return fail(std::move(top).error());
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return path_failure(path, errno);
    Handle handle(fd);
    int err = 0;
    const auto where = location_of(fd, path, err);
    if (!where) return path_failure(path, err);
    if (!starts_with_components(*where, *top)) {
        return fail(shown(path) + " is outside the preset folder " + shown(*top));
    }
    return Result<Handle>(std::move(handle));
}

Result<fs::path> DirStore::existing_folder(std::string_view name) const {
    // Only a name that passes the folder rule can address a folder: "", ".", "..", "a/.."
    // and absolute paths never reach the file system.
    auto valid = valid_folder_name(name);
    if (!valid) return fail(std::move(valid).error());
    const fs::path p = root_ / fs::path(*valid);
    const auto st = lstat_of(p);
    if (!st) return fail("no folder " + in_quotes(name));
    if (!S_ISDIR(st->st_mode)) return fail(in_quotes(name) + " is not a folder");
    return ensure_within(p).transform([&](const Handle&) { return p; });
}

fs::path DirStore::directory(const PresetPath& path) const {
    return path.folder ? root_ / fs::path(*path.folder) : root_;
}

fs::path DirStore::file(const PresetPath& path) const { return directory(path) / fs::path(file_name(path.name)); }

std::vector<std::string> DirStore::presets_in(const fs::path& folder) const {
    std::vector<std::string> names;
    const std::string suffix = "." + std::string(EXTENSION);
    for (std::string& entry : entries_of(folder)) {
        if (entry.size() <= suffix.size() || !entry.ends_with(suffix)) continue;
        const std::string stem = entry.substr(0, entry.size() - suffix.size());
        // Only names the name rule gives back unchanged can be read, renamed or removed again.
        const auto valid = valid_name(stem);
        if (!valid || *valid != stem) continue;
        const auto st = stat_of(folder / fs::path(entry));
        if (!st || !S_ISREG(st->st_mode)) continue;
        names.push_back(stem);
    }
    sort_names(names);
    return names;
}

std::vector<Folder> DirStore::tree() const {
    std::vector<Folder> out;
    out.push_back(Folder{std::nullopt, presets_in(root_)});
    std::vector<std::string> folders;
    for (std::string& entry : entries_of(root_)) {
        const auto valid = valid_folder_name(entry);
        if (!valid || *valid != entry) continue;
        const auto st = lstat_of(root_ / fs::path(entry));
        if (!st || !S_ISDIR(st->st_mode)) continue;
        folders.push_back(std::move(entry));
    }
    sort_names(folders);
    for (std::string& name : folders) {
        auto presets = presets_in(root_ / fs::path(name));
        out.push_back(Folder{std::move(name), std::move(presets)});
    }
    return out;
}

std::optional<std::string> DirStore::read(const PresetPath& path) const {
    const auto valid = valid_path(path);
    if (!valid) return std::nullopt;
    // Only a regular file of UTF-8 text within the preset file size limit is read.
    auto text = read_preset_file(file(*valid));
    if (!text) return std::nullopt;
    return std::move(*text);
}

bool DirStore::exists(const PresetPath& path) const {
    const auto valid = valid_path(path);
    return valid && lstat_of(file(*valid)).has_value();
}

Result<void> DirStore::write(const PresetPath& path, std::string_view text) {
    auto valid = valid_path(path);
    if (!valid) return fail(std::move(valid).error());
    auto top = root();
    if (!top) return fail(std::move(top).error());
    fs::path dir = *top;
    if (valid->folder) {
        dir /= fs::path(*valid->folder);
        if (!lstat_of(dir)) {
            if (auto made = add_folder(*valid->folder); !made) return made;
        }
    }
    // Both steps go through the checked directory's handle, so a link swapped in for the folder
    // meanwhile can't send the text elsewhere.
    auto within = ensure_within(dir);
    if (!within) return fail(std::move(within).error());
    const std::string temp = "." + file_name(valid->name) + ".tmp";
    const std::string target = file_name(valid->name);
    if (const int err = write_new_file(within->fd(), temp, text); err != 0) return path_failure(dir / temp, err);
    if (::renameat(within->fd(), temp.c_str(), within->fd(), target.c_str()) != 0) {
        return path_failure(dir / target, errno);
    }
    return ok();
}

Result<void> DirStore::remove(const PresetPath& path) {
    auto valid = valid_path(path);
    if (!valid) return fail(std::move(valid).error());
    const fs::path f = file(*valid);
    const auto st = stat_of(f);
    if (!st || !S_ISREG(st->st_mode)) return fail("no preset " + in_quotes(valid->display()));
    auto within = ensure_within(directory(*valid));
    if (!within) return fail(std::move(within).error());
    if (::unlinkat(within->fd(), file_name(valid->name).c_str(), 0) != 0) return path_failure(f, errno);
    return ok();
}

Result<void> DirStore::add_folder(std::string_view name) {
    auto valid = valid_folder_name(name);
    if (!valid) return fail(std::move(valid).error());
    auto top = root();
    if (!top) return fail(std::move(top).error());
    const fs::path p = *top / fs::path(*valid);
    if (lstat_of(p)) return fail("a folder called " + in_quotes(*valid) + " already exists");
    if (::mkdir(p.c_str(), 0777) != 0) return path_failure(p, errno);
    return ok();
}

Result<void> DirStore::rename_folder(std::string_view old_name, std::string_view new_name) {
    auto valid = valid_folder_name(new_name);
    if (!valid) return fail(std::move(valid).error());
    const std::string& n = *valid;
    auto old_path = existing_folder(old_name);
    if (!old_path) return fail(std::move(old_path).error());
    const std::string old = *valid_folder_name(old_name);
    if (old == n) return ok();
    const fs::path target = root_ / fs::path(n);
    const auto exists_message = [&] { return fail("a folder called " + in_quotes(n) + " already exists"); };
    bool same_folder = false;
    if (const auto there = lstat_of(target)) {
        // A change of letter case alone goes ahead only where the file system finds the new
        // name to be this very folder; another folder of that name is never replaced.
        const auto here = lstat_of(*old_path);
        same_folder = text::equal_ascii_nocase(old, n) && here && same_file(*here, *there);
        if (!same_folder) return exists_message();
    }
    const int err = same_folder ? (::rename(old_path->c_str(), target.c_str()) == 0 ? 0 : errno)
                                : rename_no_replace(AT_FDCWD, old_path->c_str(), AT_FDCWD, target.c_str());
    if (err == EEXIST) return exists_message();
    if (err != 0) return path_failure(*old_path, err);
    return ok();
}

Result<void> DirStore::remove_folder(std::string_view name) {
    return existing_folder(name).and_then([](const fs::path& p) -> Result<void> {
        std::error_code ec;
        fs::remove_all(p, ec);
        if (ec) return path_failure(p, ec.value());
        return ok();
    });
}

Result<void> DirStore::relocate(const PresetPath& from, const PresetPath& to) {
    if (from == to) return ok();
    const fs::path s = file(from), t = file(to);
    const auto source = stat_of(s);
    if (!source || !S_ISREG(source->st_mode)) return fail("no preset " + in_quotes(from.display()));
    const auto exists_message = [&] { return fail("a preset called " + in_quotes(to.display()) + " already exists"); };
    bool same_preset = false;
    if (stat_of(t)) {
        // A case-only rename may find its own entry under the new name (a case-insensitive file
        // system); any other entry there is another preset and is never replaced, even a link
        // between the two names, whose file would be lost.
        const auto here = lstat_of(s), there = lstat_of(t);
        same_preset = case_only_change(from, to) && here && there && same_file(*here, *there);
        if (!same_preset) return exists_message();
    }
    if (to.folder) {
        if (auto folder = existing_folder(*to.folder); !folder) return fail(std::move(folder).error());
    }
    // The move goes through the checked directories' handles, so a link swapped in for either
    // folder meanwhile can't take a file in or out of the preset folder.
    auto from_dir = ensure_within(directory(from));
    if (!from_dir) return fail(std::move(from_dir).error());
    auto to_dir = ensure_within(directory(to));
    if (!to_dir) return fail(std::move(to_dir).error());
    const std::string from_name = file_name(from.name), to_name = file_name(to.name);
    const int a = from_dir->fd(), b = to_dir->fd();
    const int err = same_preset ? (::renameat(a, from_name.c_str(), b, to_name.c_str()) == 0 ? 0 : errno)
                                : rename_no_replace(a, from_name.c_str(), b, to_name.c_str());
    if (err == EEXIST) return exists_message();
    if (err != 0) return path_failure(s, err);
    return ok();
}

}  // namespace skeinframe
