/*
 * Builds the per-instance shared state from a product's parameter table. If the id table cannot be
 * built, the full reason goes to stderr, prefixed by the plug-in id, and the caller gets only a
 * short failure.
 */
#include "skeinframe_clap/clap_shared.hpp"

#include <cstdio>
#include <string>

namespace skeinframe {

// Builds "id: detail\n" in one string, reserving 3 extra bytes for ": " and the newline, so a
// single fwrite emits the whole line.
void write_detail(std::string_view plugin_id, std::string_view detail) {
    std::string line;
    line.reserve(plugin_id.size() + detail.size() + 3);
    line.append(plugin_id).append(": ").append(detail).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

Result<std::unique_ptr<ClapShared>> ClapShared::make(std::span<const ParamSpec> params, std::string_view plugin_id) {
    auto ids = ParamIds::make(params);
    if (!ids) {
        write_detail(plugin_id, ids.error().message);
        return fail("invalid parameter table (details on stderr)");
    }
    auto shared = std::make_unique<ClapShared>();
    shared->ids = std::move(*ids);
    return shared;
}

}  // namespace skeinframe
