/*
 * Reads and writes preset libraries. A library is text whose first non-blank line is
 * LIBRARY_HEADER, then key = value lines, then "[folder/name]" sections whose lines are one
 * preset's text, or "[folder/]" to declare a folder. export_library writes a store in that form,
 * skipping entries that aren't presets. import_library writes a parsed Library into a store,
 * creating folders and renaming names that clash ignoring case. A failure on a single folder or
 * preset is gathered as a problem rather than ending the import.
 */
#include "skeinframe/preset_library.hpp"

#include <algorithm>

#include "in_quotes.hpp"
#include "skeinframe/preset_names.hpp"
#include "skeinframe/unicode_case.hpp"
#include "skeinframe_base/number_text.hpp"
#include "skeinframe_base/utf8.hpp"
#include "skeinframe_model/preset.hpp"
#include "skeinframe_model/text_lines.hpp"

namespace skeinframe {

namespace {

// The text without Unicode white space at its end.
std::string_view trim_end(std::string_view s) {
    const std::string_view t = text::trim_unicode(s);
    if (t.empty()) return {};
    // trim_unicode trims both ends, so only t's end is taken: "  ab " gives "  ab", keeping the
    // leading spaces.
    return s.substr(0, static_cast<std::size_t>(t.data() + t.size() - s.data()));
}

// A section header: the line, trailing white space removed, is "[...]".
std::optional<std::string_view> section_inside(std::string_view line) {
    const std::string_view t = trim_end(line);
    // Only the end is trimmed, so a line with leading spaces is never a header; "[]" is one with
    // nothing inside.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
    return t.substr(1, t.size() - 2);
}

struct OpenSection {
    PresetPath path;
    std::vector<std::string_view> lines;
};

void close_section(Library& library, std::optional<OpenSection>& open) {
    if (!open) return;
    std::string text;
    for (std::size_t i = 0; i < open->lines.size(); ++i) {
        if (i > 0) text += '\n';
        text.append(open->lines[i]);
    }
    // Blank lines at both ends are dropped and one newline closes the text: lines "", "a", "b", ""
    // join to "\na\nb\n" and end as "a\nb\n". A section with no text becomes "\n".
    const auto first = text.find_first_not_of('\n');
    if (first == std::string::npos) {
        text.clear();
    } else {
        text.erase(0, first);
        text.erase(text.find_last_not_of('\n') + 1);
    }
    text += '\n';
    library.sections.emplace_back(std::move(open->path), std::move(text));
    open.reset();
}

}  // namespace

bool is_library(std::string_view text) {
    TextLines lines(text);
    while (const auto line = lines.next()) {
        const std::string_view t = text::trim_unicode(line->text);
        // Only the first non-blank line decides; text with none is not a library.
        if (!t.empty()) return t == LIBRARY_HEADER;
    }
    return false;
}

Result<Library> parse_library(std::string_view text) {
    if (!is_utf8(text)) return fail("it isn't UTF-8 text");
    if (!is_library(text)) {
        return fail("not a preset library (its first line isn't \"" + std::string(LIBRARY_HEADER) + "\")");
    }
    Library library;
    bool versioned = false;
    std::optional<OpenSection> open;
    TextLines lines(text);
    while (const auto line = lines.next()) {
        // Headers are checked before anything else, so a "[...]" line inside a preset's text
        // starts a new section.
        if (const auto inside = section_inside(line->text)) {
            close_section(library, open);
            const auto slash = inside->find('/');
            // Split at the first slash: "Bass/Deep" is Deep in Bass, "Deep" is in the root,
            // "Bass/" declares an empty Bass, and "[]" only closes the open section.
            const std::string_view name = slash == std::string_view::npos ? *inside : inside->substr(slash + 1);
            std::optional<std::string> folder;
            if (slash != std::string_view::npos) folder = std::string(inside->substr(0, slash));
            if (!name.empty()) {
                open = OpenSection{PresetPath{std::move(folder), std::string(name)}, {}};
            } else if (folder) {
                library.empty_folders.push_back(std::move(*folder));
            }
            continue;
        }
        // After the first section every other line belongs to a preset, so the key lines must come
        // before it.
        if (open) {
            open->lines.push_back(line->text);
            continue;
        }
        const std::string_view content = text::trim_unicode(line->text.substr(0, line->text.find('#')));
        if (content.empty()) continue;
        const auto eq = content.find('=');
        const std::string_view key =
            eq == std::string_view::npos ? std::string_view{} : text::trim_unicode(content.substr(0, eq));
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : text::trim_unicode(content.substr(eq + 1));
        const std::string prefix = "line " + std::to_string(line->number) + ": ";
        if (eq != std::string_view::npos && key == "product") {
            library.product = std::string(value);
        } else if (eq != std::string_view::npos && key == "version") {
            library.version = std::string(value);
        } else if (eq != std::string_view::npos && key == "library") {
            // Anything but LIBRARY_VERSION is refused, with the line number in the message.
            if (text::parse_u32(value, true) != LIBRARY_VERSION) {
                return fail(prefix + "preset library version \"" + std::string(value) +
                            "\" is not supported (this build reads version " + std::to_string(LIBRARY_VERSION) + ")");
            }
            versioned = true;
        } else {
            return fail(prefix + "expected `library = " + std::to_string(LIBRARY_VERSION) +
                        "` or a `[folder/name]` section, found \"" + std::string(content) + "\"");
        }
    }
    close_section(library, open);
    // The library line is required; product and version may be absent, and a repeated key keeps
    // its last value.
    if (!versioned) return fail("no `library = ...` line");
    return library;
}

LibraryExport export_library(const PresetStore& store, const std::optional<AppVersion>& app) {
    LibraryExport out;
    std::string& text = out.text;
    text.append(LIBRARY_HEADER).append("\nlibrary = ").append(std::to_string(LIBRARY_VERSION)).append("\n");
    if (app) {
        text.append("\nproduct = ").append(app->product).append("\nversion = ").append(app->version).append("\n");
    }
    for (const Folder& folder : store.tree()) {
        std::size_t written = 0;
        for (const std::string& name : folder.presets) {
            const PresetPath path{folder.name, name};
            // Only a preset goes into a library that users share: an entry that can't be read, or
            // whose text is something else (a link to any file on the system can sit among the
            // presets), is left out.
            const auto stored = store.read(path);
            if (!stored || !Preset::parse(*stored)) {
                ++out.left_out;
                continue;
            }
            // The stored text loses its trailing white space; parsing adds back a single newline
            // when the section closes.
            text.append("\n[").append(path.display()).append("]\n").append(trim_end(*stored)).append("\n");
            ++written;
        }
        // A named folder that gave no section (empty, or none of its entries were presets) is
        // declared, so that an import still makes it.
        if (folder.name && written == 0) text.append("\n[").append(*folder.name).append("/]\n");
        out.presets += written;
    }
    return out;
}

std::string left_out_note(std::size_t left_out) {
    // Empty when nothing was left out, so the note can be appended to a message as is.
    if (left_out == 0) return {};
    return " (" + std::to_string(left_out) + " left out)";
}

// Finds the index of the import entry for a folder, or makes one. The root is found by its missing
// name and, if absent, inserted at index 0. A named folder is validated and matched ignoring case,
// so a library's "bass" lands in a store's "Bass". Only an unknown name is created in the store
// and appended.
Result<std::size_t> folder_index(PresetStore& store, std::vector<ImportFolder>& folders,
                                 const std::optional<std::string>& folder) {
    if (!folder) {
        for (std::size_t i = 0; i < folders.size(); ++i) {
            if (!folders[i].name) return i;
        }
        folders.insert(folders.begin(), ImportFolder{});
        return std::size_t{0};
    }
    auto valid = valid_folder_name(*folder);
    if (!valid) return fail(std::move(valid).error());
    std::string lower = unicode_lower(*valid);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (folders[i].name && folders[i].lower_name == lower) return i;
    }
    if (auto added = store.add_folder(*valid); !added) return fail(std::move(added).error());
    folders.push_back(ImportFolder{std::move(*valid), std::move(lower), {}, {}});
    return folders.size() - 1;
}

