/*
 * Splits a text/uri-list at each LF and trims blanks and a trailing CR from each line. It skips
 * empty lines and '#' comments, and turns each remaining line into a path through
 * path_from_file_uri, keeping the accepted ones in order.
 */
#include "uri_list.hpp"

#include "skeinframe_base/file_uri.hpp"

namespace skeinframe::window {

std::vector<std::filesystem::path> local_files(std::string_view uri_list, std::string_view local_host) {
    std::vector<std::filesystem::path> paths;
    while (!uri_list.empty()) {
        const std::size_t end = uri_list.find('\n');
        std::string_view line = uri_list.substr(0, end);
        // A last line with no LF empties the remainder, which ends the loop. A final LF also
        // leaves an empty remainder, so it adds no extra line.
        uri_list = end == std::string_view::npos ? std::string_view{} : uri_list.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        // Leading blanks are removed before this test, so an indented '#' still marks a comment.
        if (line.empty() || line.front() == '#') continue;
        // A query or fragment is cut off; file managers escape a "?" or "#" that names a file.
        if (auto path = path_from_file_uri(line.substr(0, line.find_first_of("?#")), local_host)) {
            paths.push_back(std::move(*path));
        }
    }
    return paths;
}

}  // namespace skeinframe::window
