#pragma once
// The rules for preset and folder names, the order names are listed in, and which files import.

#include <string>
#include <string_view>
#include <vector>

#include "skeinframe/preset_path.hpp"
#include "skeinframe_base/result.hpp"

namespace skeinframe {

/// The label of the root folder; no sub-folder may be called this (in any ASCII letter case).
inline constexpr std::string_view ROOT_FOLDER_LABEL = "Uncategorised";

/// The trimmed preset name, or why it can't be one (empty; "/", "\", ":", a control character
/// or ill-formed UTF-8 inside; a leading ".").
Result<std::string> valid_name(std::string_view name);
/// The trimmed folder name under the rules of `valid_name`, and not the root's label.
Result<std::string> valid_folder_name(std::string_view name);
/// The path with its folder and name trimmed and checked (folder first), or the first message.
Result<PresetPath> valid_path(const PresetPath& path);

/// Sorts names by their full Unicode lower case in byte order, equal ones by their own bytes.
void sort_names(std::vector<std::string>& names);

/// True for file names ending ".preset" or ".presetbank" in any letter case.
bool is_import_file(std::string_view file_name);

/// "Couldn't import: {}" with the error's text.
std::string import_failed(std::string_view error);
/// "Couldn't export: {}" with the error's text.
std::string export_failed(std::string_view error);

}  // namespace skeinframe
