#pragma once
// A preset store that forwards to one store shared with the editor's preset session.

#include <memory>

#include "skeinframe/preset_store.hpp"
#include "skeinframe_base/cell.hpp"

namespace skeinframe {

/// The shared cell that owns the session's store.
using PresetStoreCell = Shared<std::unique_ptr<PresetStore>>;

/// Forwards every operation to the store in the cell: reads under a shared borrow, changes under
/// an exclusive one, each held only for the call. A conflicting borrow stops the program.
class SharedStore final : public PresetStore {
public:
    explicit SharedStore(PresetStoreCell cell) : cell_(std::move(cell)) {}

    std::vector<Folder> tree() const override;
    std::optional<std::string> read(const PresetPath& path) const override;
    Result<void> write(const PresetPath& path, std::string_view text) override;
    Result<void> remove(const PresetPath& path) override;
    Result<void> add_folder(std::string_view name) override;
    Result<void> rename_folder(std::string_view old_name, std::string_view new_name) override;
    Result<void> remove_folder(std::string_view name) override;
    std::optional<std::string> problem() const override;
    bool exists(const PresetPath& path) const override;
    Result<void> rename(const PresetPath& path, std::string_view new_name) override;
    Result<void> move_to(const PresetPath& path, std::optional<std::string_view> folder) override;
    Result<std::string> create_folder() override;

private:
    PresetStoreCell cell_;
};

}  // namespace skeinframe
