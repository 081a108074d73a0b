#pragma once
// A named set of parameter values with a few descriptive texts, and its text form
// (".preset" files: "key = value" lines, "#" comments, "p<id> = <value>" per parameter).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skeinframe_base/result.hpp"
#include "skeinframe_model/param_spec.hpp"

namespace skeinframe {

/// The first line the writer puts on every preset text.
inline constexpr std::string_view PRESET_HEADER = "# skeinframe preset";
/// The preset text format this build writes and reads.
inline constexpr unsigned PRESET_FORMAT = 1;

/// One parameter value of a preset: the parameter's host id and the value.
struct PresetValue {
    ParamId id{};
    float value = 0.0f;
    friend bool operator==(const PresetValue&, const PresetValue&) = default;
};

/// A parsed or captured preset.
struct Preset {
    std::string name;
    /// In the order read or captured; ids may repeat and need not be in the table.
    std::vector<PresetValue> values;
    std::optional<std::string> product;
    std::optional<std::string> version;  ///< "major.minor.patch" of the product that made it
    std::optional<std::string> category;
    std::optional<std::string> author;
    std::optional<std::string> comment;

    /// Reads a preset text; fails with the message of the first bad line, or when the text is
    /// not UTF-8 or has no "name" line.
    static Result<Preset> parse(std::string_view text);
    /// The current values of a table as a preset of that name (no optional texts).
    static Preset capture(std::string name, std::span<const ParamSpec> params, std::span<const float> values);

    /// The preset text, with each known parameter's name (and value label) as a comment.
    std::string to_text(std::span<const ParamSpec> params) const;
    /// One value per parameter of the table: the first value given for its id that is a number
    /// (the infinities included), clamped (and rounded for the discrete kinds); the default when
    /// there is none.
    std::vector<float> values_for(std::span<const ParamSpec> params) const;

    friend bool operator==(const Preset&, const Preset&) = default;
};

/// A preset built into a product: the factory folder it is listed in, its name and its text.
struct FactoryPreset {
    std::string_view folder;
    std::string_view name;
    std::string_view text;
};

/// A text folded to one line: pieces between line breaks trimmed, empty ones dropped, joined by one blank.
std::string one_line(std::string_view text);

/// The problems of a product's factory presets (duplicate names, parse failures, names and
/// categories that disagree with the listing, unknown ids, values out of range, texts that
/// don't survive a round trip); empty when the set is sound.
std::vector<std::string> check_factory(std::span<const FactoryPreset> presets, std::span<const ParamSpec> params);

}  // namespace skeinframe
