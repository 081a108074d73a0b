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

    std::optional<ParamIndex> index(ParamId id) const noexcept;
    std::span<const std::pair<ParamId, ParamIndex>> pairs() const noexcept { return pairs_; }

private:
    std::vector<std::pair<ParamId, ParamIndex>> pairs_;
};

} // namespace skeinframe
