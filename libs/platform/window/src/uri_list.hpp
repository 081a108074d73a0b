#pragma once
// The local files named by a text/uri-list, as dropped on the window.

#include <filesystem>
#include <string_view>
#include <vector>

namespace skeinframe::window {

/// The paths of the `file://` URIs in a text/uri-list (lines ended by CR LF or LF; lines
/// starting with '#' are comments), in order. Only URIs of local files count: the host part
/// is empty, "localhost" or `local_host`; the path is absolute and percent-decoded, and a query
/// or fragment is cut off. Other URIs, and file URIs with a broken escape or a NUL byte, are
/// left out.
std::vector<std::filesystem::path> local_files(std::string_view uri_list, std::string_view local_host);

}  // namespace skeinframe::window
