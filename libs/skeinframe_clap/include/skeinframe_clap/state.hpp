#pragma once
// The plug-in state blob: every parameter's value by host id, the editor's zoom and the
// editor's UI state as text pairs. Little-endian, no padding:
//
//   "KNFM", u32 version (3), u32 N, N × (u32 id, f32 value),
//   f32 zoom (version 2 on), u32 M, M × (u16 length, key bytes, u16 length, value bytes) (version 3)

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "skeinframe_base/result.hpp"
#include "skeinframe_clap/param_ids.hpp"
#include "skeinframe_model/param_spec.hpp"

namespace skeinframe::state {

/// The format version this build writes; versions 1 to VERSION are read.
inline constexpr std::uint32_t VERSION = 3;
/// The blob's first four bytes.
inline constexpr char MAGIC[4] = {'K', 'N', 'F', 'M'};
/// The most bytes a UI-state key or value keeps in a blob.
inline constexpr std::size_t MAX_TEXT = 65535;

/// The largest blob a load reads, in bytes, and the most UI-state pairs it takes. A real state
/// is a few hundred bytes; the largest one the editor state can make has four preset pairs whose
/// texts are cut to MAX_TEXT bytes (about 192 KiB) and one pair per page group of the layout, so
/// both limits leave room to spare for any layout of up to MAX_UI_PAIRS - 4 page groups with
/// short names. A crafted blob can cost no more than these allow.
inline constexpr std::size_t MAX_BLOB = std::size_t{1} << 20;
inline constexpr std::uint32_t MAX_UI_PAIRS = 4096;

/// One UI-state pair: key, value.
using UiPair = std::pair<std::string, std::string>;

/// Why a blob could not be read.
struct DecodeError {
    enum class Kind : std::uint8_t { BadMagic, UnsupportedVersion, Truncated, TooLarge, TooManyPairs };
    Kind kind = Kind::Truncated;
    /// The version found, for UnsupportedVersion; the pair count found, for TooManyPairs.
    std::uint32_t found = 0;

    /// "not skeinframe state (bad magic)", "state version {} is newer than this build supports
    /// ({})", "state is truncated", "state is larger than {} bytes" (MAX_BLOB) or "state has {}
    /// UI-state pairs, more than {}" (the count, MAX_UI_PAIRS).
    std::string text() const;
};

/// What a blob holds for this product.
struct DecodedState {
    /// (position, value) for each record whose id the table knows, in blob order.
    std::vector<std::pair<ParamIndex, float>> values;
    /// The zoom when the blob has a finite one, snapped to the nearest zoom step.
    std::optional<float> zoom;
    /// The UI-state pairs as UTF-8 (invalid sequences replaced); empty below version 3.
    std::vector<UiPair> ui;
};

/// The version-3 blob of `params` (in table order) with their current `values` (a missing
/// value is written as the parameter's default), the zoom and the UI pairs, each text cut to
/// MAX_TEXT bytes at a character boundary.
std::vector<std::uint8_t> encode(std::span<const ParamSpec> params, std::span<const float> values, float zoom,
                                 std::span<const UiPair> ui);

/// Reads a blob of version 1 to 3 of at most MAX_BLOB bytes; fails with the DecodeError's text.
/// Bytes after the last field the version needs are ignored.
Result<DecodedState> decode(std::span<const std::uint8_t> bytes, const ParamIds& ids);

/// Reads the UI-state part of a version-3 blob: `rest` starts at M, just after the zoom; more
/// than MAX_UI_PAIRS pairs are refused before any is read.
Result<std::vector<UiPair>> decode_ui(std::span<const std::uint8_t> rest);

}  // namespace skeinframe::state
