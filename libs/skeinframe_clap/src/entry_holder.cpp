/*
 * Counts the entry's init/deinit calls under one mutex. The first successful init builds the
 * descriptor and publishes its pointer atomically; later inits only count, and the last deinit
 * unpublishes and destroys it. A build that throws leaves the holder broken for good.
 */
#include "skeinframe_clap/entry_holder.hpp"

#include "platform_clap/factory.hpp"

namespace skeinframe {

// The caller must hold mutex_.
bool EntryHolder::init_locked() noexcept {
    if (broken_) return false;
    if (initialised_) {
        ++count_;
        return true;
    }
    try {
        descriptor_ = build_();
    } catch (...) {
        // A failure half-way leaves nothing to trust: the holder stays unusable.
        broken_ = true;
        return false;
    }
    // The release store lets a reader that loads the pointer with acquire see the fully built
    // descriptor.
    published_.store(descriptor_->get(), std::memory_order_release);
    initialised_ = true;
    count_ = 1;
    return true;
}

bool EntryHolder::init() noexcept {
    const std::lock_guard lock(mutex_);
    return init_locked();
}

void EntryHolder::deinit() noexcept {
    const std::lock_guard lock(mutex_);
    if (broken_ || !initialised_) return;
    if (count_ >= 2) {
        --count_;
        return;
    }
    // Unpublishes before the reset, so the pointer is cleared before the descriptor is destroyed.
    published_.store(nullptr, std::memory_order_release);
    descriptor_.reset();
    initialised_ = false;
    count_ = 0;
}

const void* EntryHolder::get_factory(const char* id, const void* factory) noexcept {
    // A null id answers null without taking the lock.
    if (!id) return nullptr;
    const std::lock_guard lock(mutex_);
    // Initialises on demand, setting count_ to 1 on that path, so one later deinit tears it down.
    if (!initialised_ && !init_locked()) return nullptr;
    return std::strcmp(id, clap::CLAP_PLUGIN_FACTORY_ID) == 0 ? factory : nullptr;
}

std::uint32_t EntryHolder::count() const noexcept {
    const std::lock_guard lock(mutex_);
    return count_;
}

bool EntryHolder::initialised() const noexcept {
    const std::lock_guard lock(mutex_);
    return initialised_;
}

}  // namespace skeinframe
