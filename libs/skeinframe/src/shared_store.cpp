/*
 * Forwards every store operation to the one object held in cell_. Queries take borrow() and
 * changes take borrow_mut(). Results and errors come back unchanged, so every holder of this
 * handle works on the same store.
 */
#include "skeinframe/shared_store.hpp"

namespace skeinframe {

// Each borrow is a temporary that ends with the full expression, so it is held only for the
// forwarded call.
std::vector<Folder> SharedStore::tree() const { return (*cell_.borrow())->tree(); }
std::optional<std::string> SharedStore::read(const PresetPath& path) const { return (*cell_.borrow())->read(path); }
std::optional<std::string> SharedStore::problem() const { return (*cell_.borrow())->problem(); }
bool SharedStore::exists(const PresetPath& path) const { return (*cell_.borrow())->exists(path); }

Result<void> SharedStore::write(const PresetPath& path, std::string_view text) {
    return (*cell_.borrow_mut())->write(path, text);
}
Result<void> SharedStore::remove(const PresetPath& path) { return (*cell_.borrow_mut())->remove(path); }
Result<void> SharedStore::add_folder(std::string_view name) { return (*cell_.borrow_mut())->add_folder(name); }
Result<void> SharedStore::rename_folder(std::string_view old_name, std::string_view new_name) {
    return (*cell_.borrow_mut())->rename_folder(old_name, new_name);
}
Result<void> SharedStore::remove_folder(std::string_view name) { return (*cell_.borrow_mut())->remove_folder(name); }
Result<void> SharedStore::rename(const PresetPath& path, std::string_view new_name) {
    return (*cell_.borrow_mut())->rename(path, new_name);
}
Result<void> SharedStore::move_to(const PresetPath& path, std::optional<std::string_view> folder) {
    return (*cell_.borrow_mut())->move_to(path, folder);
}
Result<std::string> SharedStore::create_folder() { return (*cell_.borrow_mut())->create_folder(); }

}  // namespace skeinframe
