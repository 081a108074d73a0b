#pragma once
// Reading the display scale from the X resource database (the root window's RESOURCE_MANAGER).

#include <optional>
#include <string_view>

namespace skeinframe::window {

/// The value of "Xft.dpi" in a resource database text divided by 96: the display scale. None
/// when the resource is missing or not a positive finite number. The last entry wins, as in
/// xrdb.
std::optional<double> scale_from_resources(std::string_view resources);

}  // namespace skeinframe::window
