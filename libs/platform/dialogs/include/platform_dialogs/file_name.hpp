#pragma once
// Texts from outside made fit to be handed on as a single file name.

#include <string>
#include <string_view>

namespace skeinframe::dialogs {

/// The name with every "/", NUL and leading "." replaced by "_", so that it names a file in
/// the folder it is put in and no hidden file: "../x" becomes "___x". Nothing else changes.
std::string safe_file_name(std::string_view name);

}  // namespace skeinframe::dialogs
