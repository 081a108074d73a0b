#pragma once
// The asset store: pictures that are not built in arrive here by name. One store per thread;
// pictures drawn on one thread never see assets provided on another.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skeinframe::assets {

/// The bytes of one provided asset, shared with whoever still draws from them.
using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

/// Asks for an asset: a name is reported through take_wanted once per thread, ever.
void want(std::string_view name);
/// The names asked for since the last call, in the order first asked for.
std::vector<std::string> take_wanted();
/// The bytes provided under a name; null when none were.
Bytes get(std::string_view name);
/// Stores a copy of the bytes under the name (replacing an earlier entry) and raises the generation.
void provide(std::string_view name, std::span<const std::uint8_t> bytes);
/// How many assets have been provided on this thread.
std::uint64_t generation();

}  // namespace skeinframe::assets
