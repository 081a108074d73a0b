#pragma once
// What the processor of an instance receives for one block, and what it answers.

#include <cstdint>
#include <string_view>

#include "platform_clap/audio_pair.hpp"
#include "platform_clap/event_lists.hpp"
#include "platform_clap/process.hpp"

namespace skeinframe::clap {

/// One `process` call, translated: frame count, the checked port pair and the event lists.
struct ProcessBlock {
    std::uint32_t frames = 0;
    AudioPair audio;
    InputEvents in;
    OutputEvents out;
};

/// A process status, or the static text of a failure (the host then receives the error status).
struct ProcessAnswer {
    clap_process_status status = CLAP_PROCESS_CONTINUE;
    std::string_view error{};

    static constexpr ProcessAnswer with(clap_process_status s) noexcept { return {s, {}}; }
    static constexpr ProcessAnswer failed(std::string_view static_text) noexcept {
        return {CLAP_PROCESS_ERROR, static_text};
    }
    constexpr bool ok() const noexcept { return error.empty(); }
};

}  // namespace skeinframe::clap
