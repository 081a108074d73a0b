// Any bytes given to the library reader: it answers a library or a message and never crashes;
// a library it reads imports into a store whose export, leaving nothing out, reads back as a
// library again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "skeinframe/memory_store.hpp"
#include "skeinframe/preset_library.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)skeinframe::is_library(text);
    const auto library = skeinframe::parse_library(text);
    if (!library) return 0;
    constexpr skeinframe::AppVersion app{"Tallowin", "0.3.1"};
    (void)skeinframe::check_library(app, *library);

    skeinframe::MemoryStore store;
    const auto result = skeinframe::import_library(store, *library, std::nullopt);
    (void)result.summary();
    if (result.imported + result.problems.size() < library->sections.size()) std::abort();
    (void)skeinframe::import_library(store, *library, app);  // a second time: every name clashes

    // Only texts that read as presets were imported, so the export leaves none of them out.
    const auto exported = skeinframe::export_library(store, app);
    if (exported.left_out != 0) std::abort();
    const auto again = skeinframe::parse_library(exported.text);
    if (!again || again->sections.size() < exported.presets) std::abort();
    return 0;
}
