/*
 * A per-thread store of asset bytes by name. want queues each name once, take_wanted drains that
 * queue, provide copies bytes in and bumps the generation, and get hands back the shared bytes, or
 * null when none were provided.
 */
#include "skeinframe_core/assets.hpp"

#include <map>
#include <set>
#include <utility>

namespace skeinframe::assets {

namespace {

struct Store {
    std::vector<std::string> wanted;           // in the order first asked for
    std::set<std::string, std::less<>> asked;  // every name ever asked for
    std::map<std::string, Bytes, std::less<>> assets;
    std::uint64_t generation = 0;
};

Store& store() {
    thread_local Store s;
    return s;
}

}  // namespace

void want(std::string_view name) {
    Store& s = store();
    if (s.asked.contains(name)) return;
    s.asked.emplace(name);
    s.wanted.emplace_back(name);
}

// This drains the queue, but asked keeps every name, so a name taken once is never queued again.
std::vector<std::string> take_wanted() { return std::exchange(store().wanted, {}); }

Bytes get(std::string_view name) {
    const Store& s = store();
    const auto it = s.assets.find(name);
    return it == s.assets.end() ? nullptr : it->second;
}

void provide(std::string_view name, std::span<const std::uint8_t> bytes) {
    Store& s = store();
    auto copy = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    if (const auto it = s.assets.find(name); it != s.assets.end()) it->second = std::move(copy);
    else s.assets.emplace(std::string(name), std::move(copy));
    // Every provide counts, a replacement of existing bytes included, so a generation read earlier
    // differs from any later one after new bytes arrive.
    ++s.generation;
}

std::uint64_t generation() { return store().generation; }

}  // namespace skeinframe::assets
