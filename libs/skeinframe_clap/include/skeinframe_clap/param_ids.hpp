#pragma once
// The table from the host's parameter ids to positions in the product's table.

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
    std::optional<ParamIndex> index(std::uint32_t id) const noexcept {
        const ParamIndex at = position(id);
        if (at == NONE) return std::nullopt;
        return at;
    }
    /// The same as a plain number, NONE for an unknown id. Small ids (those of most products)
    /// are looked up directly: this runs for every host event on the audio thread.
    ParamIndex position(std::uint32_t id) const noexcept { return id < direct_.size() ? direct_[id] : search(id); }
    static constexpr ParamIndex NONE = ~ParamIndex{0};
    /// The sorted pairs.
    std::span<const std::pair<std::uint32_t, ParamIndex>> pairs() const noexcept { return pairs_; }

private:
    /// Ids below this get a place in the direct table.
    static constexpr std::uint32_t DIRECT_LIMIT = 1024;
    ParamIndex search(std::uint32_t id) const noexcept;

    std::vector<std::pair<std::uint32_t, ParamIndex>> pairs_;
    std::vector<ParamIndex> direct_;  // position by id, up to the largest small id; NONE where none
};

} // namespace skeinframe
