/*
 * Builds rename, move and new-folder on top of any PresetStore's basic operations: read, exists,
 * write, remove, tree and add_folder. rename and move_to validate the source and the target and
 * then hand both to relocate, which copies the preset and then deletes the original.
 */
#include "skeinframe/preset_store.hpp"

#include <algorithm>

#include "skeinframe/preset_names.hpp"
#include "skeinframe/unicode_case.hpp"

namespace skeinframe {

// If removing the source fails, the new copy is removed again, with that result ignored, and the
// original error is returned. The preset then stays under its old path.
Result<void> PresetStore::relocate(const PresetPath& from, const PresetPath& to) {
    if (from == to) return ok();
    const auto text = read(from);
    if (!text) return fail("no preset \"" + from.display() + "\"");
    if (exists(to)) return fail("a preset called \"" + to.display() + "\" already exists");
    if (auto w = write(to, *text); !w) return w;
    if (auto r = remove(from); !r) {
        (void)remove(to);
        return r;
    }
    return ok();
}

Result<void> PresetStore::rename(const PresetPath& path, std::string_view new_name) {
    auto from = valid_path(path);
    if (!from) return fail(std::move(from).error());
    return valid_path(PresetPath{from->folder, std::string(new_name)}).and_then([&](const PresetPath& to) {
        return relocate(*from, to);
    });
}

Result<void> PresetStore::move_to(const PresetPath& path, std::optional<std::string_view> folder) {
    auto from = valid_path(path);
    if (!from) return fail(std::move(from).error());
    PresetPath target{folder ? std::optional<std::string>(std::string(*folder)) : std::nullopt, from->name};
    return valid_path(target).and_then([&](const PresetPath& to) { return relocate(*from, to); });
}

Result<std::string> PresetStore::create_folder() {
    std::vector<std::string> taken;
    for (const Folder& f : tree()) {
        if (f.name) taken.push_back(unicode_lower(*f.name));
    }
    const auto is_taken = [&](const std::string& candidate) {
        return std::find(taken.begin(), taken.end(), unicode_lower(candidate)) != taken.end();
    };
    std::string candidate = "New Folder";
    // With t names taken there are t + 1 distinct candidates, so one of them is free, compared
    // case-insensitively. For example, with "new folder" and "new folder 2" taken, the result is
    // "New Folder 3".
    for (std::size_t n = 2; is_taken(candidate) && n <= taken.size() + 1; ++n) {
        candidate = "New Folder " + std::to_string(n);
    }
    return add_folder(candidate).transform([&] { return candidate; });
}

}  // namespace skeinframe
