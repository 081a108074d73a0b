#include "platform_dialogs/file_uri.hpp"

#include <string>

namespace skeinframe::dialogs {

namespace {

// Gives -1 for anything other than a hex digit, which the caller treats as a bad escape.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::filesystem::path> path_from_file_uri(std::string_view uri) {
    constexpr std::string_view scheme = "file://";
    if (uri.size() < scheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        // The scheme is compared without letter case, as URI schemes are.
        const char c = uri[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != scheme[i]) return std::nullopt;
    }
    uri.remove_prefix(scheme.size());
    const std::size_t slash = uri.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = uri.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    uri.remove_prefix(slash);

    std::string bytes;
    bytes.reserve(uri.size());
    for (std::size_t i = 0; i < uri.size(); ++i) {
        // A query or fragment refuses the whole URI rather than being cut off.
        if (uri[i] == '?' || uri[i] == '#') return std::nullopt;
        if (uri[i] != '%') {
            bytes.push_back(uri[i]);
            continue;
        }
        // Needs two characters after '%', so a "%4" at the end is refused.
        if (i + 2 >= uri.size()) return std::nullopt;
        const int hi = hex_digit(uri[i + 1]);
        const int lo = hex_digit(uri[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        // "%2F" gives 2 * 16 + 15 = 47.
        bytes.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return std::filesystem::path(std::move(bytes));
}

}  // namespace skeinframe::dialogs
