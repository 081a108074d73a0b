/*
 * Turns a file URI that names a local file into a filesystem path, or gives nothing when the URI
 * does not fit. The scheme and the host compare without ASCII case. The host must be empty,
 * localhost, or the caller's local host name when one is given. The path keeps its leading slash,
 * and each percent escape becomes one raw byte, with no check that the bytes form UTF-8.
 */
#include "skeinframe_base/file_uri.hpp"

#include <string>

namespace skeinframe {

namespace {

constexpr std::string_view SCHEME = "file://";

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> path_from_file_uri(std::string_view uri, std::string_view local_host) {
    if (uri.size() < SCHEME.size() || !equal_ignoring_case(uri.substr(0, SCHEME.size()), SCHEME)) {
        return std::nullopt;
    }
    uri.remove_prefix(SCHEME.size());
    const std::size_t slash = uri.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = uri.substr(0, slash);
    if (!host.empty() && !equal_ignoring_case(host, "localhost") &&
        (local_host.empty() || !equal_ignoring_case(host, local_host))) {
        return std::nullopt;
    }
    uri.remove_prefix(slash);

    std::string bytes;
    bytes.reserve(uri.size());
    for (std::size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '?' || uri[i] == '#') return std::nullopt;
        if (uri[i] != '%') {
            bytes.push_back(uri[i]);
            continue;
        }
        // Two characters must follow the '%': a "%2" at the very end fails here.
        if (i + 2 >= uri.size()) return std::nullopt;
        const int hi = hex_digit(uri[i + 1]);
        const int lo = hex_digit(uri[i + 2]);
        // An escaped NUL byte (%00) is refused just like a bad hex digit.
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        bytes.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return std::filesystem::path(std::move(bytes));
}

}  // namespace skeinframe
