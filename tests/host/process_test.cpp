// Processing through the loaded library gives the engine's own results, sample for sample.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "tallowin/engine.hpp"
#include "tallowin/params.hpp"
#include "test_host.hpp"

namespace host {
namespace {

// A small deterministic generator (xorshift), so every run draws the same blocks and events.
class Draw {
public:
    // Seed 0 maps to state 1 rather than 0, and xorshift would never leave a zero state.
    explicit Draw(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // Each call advances the 64-bit state with three shift-and-xor steps and returns the new
    // state.
    std::uint64_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return s_;
    }
    // Gives a value in [0, n). n must be above zero.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
    // Keeps the top 53 bits and divides by 2^53, giving a double in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

private:
    std::uint64_t s_;
};

// One parameter change in a block: its frame offset, its id and the unclamped value the host
// sends.
struct Change {
    std::uint32_t time;
    clap_id id;
    double value;
};

// The engine driven directly, as the shell drives it: seeded with the defaults (or the given
// values), reset, then each block's changes applied between stretches of audio.
class Reference {
public:
    // Defaults are set first so that seeds override them. The reset comes last, after every value
    // is in place.
    explicit Reference(float rate, const std::vector<Change>& seeds = {}) : engine_(rate) {
        for (std::size_t i = 0; i < tallowin::PARAMS.size(); ++i)
            engine_.set_param(static_cast<skeinframe::ParamIndex>(i), tallowin::PARAMS[i].default_value);
        for (const Change& c : seeds) set(c);
        engine_.reset();
    }
    // Runs audio up to each change time, then applies every change at that time, then continues.
    // With 64 frames and changes at 10, 10 and 70, it runs 0–10, applies both, runs 10–64, then
    // applies the change at 70 after the last sample. That change therefore counts only from the
    // next block.
    void block(std::vector<float>& left, std::vector<float>& right, const std::vector<Change>& changes) {
        const auto frames = static_cast<std::uint32_t>(left.size());
        std::uint32_t pos = 0;
        std::size_t k = 0;
        while (true) {
            const std::uint32_t until = k < changes.size() ? std::min(changes[k].time, frames) : frames;
            run(left, right, pos, until);
            pos = std::max(pos, until);
            if (k == changes.size()) break;
            const std::uint32_t t = changes[k].time;
            // Changes sharing a time are applied in list order, so a later change to the same id
            // wins.
            for (; k < changes.size() && changes[k].time == t; ++k) set(changes[k]);
        }
    }

private:
    void set(const Change& c) {
        // Tallowin's ids are its positions plus one.
        const std::size_t i = c.id - 1;
        // Ids are assumed to run from 1 to 10. The value is narrowed to float and then clamped by
        // the parameter's own spec.
        engine_.set_param(skeinframe::param_index(i), tallowin::PARAMS[i].clamp(static_cast<float>(c.value)));
    }
    void run(std::vector<float>& left, std::vector<float>& right, std::uint32_t from, std::uint32_t to) {
        // A stretch with no frames, such as a change at offset 0, runs nothing.
        if (from >= to) return;
        const std::array<std::span<float>, 2> ch{std::span(left).subspan(from, to - from),
                                                 std::span(right).subspan(from, to - from)};
        engine_.process(ch);
    }
    tallowin::TallowinEngine engine_;
};

// A block's changes: up to four, at sorted offsets (now and then at the block's end or past it),
// for any parameter, with values from a little below its range to a little above.
std::vector<Change> draw_changes(Draw& d, std::uint32_t frames) {
    // Each block gets between zero and four changes.
    std::vector<Change> changes(d.below(5));
    for (Change& c : changes) {
        // Times run from 0 to frames + 1, so some changes land at or past the block's end.
        c.time = d.below(frames + 2);
        c.id = 1 + d.below(10);
        const auto& spec = tallowin::PARAMS[c.id - 1];
        const double span = spec.max - spec.min;
        // Spans from 10% below the range to 10% above it. For Mix (0 to 100), that is -10 to 110.
        c.value = spec.min - 0.1 * span + 1.2 * span * d.unit();
    }
    // A stable sort keeps equal-time changes in drawn order, so the event list and the reference
    // apply them in the same sequence.
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.time < b.time; });
    return changes;
}

// The right channel uses a different frequency, phase and noise sign than the left, so the two
// channels differ. The phase carries over between blocks, so the signal runs on without a jump.
void fill_input(Draw& d, StereoBlock& block, double& phase, double step) {
    for (std::uint32_t i = 0; i < block.frames; ++i) {
        const double noise = d.unit() - 0.5;
        block.in[0][i] = static_cast<float>(0.8 * std::sin(phase) + 0.1 * noise);
        block.in[1][i] = static_cast<float>(0.6 * std::sin(1.3 * phase + 0.5) - 0.1 * noise);
        phase += step;
    }
}

