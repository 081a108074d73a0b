#include "skeinframe_clap/param_ids.hpp"

#include <algorithm>
#include <string>

namespace skeinframe {

Result<ParamIds> ParamIds::make(std::span<const ParamSpec> params) {
    ParamIds ids;
    ids.pairs_.reserve(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (params[i].id == ParamSpec::NO_ID) {
            return fail("param " + std::to_string(i) + " (\"" + std::string(params[i].name) +
                        "\") has no id. Give every ParamSpec a stable `.id(n)`; hosts save automation and "
                        "projects against it");
        }
        ids.pairs_.emplace_back(params[i].id, static_cast<ParamIndex>(i));
    }
    std::sort(ids.pairs_.begin(), ids.pairs_.end());
    const auto same = std::adjacent_find(ids.pairs_.begin(), ids.pairs_.end(),
                                         [](const auto& a, const auto& b) { return a.first == b.first; });
    if (same != ids.pairs_.end()) {
        return fail("params \"" + std::string(params[same->second].name) + "\" and \"" +
                    std::string(params[(same + 1)->second].name) + "\" share id " + std::to_string(same->first) +
                    ". Param ids must be unique");
    }
    for (const auto& [id, at] : ids.pairs_) {
        if (id >= DIRECT_LIMIT) break;
        ids.direct_.resize(id + 1, NONE);
        ids.direct_[id] = at;
    }
    return ids;
}

ParamIndex ParamIds::search(std::uint32_t id) const noexcept {
    const auto it = std::lower_bound(pairs_.begin(), pairs_.end(), id,
                                     [](const auto& pair, std::uint32_t key) { return pair.first < key; });
    if (it == pairs_.end() || it->first != id) return NONE;
    return it->second;
}

} // namespace skeinframe
