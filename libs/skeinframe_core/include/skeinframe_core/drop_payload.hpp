#pragma once
// What a drag and drop onto the editor carries.

#include <cstdint>
#include <filesystem>
#include <utility>
#include <variant>
#include <vector>

namespace skeinframe {

/// The content of a drop: a list of file paths (all that this platform's window host makes) or a
/// list of numbers.
struct DropPayload {
    std::variant<std::vector<std::filesystem::path>, std::vector<std::uint32_t>> items;

    /// A drop of files, in the order given.
    static DropPayload files(std::vector<std::filesystem::path> paths) { return {std::move(paths)}; }
    /// A drop of numbers.
    static DropPayload values(std::vector<std::uint32_t> values) { return {std::move(values)}; }

    /// The file paths of a drop of files; null for any other drop.
    const std::vector<std::filesystem::path>* file_list() const {
        return std::get_if<std::vector<std::filesystem::path>>(&items);
    }
    /// The numbers of a drop of numbers; null for any other drop.
    const std::vector<std::uint32_t>* value_list() const { return std::get_if<std::vector<std::uint32_t>>(&items); }

    friend bool operator==(const DropPayload&, const DropPayload&) = default;
};

}  // namespace skeinframe
