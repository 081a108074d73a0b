#pragma once
// A preset store held in memory, for products and hosts without a preset folder on disk.

#include <map>
#include <optional>
#include <string>

#include "skeinframe/preset_store.hpp"

namespace skeinframe {

/// Folders (the root, none, first; then names in byte order) of presets by name (byte order).
/// Starts with the empty root folder alone.
class MemoryStore final : public PresetStore {
public:
    MemoryStore();

    std::vector<Folder> tree() const override;
    std::optional<std::string> read(const PresetPath& path) const override;
    Result<void> write(const PresetPath& path, std::string_view text) override;
    Result<void> remove(const PresetPath& path) override;
    Result<void> add_folder(std::string_view name) override;
    Result<void> rename_folder(std::string_view old_name, std::string_view new_name) override;
    Result<void> remove_folder(std::string_view name) override;

    /// True when a sub-folder of exactly this name exists.
    bool has_folder(std::string_view name) const;

private:
    std::map<std::optional<std::string>, std::map<std::string, std::string>> folders_;
};

}  // namespace skeinframe
