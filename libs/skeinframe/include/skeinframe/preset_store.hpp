#pragma once
// The interface of a store of user presets: a root folder and named sub-folders of preset texts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skeinframe/preset_path.hpp"
#include "skeinframe_base/result.hpp"

namespace skeinframe {

/// A store of user presets. Every failure is a message for the user and changes nothing.
/// Main thread only.
class PresetStore {
public:
    virtual ~PresetStore() = default;

    /// The root folder first, then the named folders in `sort_names` order, each with its preset names.
    virtual std::vector<Folder> tree() const = 0;
    /// The preset's text; none when it is not there.
    virtual std::optional<std::string> read(const PresetPath& path) const = 0;
    /// Stores the text under the path, replacing a preset of that name.
    virtual Result<void> write(const PresetPath& path, std::string_view text) = 0;
    virtual Result<void> remove(const PresetPath& path) = 0;
    /// Adds an empty sub-folder.
    virtual Result<void> add_folder(std::string_view name) = 0;
    virtual Result<void> rename_folder(std::string_view old_name, std::string_view new_name) = 0;
    /// Removes a sub-folder with all its presets.
    virtual Result<void> remove_folder(std::string_view name) = 0;
    /// A standing problem of the store for the browser to show; none by default.
    virtual std::optional<std::string> problem() const { return std::nullopt; }
    /// Whether the preset is there; by default whether `read` gives a text.
    virtual bool exists(const PresetPath& path) const { return read(path).has_value(); }
    /// Renames a preset within its folder: both paths checked by the name rules, then `relocate`.
    virtual Result<void> rename(const PresetPath& path, std::string_view new_name);
    /// Moves a preset, keeping its name, to another sub-folder or (none) to the root: both paths
    /// checked by the name rules, then `relocate`.
    virtual Result<void> move_to(const PresetPath& path, std::optional<std::string_view> folder);
    /// Adds "New Folder" (or "New Folder 2", 3, ... when taken in any letter case) and gives its name.
    virtual Result<std::string> create_folder();

protected:
    PresetStore() = default;
    PresetStore(const PresetStore&) = default;
    PresetStore& operator=(const PresetStore&) = default;

    /// Moves one preset between two checked paths (what rename and move_to share); equal paths
    /// succeed at once. By default: read, write under the new path, remove the old one; never
    /// onto another existing preset.
    virtual Result<void> relocate(const PresetPath& from, const PresetPath& to);
};

}  // namespace skeinframe
