#pragma once
// The table from the host's parameter ids to positions in the product's table: the one place
// where an id becomes a position.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "skeinframe_base/result.hpp"
#include "skeinframe_model/param_index.hpp"
#include "skeinframe_model/param_spec.hpp"

namespace skeinframe {

/// (id, position) pairs sorted by id, then position. Built once per instance; read-only after.
class ParamIds {
public:
    /// The table of `params`; fails naming the first parameter without an id, or the first two
    /// parameters (lower position first) that share one.
    static Result<ParamIds> make(std::span<const ParamSpec> params);

    /// The position of the parameter with host id `id`.
    std::optional<ParamIndex> index(ParamId id) const noexcept {
        const ParamIndex at = position(id);
        if (at == NONE) return std::nullopt;
        return at;
    }
    /// The same without the optional, NONE for an unknown id: the audio thread's lookup for every
    /// host event. Small ids (those of most products) are looked up directly.
    ParamIndex position(ParamId id) const noexcept {
        const std::uint32_t n = id_value(id);
        return n < direct_.size() ? direct_[n] : search(id);
    }
    /// No parameter: beyond every product's table.
    static constexpr ParamIndex NONE = ParamIndex{~std::uint32_t{0}};
    std::span<const std::pair<ParamId, ParamIndex>> pairs() const noexcept { return pairs_; }

private:
    /// Ids below this get a place in the direct table.
    static constexpr std::uint32_t DIRECT_LIMIT = 1024;
    ParamIndex search(ParamId id) const noexcept;

    std::vector<std::pair<ParamId, ParamIndex>> pairs_;
    std::vector<ParamIndex> direct_;  // position by id, up to the largest small id; NONE where none
};

}  // namespace skeinframe
