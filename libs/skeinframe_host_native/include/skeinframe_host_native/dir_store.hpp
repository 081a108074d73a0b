#pragma once
// The user preset store on disk: one folder per product under the user's data directory,
// presets as "<name>.preset" text files, sub-folders one level deep, hidden entries not listed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skeinframe/preset_store.hpp"

namespace skeinframe {

/// Presets in a folder on disk. Keeps no cache: every call goes to the file system afresh.
/// Nothing is created until an operation needs the folder. No operation removes, renames or
/// writes anything outside the preset folder, nor the preset folder itself. Main thread only.
class DirStore final : public PresetStore {
public:
    /// A store over this preset folder (created by the first operation that needs it).
    explicit DirStore(std::filesystem::path root) : root_(std::move(root)) {}

    /// The product's store: "$XDG_DATA_HOME/<product>/presets", else
    /// "$HOME/.local/share/<product>/presets"; each variable counts only when it holds an
    /// absolute path. None without either. The vendor is not used.
    static std::optional<DirStore> default_for(std::string_view vendor, std::string_view product);

    /// The preset folder as given (not canonicalised).
    const std::filesystem::path& folder() const { return root_; }

    std::vector<Folder> tree() const override;
    std::optional<std::string> read(const PresetPath& path) const override;
    Result<void> write(const PresetPath& path, std::string_view text) override;
    Result<void> remove(const PresetPath& path) override;
    Result<void> add_folder(std::string_view name) override;
    Result<void> rename_folder(std::string_view old_name, std::string_view new_name) override;
    Result<void> remove_folder(std::string_view name) override;
    /// Whether anything at all stands at the preset's file name (links not followed), readable
    /// or not: a write there replaces it, so the caller must ask first.
    bool exists(const PresetPath& path) const override;

private:
    /// Moves one preset file (what rename and move_to share), never onto another preset.
    Result<void> relocate(const PresetPath& from, const PresetPath& to) override;
    /// Creates the preset folder with its parents and gives its canonical path.
    Result<std::filesystem::path> root() const;
    /// An open file descriptor of the store's (a directory, mostly), closed with the handle.
    class Handle;
    /// Opens the path (links followed) and succeeds when where it really is lies inside the
    /// canonical preset folder. Changes made relative to the handle stay there, whatever link is
    /// swapped into the path afterwards.
    Result<Handle> ensure_within(const std::filesystem::path& path) const;
    /// The path of an existing sub-folder: a real directory (not a link) inside the preset folder.
    Result<std::filesystem::path> existing_folder(std::string_view name) const;
    /// The preset's file path; checks nothing.
    std::filesystem::path file(const PresetPath& path) const;
    /// The directory a preset lives in: the preset folder or its sub-folder.
    std::filesystem::path directory(const PresetPath& path) const;
    /// The names of the presets in one folder, in sort_names order.
    std::vector<std::string> presets_in(const std::filesystem::path& folder) const;

    std::filesystem::path root_;
};

}  // namespace skeinframe
