#pragma once
// The audio-thread half of an instance: it exists between activate and deactivate, owns the
// engine, and runs each host block.

#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "platform_clap/event_batches.hpp"
#include "platform_clap/process_block.hpp"
#include "skeinframe_bridge/engine.hpp"
#include "skeinframe_bridge/link.hpp"
#include "skeinframe_clap/channel_copy.hpp"
#include "skeinframe_clap/clap_shared.hpp"
#include "skeinframe_clap/flush_to_zero.hpp"
#include "skeinframe_clap/host_event_sink.hpp"
#include "skeinframe_clap/param_value.hpp"

namespace skeinframe {

/// The failure of a pair that only 64-bit buffers serve.
inline constexpr std::string_view EXPECTED_F32 = "expected f32 audio";

/// Runs the product P's engine on the audio thread. Built on the main thread in activate and
/// dropped there in deactivate; between the two only the audio thread touches it. Nothing here
/// allocates, locks or makes a system call.
template <class P>
class ClapProcessor {
public:
    using EngineType = typename P::Engine;

    /// The processor of a seeded engine, with the link the main-thread half handed over.
    ClapProcessor(EngineType engine, Link link, ClapShared& shared) noexcept
        : engine_(std::move(engine)), link_(std::move(link)), shared_(shared) {}

    void start_processing() noexcept { shared_.processing.set(true); }
    void stop_processing() noexcept { shared_.processing.set(false); }
    void reset() noexcept { engine_.reset(); }

    /// One host block: the editor's waiting edits, then the host's events in batches by sample
    /// time between engine runs, then the telemetry block. Denormals are flushed throughout.
    clap::ProcessAnswer process(const clap::ProcessBlock& block) noexcept {
        const FlushToZero flush_denormals;
        shared_.drains.fetch_add(1, std::memory_order_relaxed);
        const HostCommit commit{link_};
        HostEventSink to_host(block.out, P::PARAMS);
        if (link_) link_->ui_to_host(to_host, engine_);

        if (block.audio.kind == clap::AudioPair::Kind::NoPorts) {
            for (std::uint32_t i = 0; i < block.in.size(); ++i) apply(block.in.param_value(i));
            return clap::ProcessAnswer::with(clap::CLAP_PROCESS_CONTINUE);
        }
        if (block.audio.kind == clap::AudioPair::Kind::F64) return clap::ProcessAnswer::failed(EXPECTED_F32);

        std::array<std::span<float>, 2> channels{};
        const std::size_t count = route(block, channels);

        clap::EventBatches batches(block.in);
        while (const auto batch = batches.next()) {
            for (std::uint32_t i = batch->first; i < batch->last; ++i) apply(block.in.param_value(i));
            const auto [start, end] = clap::batch_range(batch->range, block.frames);
            if (start >= end) continue;
            std::array<std::span<float>, 2> stretch{};
            for (std::size_t c = 0; c < count; ++c) stretch[c] = channels[c].subspan(start, end - start);
            engine_.process(EngineChannels(stretch.data(), count));
        }

        if (link_) {
            const std::span<const std::span<float>> written(channels.data(), count);
            link_->end().tap().write_block(written, engine_);
        }
        return clap::ProcessAnswer::with(clap::CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
    }

    /// The parameter flush while active: the editor's waiting edits to the host and the engine,
    /// then every accepted input event to the engine and the editor.
    void flush(const clap::InputEvents& in, const clap::OutputEvents& out) noexcept {
        shared_.drains.fetch_add(1, std::memory_order_relaxed);
        const HostCommit commit{link_};
        HostEventSink to_host(out, P::PARAMS);
        if (link_) link_->ui_to_host(to_host, engine_);
        for (std::uint32_t i = 0; i < in.size(); ++i) apply(in.param_value(i));
    }

    /// Gives the link back (deactivate).
    std::optional<Link> take_link() noexcept { return std::exchange(link_, std::nullopt); }

    const EngineType& engine() const noexcept { return engine_; }

private:
    // Sets the dirty bits of the host values a call staged when it ends, however it ends.
    struct HostCommit {
        std::optional<Link>& link;
        ~HostCommit() {
            if (link) link->end().commit_host();
        }
    };

    // One host event: an accepted parameter value goes to the engine and, with the link, to the
    // editor through the host value words (their dirty bits at the end of the call); any other
    // event is passed over.
    void apply(const std::optional<clap::ParamValueEvent>& event) noexcept {
        if (!event) return;
        const auto change = param_value(*event, shared_.ids, P::PARAMS);
        if (!change) return;
        engine_.set_param(change->first, change->second);
        if (link_) link_->end().stage_host(change->first, change->second);
    }

    // Prepares the output channels in place, walking input and output channels side by side:
    // a distinct input is copied, an in-place one left alone, an output without input zeroed, an
    // input without output skipped; stops at two outputs. Answers how many were prepared.
    static std::size_t route(const clap::ProcessBlock& block, std::array<std::span<float>, 2>& channels) noexcept {
        const auto& ins = block.audio.inputs;
        const auto& outs = block.audio.outputs;
        const std::size_t bytes = std::size_t{block.frames} * sizeof(float);
        std::size_t count = 0;
        for (std::size_t i = 0; i < outs.size() && count < channels.size(); ++i) {
            float* out = outs[i];
            if (i < ins.size()) {
                if (ins[i] != out && bytes != 0) copy_channel(out, ins[i], block.frames);
            } else if (bytes != 0) {
                std::memset(out, 0, bytes);
            }
            channels[count++] = std::span<float>(out, block.frames);
        }
        return count;
    }

    EngineType engine_;         // audio thread
    std::optional<Link> link_;  // audio thread while active
    ClapShared& shared_;        // read by every thread; the processing flag is written here
};

}  // namespace skeinframe
