// One thread drives the main-thread calls while another processes audio, as hosts do. Built
// in the sanitizer variants against an instrumented plug-in, this shows the two halves share
// nothing but the bridge's lock-free words and ring.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <string>
#include <thread>
#include <utility>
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

TEST(Threads, ADeactivateOrDestroyDuringAProcessCallIsRefused) {
    TestHost host;
    Plugin plugin(host);
    ASSERT_TRUE(plugin.activate(48000, 128));
    std::promise<void> entered, released;
    std::future<void> release = released.get_future();
    InputList in;
    bool first = true;
    // Holds the first process call inside the plug-in until the main thread has tried.
    in.on_size = [&] {
        if (!std::exchange(first, false)) return;
        entered.set_value();
        release.wait();
    };
    clap_process_status during = CLAP_PROCESS_ERROR;
    std::thread audio([&] {
        StereoBlock block(128, true);
        OutputList out;
        during = plugin.process(block, in, out);
    });
    entered.get_future().wait();
    plugin.raw->deactivate(plugin.raw);
    plugin.raw->destroy(plugin.raw);
    released.set_value();
    audio.join();

    EXPECT_EQ(during, CLAP_PROCESS_CONTINUE_IF_NOT_QUIET) << "the running call was left alone";
    EXPECT_EQ(host.log(), (std::vector<std::string>{"deactivate: refused while an audio-thread call is running",
                                                    "destroy: refused while an audio-thread call is running"}));
    StereoBlock block(128, true);
    OutputList out;
    EXPECT_EQ(plugin.process(block, in, out), CLAP_PROCESS_CONTINUE_IF_NOT_QUIET) << "still processing";
}

}  // namespace
}  // namespace host
