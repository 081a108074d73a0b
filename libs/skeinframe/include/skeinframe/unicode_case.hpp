#pragma once
// Full Unicode lower case, for comparing names regardless of letter case.

#include <string>
#include <string_view>

namespace skeinframe {

/// The full Unicode lower case of a UTF-8 text (root locale: "ΣΑΣ" gives "σας", "İ" gives
/// "i̇"); ill-formed bytes are kept as they are.
std::string unicode_lower(std::string_view text);

}  // namespace skeinframe
