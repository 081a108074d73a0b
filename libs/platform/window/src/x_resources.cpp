/*
 * Reads the display scale out of resource database text. Each line is trimmed and split at its
 * first colon, and the value of each "Xft.dpi" line is parsed as a double and divided by 96.
 */
#include "x_resources.hpp"

#include <charconv>
#include <cmath>

namespace skeinframe::window {

namespace {

constexpr std::string_view NAME = "Xft.dpi";
constexpr double BASE_DPI = 96.0;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<double> scale_from_resources(std::string_view resources) {
    std::optional<double> scale;
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        const std::string_view line = trimmed(resources.substr(0, end));
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        const std::size_t colon = line.find(':');
        // The name is trimmed too, so "Xft.dpi :" matches as well. Lines with no colon or another
        // name are skipped.
        if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != NAME) continue;
        const std::string_view value = trimmed(line.substr(colon + 1));
        double dpi = 0;
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), dpi);
        // The whole value must parse as a positive finite number. Example: "Xft.dpi: 144" gives
        // 144 / 96 = 1.5.
        if (ec == std::errc{} && ptr == value.data() + value.size() && std::isfinite(dpi) && dpi > 0) {
            scale = dpi / BASE_DPI;
        } else {
            // A bad later entry clears a good earlier one, so the result follows only the last
            // Xft.dpi line.
            scale.reset();
        }
    }
    return scale;
}

}  // namespace skeinframe::window
