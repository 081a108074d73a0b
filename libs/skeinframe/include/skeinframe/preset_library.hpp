#pragma once
// Preset libraries: many user presets with their folders in one text (".presetbank" files),
// their reader and writer, and their import into a store with renames on name clashes.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skeinframe/preset_path.hpp"
#include "skeinframe/preset_store.hpp"
#include "skeinframe_base/result.hpp"
#include "skeinframe_model/app_version.hpp"

namespace skeinframe {

/// The first non-blank line of every library text.
inline constexpr std::string_view LIBRARY_HEADER = "# skeinframe preset library";
/// The library format this build writes and reads.
inline constexpr unsigned LIBRARY_VERSION = 1;

/// A parsed library.
struct Library {
    /// Folders declared by "[folder/]" sections, in order.
    std::vector<std::string> empty_folders;
    /// The preset sections in order, each with its preset text.
    std::vector<std::pair<PresetPath, std::string>> sections;
    std::optional<std::string> product;
    std::optional<std::string> version;

    friend bool operator==(const Library&, const Library&) = default;
};

/// What an import did.
struct LibraryImport {
    /// One text per refused folder or preset, in order.
    std::vector<std::string> problems;
    std::size_t imported = 0;  ///< presets written
    std::size_t renamed = 0;   ///< of those, written under a changed name

    /// "Imported 3 presets (1 renamed, 1 skipped: …)": the counts and the first problem.
    std::string summary() const;
};

/// A library text made from a store.
struct LibraryExport {
    std::string text;
    std::size_t presets = 0;   ///< preset sections written
    std::size_t left_out = 0;  ///< listed entries that aren't in it: unreadable, or not a preset

    friend bool operator==(const LibraryExport&, const LibraryExport&) = default;
};

/// True when the text's first non-blank line, trimmed, is the library header.
bool is_library(std::string_view text);
/// Reads a library text; fails with the message of the first bad line.
Result<Library> parse_library(std::string_view text);
/// The library text of every preset and named folder in the store. Only entries whose text reads
/// as a preset go in; the others are left out and counted.
LibraryExport export_library(const PresetStore& store, const std::optional<AppVersion>& app);
/// What follows an export's status when entries were left out, " (2 left out)"; empty for none.
std::string left_out_note(std::size_t left_out);
/// Writes the library's folders and presets into the store; clashing names become "Name 2", ...
/// Each refused item is a problem; nothing fails as a whole.
LibraryImport import_library(PresetStore& store, const Library& library, const std::optional<AppVersion>& app);
/// Whether the app reads presets of the library's product and version.
Result<void> check_library(const AppVersion& app, const Library& library);

/// One folder of an import's working list: its name as the store has it, and the lower-cased
/// names of that folder and of its presets.
struct ImportFolder {
    std::optional<std::string> name;
    std::string lower_name;  ///< empty for the root
    std::set<std::string> lower_names;
    /// Per lower-cased preset name, the first number worth trying for "{name} {n}" (the taken
    /// names only grow, so earlier numbers stay taken).
    std::map<std::string, std::size_t> next_number;
};
/// The list entry for a folder (none: the root), matched without regard to letter case; a folder
/// not there yet is added to the store and to the list.
Result<std::size_t> folder_index(PresetStore& store, std::vector<ImportFolder>& folders,
                                 const std::optional<std::string>& folder);

}  // namespace skeinframe
