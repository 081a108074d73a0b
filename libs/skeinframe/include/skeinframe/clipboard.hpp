#pragma once
// Where the editor's text fields paste from.

#include <optional>
#include <string>

namespace skeinframe {

/// A clipboard service; the editor holds none unless one is installed.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    /// The clipboard's text, none when it holds no text.
    virtual std::optional<std::string> text() = 0;
};

}  // namespace skeinframe