LibraryImport import_library(PresetStore& store, const Library& library, const std::optional<AppVersion>& app) {
    LibraryImport result;
    std::vector<ImportFolder> folders;
    for (const Folder& f : store.tree()) {
        // Each store folder's preset names are kept lowercased so that clashes are found ignoring
        // case.
        ImportFolder entry{f.name, f.name ? unicode_lower(*f.name) : std::string(), {}, {}};
        for (const std::string& p : f.presets) entry.lower_names.insert(unicode_lower(p));
        folders.push_back(std::move(entry));
    }
    // The root gets an entry even when the store's tree has none, placed first.
    if (std::none_of(folders.begin(), folders.end(), [](const ImportFolder& f) { return !f.name; })) {
        folders.insert(folders.begin(), ImportFolder{});
    }

    // Declared folders are made first; one that fails is recorded as a problem and the rest go on.
    for (const std::string& name : library.empty_folders) {
        if (auto index = folder_index(store, folders, name); !index) {
            result.problems.push_back("folder " + in_quotes(name) + ": " + index.error().message);
        }
    }

    for (const auto& section : library.sections) {
        const PresetPath& path = section.first;
        const std::string& text = section.second;
        const auto refuse = [&](const std::string& message) {
            result.problems.push_back(in_quotes(path.display()) + ": " + message);
        };
        auto name = valid_name(path.name);
        if (!name) {
            refuse(name.error().message);
            continue;
        }
        auto preset = Preset::parse(text);
        if (!preset) {
            refuse(preset.error().message);
            continue;
        }
        if (app) {
            if (auto accepted = app->accepts(preset->product, preset->version); !accepted) {
                refuse(accepted.error().message);
                continue;
            }
        }
        auto index = folder_index(store, folders, path.folder);
        if (!index) {
            refuse(index.error().message);
            continue;
        }
        ImportFolder& entry = folders[*index];
        std::string chosen = *name;
        std::string lower = unicode_lower(chosen);
        if (entry.lower_names.contains(lower)) {
            // Numbering per lowercased base name starts at 2 and is remembered: with "Pad" in the
            // folder, two more "Pad" sections become "Pad 2" and "Pad 3", and a number already
            // taken is skipped.
            std::size_t& next = entry.next_number.try_emplace(lower, 2).first->second;
            for (;; ++next) {
                chosen = *name + " " + std::to_string(next);
                lower = unicode_lower(chosen);
                if (!entry.lower_names.contains(lower)) break;
            }
        }
        // The preset goes under entry.name, the spelling the store already has for the folder.
        if (auto written = store.write(PresetPath{entry.name, chosen}, text); !written) {
            refuse(written.error().message);
            continue;
        }
        ++result.imported;
        if (chosen != *name) ++result.renamed;
        entry.lower_names.insert(std::move(lower));
    }
    return result;
}

std::string LibraryImport::summary() const {
    // For example, 1 import, 0 renamed and 2 problems give "Imported 1 preset (2 skipped: "
    // followed by the first problem and ")"; only the first problem's text is shown.
    std::string out = "Imported " + std::to_string(imported) + " preset" + (imported == 1 ? "" : "s");
    std::vector<std::string> parts;
    if (renamed != 0) parts.push_back(std::to_string(renamed) + " renamed");
    if (!problems.empty()) parts.push_back(std::to_string(problems.size()) + " skipped: " + problems.front());
    if (!parts.empty()) {
        out += " (";
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) out += ", ";
            out += parts[i];
        }
        out += ")";
    }
    return out;
}

Result<void> check_library(const AppVersion& app, const Library& library) {
    // Checks the product and version the library declared against the app's.
    return app.accepts(library.product, library.version);
}

}  // namespace skeinframe
