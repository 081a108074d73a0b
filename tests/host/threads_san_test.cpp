// One thread drives the main-thread calls while another processes audio, as hosts do. Built
// in the sanitizer variants against an instrumented plug-in, this shows the two halves share
// nothing but the bridge's lock-free words and ring.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "test_host.hpp"

namespace host {
namespace {

TEST(Threads, MainThreadCallsRunBesideProcessing) {
    TestHost host;
    Plugin plugin(host);
    ASSERT_TRUE(plugin.activate(48000, 512));
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};

    std::thread audio([&] {
        StereoBlock block(128, true);
        InputList in;
        OutputList out;
        std::uint32_t n = 0;
        while (!stop.load()) {
            for (std::uint32_t i = 0; i < block.frames; ++i)
                block.in[0][i] = block.in[1][i] = static_cast<float>(std::sin(0.02 * (n * block.frames + i)));
            in.clear().value(n % 128, 1 + n % 10, static_cast<double>(n % 7));
            out.events.clear();
            plugin.process(block, in, out);
            ++n;
            blocks.store(static_cast<int>(n));
        }
    });

    // The main thread reads values and texts, saves and loads the state, while audio runs.
    std::vector<std::uint8_t> last;
    char text[64];
    for (int round = 0; round < 300 || blocks.load() < 200; ++round) {
        for (clap_id id = 1; id <= 10; ++id) {
            ASSERT_TRUE(plugin.value(id)) << id;
            ASSERT_TRUE(plugin.params->value_to_text(plugin.raw, id, 1.0, text, sizeof text));
        }
        const auto saved = plugin.save();
        ASSERT_TRUE(saved);
        if (round % 10 == 0) {
            ASSERT_TRUE(plugin.load(*saved));
        }
        last = *saved;
    }
    stop.store(true);
    audio.join();
    EXPECT_GE(blocks.load(), 200);
    EXPECT_EQ(last.size(), 100u);
    EXPECT_TRUE(host.log().empty());
}

} // namespace
} // namespace host
