/*
 * Keeps presets in memory as a map from an optional folder name, where no name is the root, to a
 * map from preset name to its text. The constructor creates the root entry and no method here
 * removes it, so tree() always lists the root first, followed by the named folders in
 * case-insensitive order.
 */
#include "skeinframe/memory_store.hpp"

#include "skeinframe/preset_names.hpp"

namespace skeinframe {

MemoryStore::MemoryStore() { folders_[std::nullopt]; }

std::vector<Folder> MemoryStore::tree() const {
    std::vector<Folder> out;
    std::vector<std::string> named;
    for (const auto& [name, presets] : folders_) {
        if (!name) {
            Folder root;
            for (const auto& [preset, text] : presets) root.presets.push_back(preset);
            out.push_back(std::move(root));
        } else {
            named.push_back(*name);
        }
    }
    sort_names(named);
    for (auto& name : named) {
        Folder f;
        for (const auto& [preset, text] : folders_.at(name)) f.presets.push_back(preset);
        f.name = std::move(name);
        out.push_back(std::move(f));
    }
    return out;
}

std::optional<std::string> MemoryStore::read(const PresetPath& path) const {
    const auto folder = folders_.find(path.folder);
    if (folder == folders_.end()) return std::nullopt;
    const auto preset = folder->second.find(path.name);
    if (preset == folder->second.end()) return std::nullopt;
    return preset->second;
}

Result<void> MemoryStore::write(const PresetPath& path, std::string_view text) {
    // The path is validated first and the store keeps its trimmed form; writing into an absent
    // folder creates that folder.
    return valid_path(path).transform([&](const PresetPath& p) { folders_[p.folder][p.name] = std::string(text); });
}

Result<void> MemoryStore::remove(const PresetPath& path) {
    const auto folder = folders_.find(path.folder);
    if (folder == folders_.end() || folder->second.erase(path.name) == 0) {
        return fail("no preset \"" + path.display() + "\"");
    }
    return ok();
}

Result<void> MemoryStore::add_folder(std::string_view name) {
    auto valid = valid_folder_name(name);
    if (!valid) return fail(std::move(valid).error());
    if (folders_.contains(*valid)) return fail("a folder called \"" + *valid + "\" already exists");
    folders_[*valid];
    return ok();
}

Result<void> MemoryStore::rename_folder(std::string_view old_name, std::string_view new_name) {
    auto valid = valid_folder_name(new_name);
    if (!valid) return fail(std::move(valid).error());
    const auto old = folders_.find(std::string(old_name));
    if (old == folders_.end()) return fail("no folder \"" + std::string(old_name) + "\"");
    // Renaming to the same name succeeds here, before the duplicate check that would otherwise
    // refuse it because the old folder exists.
    if (*valid == old_name) return ok();
    if (folders_.contains(*valid)) return fail("a folder called \"" + *valid + "\" already exists");
    // The presets are moved out before the erase, which invalidates the iterator old.
    auto presets = std::move(old->second);
    folders_.erase(old);
    folders_[*valid] = std::move(presets);
    return ok();
}

Result<void> MemoryStore::remove_folder(std::string_view name) {
    // A string key is never the root, so the root can't be removed this way.
    if (folders_.erase(std::string(name)) == 0) return fail("no folder \"" + std::string(name) + "\"");
    return ok();
}

bool MemoryStore::has_folder(std::string_view name) const { return folders_.contains(std::string(name)); }

}  // namespace skeinframe
