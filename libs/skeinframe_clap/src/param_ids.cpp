/*
 * Maps host parameter ids to parameter positions. make collects (id, position) pairs, sorts them
 * by id for binary search, and rejects a missing or repeated id with a message naming the
 * parameters. Ids below DIRECT_LIMIT also get a slot in direct_, a table indexed by id whose gaps
 * hold NONE. search is the binary-search path over the sorted pairs.
 */
#include "skeinframe_clap/param_ids.hpp"

#include <algorithm>
#include <string>

namespace skeinframe {

Result<ParamIds> ParamIds::make(std::span<const ParamSpec> params) {
    ParamIds ids;
    ids.pairs_.reserve(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        // A spec without an id fails the whole table; its position and name go into the message.
        if (params[i].id == ParamSpec::NO_ID) {
            return fail("param " + std::to_string(i) + " (\"" + std::string(params[i].name) +
                        "\") has no id. Give every ParamSpec a stable `.id(n)`; hosts save automation and "
                        "projects against it");
        }
        ids.pairs_.emplace_back(params[i].id, param_index(i));
    }
    // After sorting, equal ids sit next to each other. For the fake ids 5, 8 and 1 at positions 0,
    // 1 and 2, the pairs become (1,2), (5,0), (8,1).
    std::sort(ids.pairs_.begin(), ids.pairs_.end());
    const auto same = std::adjacent_find(ids.pairs_.begin(), ids.pairs_.end(),
                                         [](const auto& a, const auto& b) { return a.first == b.first; });
    if (same != ids.pairs_.end()) {
        // same and same + 1 are the first two pairs that share an id; both names are reported.
        return fail("params \"" + std::string(params[index_of(same->second)].name) + "\" and \"" +
                    std::string(params[index_of((same + 1)->second)].name) + "\" share id " +
                    std::to_string(id_value(same->first)) + ". Param ids must be unique");
    }
    for (const auto& [id, at] : ids.pairs_) {
        const std::uint32_t n = id_value(id);
        // The pairs are in ascending id order, so once one id reaches the limit every later one
        // does too.
        if (n >= DIRECT_LIMIT) break;
        // The ids rise and are unique, so each resize only grows the table. For ids 1, 5 and 8 the
        // table ends with 9 slots, with NONE everywhere except slots 1, 5 and 8.
        ids.direct_.resize(std::size_t{n} + 1, NONE);
        ids.direct_[n] = at;
    }
    return ids;
}

ParamIndex ParamIds::search(ParamId id) const noexcept {
    const auto it = std::lower_bound(pairs_.begin(), pairs_.end(), id,
                                     [](const auto& pair, ParamId key) { return pair.first < key; });
    // An id that is absent, or larger than every stored id, gives NONE.
    if (it == pairs_.end() || it->first != id) return NONE;
    return it->second;
}

}  // namespace skeinframe
