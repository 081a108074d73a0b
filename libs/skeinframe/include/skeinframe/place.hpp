#pragma once
// Where the editor's current preset comes from.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace skeinframe {

/// A factory preset in its factory folder, or a user preset in a sub-folder (none: the root,
/// which the browser labels "Uncategorised").
struct Place {
    enum class Kind : std::uint8_t { Factory, User };
    Kind kind = Kind::User;
    /// Factory: the factory folder (always set). User: the sub-folder, none for the root.
    std::optional<std::string> folder;

    static Place factory(std::string folder) { return {Kind::Factory, std::move(folder)}; }
    static Place user(std::optional<std::string> folder) { return {Kind::User, std::move(folder)}; }

    friend bool operator==(const Place&, const Place&) = default;
};

}  // namespace skeinframe
