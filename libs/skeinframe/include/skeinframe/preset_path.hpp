#pragma once
// How a user preset is addressed, and what a store lists.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skeinframe {

/// The address of one user preset: an optional sub-folder (none: the root folder) and a name.
struct PresetPath {
    std::optional<std::string> folder;
    std::string name;

    /// A path in the root folder.
    static PresetPath root(std::string_view name) { return {std::nullopt, std::string(name)}; }
    /// "folder/name", or the name alone in the root folder.
    std::string display() const;

    friend bool operator==(const PresetPath&, const PresetPath&) = default;
};

/// One entry of a store's listing: a folder (none: the root) with the names of its presets.
struct Folder {
    std::optional<std::string> name;
    std::vector<std::string> presets;

    friend bool operator==(const Folder&, const Folder&) = default;
};

}  // namespace skeinframe
