/*
 * Builds the default preset store as a directory store for the vendor and product. It returns null
 * when DirStore::default_for finds no location.
 */
#include "skeinframe_clap/main_thread.hpp"

#include "skeinframe_host_native/dir_store.hpp"

namespace skeinframe {

std::unique_ptr<PresetStore> default_preset_store(std::string_view vendor, std::string_view product) {
    std::optional<DirStore> store = DirStore::default_for(vendor, product);
    if (!store) return nullptr;
    return std::make_unique<DirStore>(std::move(*store));
}

}  // namespace skeinframe
