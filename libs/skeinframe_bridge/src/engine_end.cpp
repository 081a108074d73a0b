/*
 * Keeps the engine end's copy of the host values. publish_host writes both the cache and the
 * shared block, and commit_host flushes the dirty bits gathered in staged_ word by word. seed
 * picks the editor's value while a reseed is pending.
 */
#include "skeinframe_bridge/engine_end.hpp"

#include "skeinframe_base/fatal.hpp"

namespace skeinframe {

EngineEnd::EngineEnd(RingConsumer ring, std::shared_ptr<native::Shared> shared, TelemetryTap tap)
    : ring_(std::move(ring)),
      shared_(std::move(shared)),
      tap_(std::move(tap)),
      cache_(shared_->count()),
      host_words_(shared_->host_words()),
      staged_(shared_->dirty_words(), 0) {
    // Starts the cache from the shared host values, which equal the defaults when the block is
    // new.
    for (std::size_t i = 0; i < cache_.size(); ++i) cache_[i] = shared_->host_value(param_index(i));
}

void EngineEnd::publish_host(ParamIndex index, float value) noexcept {
    if (index_of(index) >= cache_.size()) fatal("host value for a parameter outside the table");
    cache_[index_of(index)] = value;
    shared_->publish_host(index, value);
}

void EngineEnd::commit_host() noexcept {
    // Skips the scan over the dirty words when nothing was staged since the last commit.
    if (!any_staged_) return;
    for (std::size_t w = 0; w < staged_.size(); ++w) {
        if (staged_[w] == 0) continue;
        shared_->mark_dirty(w, staged_[w]);
        staged_[w] = 0;
    }
    any_staged_ = false;
}

float EngineEnd::seed(ParamIndex index) const noexcept {
    if (index_of(index) >= cache_.size()) fatal("seed of a parameter outside the table");
    // While the reseed flag is up, the editor's loaded value is newer than the cache, because
    // Link::drain refreshes the cache only when it takes that flag.
    return shared_->reseed_raised() ? shared_->ui_value(index) : cache_[index_of(index)];
}

}  // namespace skeinframe
