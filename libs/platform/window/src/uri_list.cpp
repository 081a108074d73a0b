#include "uri_list.hpp"

#include <optional>
#include <string>

namespace skeinframe::window {

namespace {

constexpr std::string_view SCHEME = "file://";

std::optional<int> hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<std::string> percent_decoded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '%') {
            if (i + 2 >= s.size()) return std::nullopt;
            const auto hi = hex_digit(s[i + 1]);
            const auto lo = hex_digit(s[i + 2]);
            if (!hi || !lo) return std::nullopt;
            c = static_cast<char>(*hi * 16 + *lo);
            i += 2;
        }
        if (c == '\0') return std::nullopt;
        out.push_back(c);
    }
    return out;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<std::filesystem::path> local_file(std::string_view uri, std::string_view local_host) {
    if (uri.size() < SCHEME.size() || !equal_ignoring_case(uri.substr(0, SCHEME.size()), SCHEME)) {
        return std::nullopt;
    }
    std::string_view rest = uri.substr(SCHEME.size());
    rest = rest.substr(0, rest.find_first_of("?#"));
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !equal_ignoring_case(host, "localhost") &&
        (local_host.empty() || !equal_ignoring_case(host, local_host))) {
        return std::nullopt;
    }
    const auto path = percent_decoded(rest.substr(slash));
    if (!path) return std::nullopt;
    return std::filesystem::path(*path);
}

}  // namespace

std::vector<std::filesystem::path> local_files(std::string_view uri_list, std::string_view local_host) {
    std::vector<std::filesystem::path> paths;
    while (!uri_list.empty()) {
        const std::size_t end = uri_list.find('\n');
        std::string_view line = uri_list.substr(0, end);
        uri_list = end == std::string_view::npos ? std::string_view{} : uri_list.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        if (auto path = local_file(line, local_host)) paths.push_back(std::move(*path));
    }
    return paths;
}

}  // namespace skeinframe::window
