#pragma once
// How the editor's own messages quote a name: in typographic double quotes.

#include <string>
#include <string_view>

namespace skeinframe {

/// “name”.
inline std::string in_quotes(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 6);
    out.append("\u201C").append(name).append("\u201D");
    return out;
}

}  // namespace skeinframe
