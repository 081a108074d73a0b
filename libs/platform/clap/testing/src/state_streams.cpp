/*
 * Wraps memory as CLAP output and input stream records so a plug-in's save and load can be driven.
 * Each call moves at most chunk bytes, which makes the plug-in loop until all its data is through.
 */
#include "platform_clap_testing/state_streams.hpp"

#include <algorithm>
#include <cstring>

#include "platform_clap/stream.hpp"

namespace skeinframe::clap::testing {

namespace {
struct Sink {
    std::vector<std::uint8_t> bytes;
    std::size_t chunk;
};
struct Source {
    std::span<const std::uint8_t> bytes;
    std::size_t chunk;
    std::size_t pos = 0;
};
}  // namespace

std::optional<std::vector<std::uint8_t>> save_state(const clap_plugin* plugin, const clap_plugin_state& state,
                                                    std::size_t chunk) {
    Sink sink{{}, chunk};
    const clap_ostream out{&sink, [](const clap_ostream* s, const void* buffer, std::uint64_t n) -> std::int64_t {
                               auto& me = *static_cast<Sink*>(s->ctx);
                               // With chunk 7, a write of 20 bytes takes 7 and returns 7, so the
                               // plug-in must call again for the other 13.
                               const std::size_t k = std::min<std::uint64_t>(n, me.chunk);
                               const auto* from = static_cast<const std::uint8_t*>(buffer);
                               me.bytes.insert(me.bytes.end(), from, from + k);
                               return static_cast<std::int64_t>(k);
                           }};
    if (!state.save(plugin, &out)) return std::nullopt;
    return std::move(sink.bytes);
}

bool load_state(const clap_plugin* plugin, const clap_plugin_state& state, std::span<const std::uint8_t> bytes,
                std::size_t chunk) {
    Source source{bytes, chunk};
    const clap_istream in{&source, [](const clap_istream* s, void* buffer, std::uint64_t n) -> std::int64_t {
                              auto& me = *static_cast<Source*>(s->ctx);
                              // The bytes left also bound the read, so at the end k is 0 and the
                              // returned 0 marks end of stream.
                              const std::size_t k = std::min<std::uint64_t>({n, me.chunk, me.bytes.size() - me.pos});
                              // memcpy is skipped for k of 0, since an empty span's data pointer
                              // may be null.
                              if (k != 0) std::memcpy(buffer, me.bytes.data() + me.pos, k);
                              me.pos += k;
                              return static_cast<std::int64_t>(k);
                          }};
    return state.load(plugin, &in);
}

}  // namespace skeinframe::clap::testing
