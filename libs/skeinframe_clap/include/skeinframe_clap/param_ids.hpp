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
    std::optional<ParamIndex> index(std::uint32_t id) const noexcept;
    /// The sorted pairs.
    std::span<const std::pair<std::uint32_t, ParamIndex>> pairs() const noexcept { return pairs_; }

private:
    std::vector<std::pair<std::uint32_t, ParamIndex>> pairs_;
};

} // namespace skeinframe
