#pragma once
// Preset and library files outside the store: the ones a user drops on the editor or picks in
// a file dialog, read whole and written whole on the main thread.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "skeinframe_base/result.hpp"

namespace skeinframe {

/// The largest preset or library file read, from outside or from the store, in bytes; anything
/// larger is refused with "the file is too large to be a preset" before it is read.
inline constexpr std::size_t MAX_PRESET_FILE = 16u << 20;

/// The whole regular file (links followed) as UTF-8 text, or the reason it could not be read.
/// A pipe or a device under a preset's name is refused: opening it doesn't wait for a writer,
/// and nothing endless is read.
Result<std::string> read_preset_file(const std::filesystem::path& path);

/// Writes the text as the whole file, creating it or replacing its contents. Opening doesn't
/// wait for a reader when the path names a pipe. A failure leaves the file as far as it got.
Result<void> write_preset_file(const std::filesystem::path& path, std::string_view text);

}  // namespace skeinframe
