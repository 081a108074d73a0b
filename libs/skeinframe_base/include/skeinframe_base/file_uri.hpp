#pragma once
// Local paths named by "file://" URIs, as file dialogs answer and XDND drops carry them.

#include <filesystem>
#include <optional>
#include <string_view>

namespace skeinframe {

/// The absolute path of a "file://" URI (scheme and host compared without letter case) on this
/// machine: the host part is empty, "localhost" or `local_host` when that is not empty. Its %XX
/// escapes are decoded to bytes. None for any other scheme or host, a relative path, a literal
/// "?" or "#" (a query or fragment), a broken escape or an escaped NUL.
std::optional<std::filesystem::path> path_from_file_uri(std::string_view uri, std::string_view local_host = {});

}  // namespace skeinframe