TEST(Process, MatchesTheEngineSampleForSample) {
    const double rates[] = {44100.0, 48000.0, 96000.0};
    // Covers a single frame, powers of two and their neighbours, and the 4096 given to activate as
    // the largest block. It ends with small blocks after large ones.
    const std::uint32_t sizes[] = {1, 2, 3, 7, 31, 32, 33, 64, 100, 127, 512, 1000, 1024, 4095, 4096, 5, 1};
    for (const double rate : rates) {
        for (const bool in_place : {false, true}) {
            TestHost host;
            Plugin plugin(host);
            ASSERT_TRUE(plugin.activate(rate, 4096));
            Reference reference(static_cast<float>(rate));
            // Each rate and in-place pairing gets its own seed and so its own stream of blocks and
            // events.
            Draw d(static_cast<std::uint64_t>(rate) + in_place);
            double phase = 0;
            for (int round = 0; round < 3; ++round) {
                for (const std::uint32_t frames : sizes) {
                    StereoBlock block(frames, in_place);
                    fill_input(d, block, phase, 2 * M_PI * 220 / rate);
                    // These copies, taken before processing, become the reference's buffers, and
                    // the reference rewrites them in place.
                    std::vector<float> left = block.in[0], right = block.in[1];
                    const std::vector<Change> changes = draw_changes(d, frames);
                    InputList in;
                    for (const Change& c : changes) in.value(c.time, c.id, c.value);
                    OutputList out;
                    ASSERT_EQ(plugin.process(block, in, out), CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
                    EXPECT_TRUE(out.events.empty());
                    reference.block(left, right, changes);
                    // memcmp requires bit-for-bit identity with the engine, with no tolerance.
                    ASSERT_EQ(std::memcmp(block.result(0).data(), left.data(), frames * sizeof(float)), 0)
                        << rate << " Hz, " << frames << " frames, round " << round << (in_place ? ", in place" : "");
                    ASSERT_EQ(std::memcmp(block.result(1).data(), right.data(), frames * sizeof(float)), 0)
                        << rate << " Hz, " << frames << " frames, round " << round << (in_place ? ", in place" : "");
                }
            }
            // Nothing may be logged to the host during the whole run.
            EXPECT_TRUE(host.log().empty());
        }
    }
}

TEST(Process, HostValuesSetDuringProcessingReachTheEditor) {
    TestHost host;
    Plugin plugin(host);
    ASSERT_TRUE(plugin.activate(48000));
    StereoBlock block(64, false);
    InputList in;
    // Bit Depth goes to 6 at frame 10, and Stereo to 0 at frame 20, inside one 64-frame block.
    in.value(10, 4, 6.0).value(20, 8, 0.0);
    OutputList out;
    plugin.process(block, in, out);
    EXPECT_EQ(plugin.value(4), 6.0);
    EXPECT_EQ(plugin.value(8), 0.0);
}

TEST(Process, KeepsTheValuesAcrossDeactivation) {
    TestHost host;
    Plugin plugin(host);
    ASSERT_TRUE(plugin.activate(48000));
    StereoBlock block(32, false);
    InputList in;
    in.value(0, 4, 2.0).value(0, 7, 40.0);
    OutputList out;
    plugin.process(block, in, out);
    plugin.deactivate();
    // The instance is reactivated at a different rate, so a new engine is built.
    ASSERT_TRUE(plugin.activate(44100));

    // The rebuilt engine starts from the values the link last applied.
    Reference reference(44100.0f, {{0, 4, 2.0}, {0, 7, 40.0}});
    std::vector<float> left(256), right(256);
    for (std::size_t i = 0; i < 256; ++i)
        left[i] = right[i] = static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    StereoBlock next(256, true);
    std::copy(left.begin(), left.end(), next.in[0].begin());
    std::copy(right.begin(), right.end(), next.in[1].begin());
    // The comparison reads next.in[0], so the plug-in's output for this block lands in its input
    // buffer.
    reference.block(left, right, {});
    InputList none;
    plugin.process(next, none, out);
    EXPECT_EQ(std::memcmp(next.in[0].data(), left.data(), 256 * sizeof(float)), 0);
    EXPECT_EQ(plugin.value(4), 2.0);
}

TEST(Process, AStateLoadedWhileInactiveSeedsTheNextEngine) {
    TestHost host;
    Plugin source(host);
    InputList in;
    // Sets Bit Depth 3, Crush Mode 1 and Gamma 0.5, none of them a default.
    in.value(0, 4, 3.0).value(0, 6, 1.0).value(0, 3, 0.5);
    OutputList out;
    source.flush(in, out);
    const auto saved = source.save();

    Plugin plugin(host);
    ASSERT_TRUE(plugin.load(*saved));  // no flush follows: the loaded values wait in the bridge
    ASSERT_TRUE(plugin.activate(96000));
    Reference reference(96000.0f, {{0, 4, 3.0}, {0, 6, 1.0}, {0, 3, 0.5}});
    StereoBlock block(500, false);
    for (std::uint32_t i = 0; i < 500; ++i) block.in[0][i] = block.in[1][i] = static_cast<float>(std::cos(0.03 * i));
    std::vector<float> left = block.in[0], right = block.in[1];
    InputList none;
    plugin.process(block, none, out);
    reference.block(left, right, {});
    // This block was built with false, so the output is read from out rather than in.
    EXPECT_EQ(std::memcmp(block.out[0].data(), left.data(), 500 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(block.out[1].data(), right.data(), 500 * sizeof(float)), 0);
    EXPECT_TRUE(out.events.empty()) << "a loaded state is not echoed to the host";
}

TEST(Process, RefusesAudioThatOnly64BitBuffersServe) {
    TestHost host;
    Plugin plugin(host);
    ASSERT_TRUE(plugin.activate(48000));
    double l[16]{}, r[16]{};
    double* ch[2]{l, r};
    // The 32-bit pointer is null and only the 64-bit channel pointers are set. The same port
    // serves as both input and output.
    clap_audio_buffer port{nullptr, ch, 2, 0, 0};
    clap_process p{};
    p.frames_count = 16;
    p.audio_inputs = p.audio_outputs = &port;
    p.audio_inputs_count = p.audio_outputs_count = 1;
    const AudioThread audio;
    // Calls process on the raw plug-in directly, because the wrapper's process takes a
    // StereoBlock.
    EXPECT_EQ(plugin.raw->process(plugin.raw, &p), CLAP_PROCESS_ERROR);
    EXPECT_TRUE(host.logged("expected f32 audio"));
}

}  // namespace
}  // namespace host
