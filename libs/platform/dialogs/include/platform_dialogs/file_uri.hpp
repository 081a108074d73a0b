#pragma once
// The local paths that file dialogs answer with as "file://" URIs.

#include <filesystem>
#include <optional>
#include <string_view>

namespace skeinframe::dialogs {

/// The absolute path of a "file://" URI on this machine (no host or "localhost"), its %XX
/// escapes decoded to bytes. None for any other scheme or host, a relative path, a bad escape
/// or an escaped NUL.
std::optional<std::filesystem::path> path_from_file_uri(std::string_view uri);

}  // namespace skeinframe::dialogs
