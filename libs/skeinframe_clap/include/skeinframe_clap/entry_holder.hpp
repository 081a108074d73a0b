#pragma once
// The library's entry state: whether it is initialised, how many `init` calls are outstanding,
// and the descriptor while initialised, all behind one mutex.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform_clap/entry_glue.hpp"
#include "platform_clap/factory.hpp"
#include "platform_clap/instance.hpp"
#include "skeinframe_clap/descriptor.hpp"

namespace skeinframe {

/// One per loaded library. `init`, `deinit` and the factory lookup may come from any thread;
/// the factory and the instances read the descriptor without the lock.
class EntryHolder {
public:
    /// Makes the descriptor when the holder initialises.
    using BuildDescriptor = std::unique_ptr<Descriptor> (*)();

    constexpr explicit EntryHolder(BuildDescriptor build) noexcept : build_(build) {}

    /// The first call builds the descriptor (count 1); later calls add 1. False once an earlier
    /// call failed while holding the lock and left the holder unusable.
    bool init() noexcept;
    /// Subtracts 1; the call that finds a count below 2 drops the descriptor. An uninitialised
    /// holder is left alone.
    void deinit() noexcept;
    /// `factory` when `id` is exactly "clap.plugin-factory", else null; an uninitialised holder
    /// first initialises itself as `init` does. A null id gives null without the lock.
    const void* get_factory(const char* id, const void* factory) noexcept;

    /// The descriptor while initialised, else null; no lock.
    const clap::clap_plugin_descriptor* descriptor() const noexcept {
        return published_.load(std::memory_order_acquire);
    }
    /// The outstanding init count, and whether the holder is initialised (for tests).
    std::uint32_t count() const noexcept;
    bool initialised() const noexcept;

private:
    bool init_locked() noexcept;

    mutable std::mutex mutex_;
    BuildDescriptor build_;
    // Guarded by mutex_, whatever thread calls.
    bool initialised_ = false;
    bool broken_ = false;
    std::uint32_t count_ = 0;
    std::unique_ptr<Descriptor> descriptor_;
    // descriptor_'s record while initialised; stored under the lock, read without it.
    std::atomic<const clap::clap_plugin_descriptor*> published_{nullptr};
};

/// The entry of a library holding the one plug-in of shell S (S::get_descriptor builds its
/// descriptor); the functions `clap::entry_of` and `clap::factory_of` make records of.
template <class S>
struct PluginEntry {
    static inline constinit EntryHolder HOLDER{&S::get_descriptor};

    static bool init(const char*) noexcept { return HOLDER.init(); }
    static void deinit() noexcept { HOLDER.deinit(); }
    static const void* get_factory(const char* id) noexcept {
        return HOLDER.get_factory(id, &clap::factory_of<PluginEntry>);
    }
    static std::uint32_t plugin_count() noexcept { return 1; }
    static const clap::clap_plugin_descriptor* plugin_descriptor(std::uint32_t index) noexcept {
        return index == 0 ? HOLDER.descriptor() : nullptr;
    }
    /// A new instance when the host is present and the id is the descriptor's, byte for byte.
    static const clap::clap_plugin* create_plugin(const clap::clap_host* host, const char* id) noexcept {
        const clap::clap_plugin_descriptor* d = HOLDER.descriptor();
        if (!host || !id || !d || std::strcmp(id, d->id) != 0) return nullptr;
        return clap::Instance<S>::create(host, d);
    }
};

}  // namespace skeinframe
