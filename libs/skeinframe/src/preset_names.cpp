/*
 * Checks preset and folder names and orders them. A name is trimmed of Unicode white space and
 * must then be non-empty UTF-8 with no forbidden character and no leading dot. A folder name must
 * also differ, ignoring ASCII case, from ROOT_FOLDER_LABEL. The checked name is the trimmed text,
 * so "  Pad " is stored as "Pad".
 */
#include "skeinframe/preset_names.hpp"

#include <algorithm>
#include <utility>

#include "skeinframe/unicode_case.hpp"
#include "skeinframe_base/number_text.hpp"
#include "skeinframe_base/utf8.hpp"

namespace skeinframe {

namespace {

// True when the text holds a character no name may have: "/", "\", ":" or a control character
// (below U+0020, or U+007F to U+009F).
bool has_forbidden_character(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b == '/' || b == '\\' || b == ':' || b < 0x20 || b == 0x7F) return true;
        // U+0080..U+009F are C2 80..C2 9F in UTF-8.
        if (b == 0xC2 && i + 1 < s.size()) {
            const auto next = static_cast<unsigned char>(s[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

Result<std::string> checked_name(std::string_view name, std::string_view what) {
    const std::string_view trimmed = text::trim_unicode(name);
    if (trimmed.empty()) return fail("a " + std::string(what) + " needs a name");
    // The dot test follows trimming, so " .hidden" is refused as well.
    if (!is_utf8(trimmed) || has_forbidden_character(trimmed) || trimmed.front() == '.') {
        std::string message = "\"";
        message.append(utf8_lossy(trimmed))
            .append("\" can't be a ")
            .append(what)
            .append(" name (no / \\ : or leading dot)");
        return fail(std::move(message));
    }
    return std::string(trimmed);
}

}  // namespace

Result<std::string> valid_name(std::string_view name) { return checked_name(name, "preset"); }

Result<std::string> valid_folder_name(std::string_view name) {
    auto checked = checked_name(name, "folder");
    // The root-name test runs only on a name that passed the other checks.
    if (checked && text::equal_ascii_nocase(*checked, ROOT_FOLDER_LABEL)) {
        return fail("\"" + *checked + "\" is the root's name; choose another");
    }
    return checked;
}

// The root, a missing folder, needs no check; both parts come back in trimmed form.
Result<PresetPath> valid_path(const PresetPath& path) {
    PresetPath out;
    if (path.folder) {
        auto folder = valid_folder_name(*path.folder);
        if (!folder) return fail(std::move(folder).error());
        out.folder = std::move(*folder);
    }
    auto name = valid_name(path.name);
    if (!name) return fail(std::move(name).error());
    out.name = std::move(*name);
    return out;
}

void sort_names(std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (auto& n : names) {
        std::string key = unicode_lower(n);
        keyed.emplace_back(std::move(key), std::move(n));
    }
    // Pairs compare by lowercase key first and by the original text on a tie: "b", "A", "a" sort
    // to "A", "a", "b".
    std::stable_sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = std::move(keyed[i].second);
}

bool is_import_file(std::string_view file_name) {
    const std::string lower = unicode_lower(file_name);
    // Lowercasing first lets "Bank.PRESET" match as well.
    return lower.ends_with(".preset") || lower.ends_with(".presetbank");
}

// Message lines for import and export failures, with the error text appended.
std::string import_failed(std::string_view error) { return "Couldn't import: " + std::string(error); }
std::string export_failed(std::string_view error) { return "Couldn't export: " + std::string(error); }

}  // namespace skeinframe
