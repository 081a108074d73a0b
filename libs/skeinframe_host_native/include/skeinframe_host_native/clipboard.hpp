#pragma once
// The native window host's clipboard.

#include <optional>
#include <string>

#include "skeinframe/clipboard.hpp"

namespace skeinframe::clipboard {

/// The system clipboard as the editor's text fields see it: it holds no text here.
class System final : public Clipboard {
public:
    std::optional<std::string> text() override { return std::nullopt; }
};

}  // namespace skeinframe::clipboard
