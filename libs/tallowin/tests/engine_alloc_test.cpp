// The engine allocates nothing once built: every allocation in this test program is counted.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "skeinframe_base/testing/allocations.hpp"
#include "tallowin/engine.hpp"
#include "tallowin/params.hpp"

TEST(TallowinEngineAllocations, ProcessSetParamAndResetAllocateNothing) {
    namespace param = tallowin::param;
    tallowin::TallowinEngine engine(48000.0f);
    for (std::size_t i = 0; i < param::COUNT; ++i) {
        engine.set_param(skeinframe::param_index(i), tallowin::PARAMS[i].default_value);
    }
    engine.reset();
    std::vector<float> left(4096), right(4096), third(4096);
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = 0.7f * std::sin(0.021f * static_cast<float>(i));
        right[i] = 0.5f * std::sin(0.033f * static_cast<float>(i));
    }
    // Block sizes below, at and above 32, the engine's control block size (a 60-frame process
    // leaves its position at 60 - 32 in engine_test). Size 33 straddles every block boundary.
    const std::size_t blocks[] = {1, 7, 32, 33, 512, 4096};

    // Counting starts only after the engine is built, seeded, reset and the signal vectors are
    // allocated.
    const long before = skeinframe::testing::allocations();
    std::size_t round = 0;
    for (std::size_t block : blocks) {
        // A trailing partial block is dropped. The rounds add up to 4096 + 585 + 128 + 124 + 8 + 1
        // = 4942.
        for (std::size_t at = 0; at + block <= left.size(); at += block, ++round) {
            // Every parameter moves, so every mode, detector and grid runs.
            const float phase = static_cast<float>(round % 97) / 97.0f;
            engine.set_param(param::GAIN, 20.0f * phase);
            engine.set_param(param::AUTO_GAIN, static_cast<float>((round / 5) % 2));
            engine.set_param(param::GAMMA, 2.0f * phase - 1.0f);
            engine.set_param(param::BIT_DEPTH, 1.0f + 15.0f * phase);
            engine.set_param(param::SMOOTHING, 100.0f * (1.0f - phase));
            engine.set_param(param::CRUSH_MODE, static_cast<float>((round / 3) % 2));
            engine.set_param(param::MIX, 100.0f * phase);
            engine.set_param(param::STEREO, static_cast<float>(round % 3));
            engine.set_param(param::DECAY, 1.0f + 4999.0f * phase);
            engine.set_param(param::DETECT, static_cast<float>((round / 7) % 2));
            const std::array<std::span<float>, 2> two{std::span(left).subspan(at, block),
                                                      std::span(right).subspan(at, block)};
            const std::array<std::span<float>, 1> one{std::span(left).subspan(at, block)};
            const std::array<std::span<float>, 3> three{std::span(left).subspan(at, block),
                                                        std::span(right).subspan(at, block),
                                                        std::span(third).subspan(at, block)};
            // The channel count rotates through two, one and three channels round by round.
            switch (round % 3) {
                case 0: engine.process(two); break;
                case 1: engine.process(one); break;
                default: engine.process(three); break;
            }
            // A reset every 50 rounds is also counted, since it falls inside the measured stretch.
            if (round % 50 == 49) engine.reset();
        }
    }
    EXPECT_EQ(skeinframe::testing::allocations() - before, 0);
    EXPECT_GT(round, 1000u);

    // The count is live: a direct allocation shows in it.
    void* volatile probe = ::operator new(8);
    ::operator delete(probe);
    // Exactly one more allocation: the counter sees a direct call to the global operator new, so a
    // zero above is real.
    EXPECT_EQ(skeinframe::testing::allocations() - before, 1);
}
