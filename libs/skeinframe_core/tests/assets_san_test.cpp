/*
 * Tests the per-thread asset store. want and take_wanted hand over each requested name once, in
 * the order first asked. provide copies bytes, replaces earlier bytes for the name, and raises
 * generation once per call. A second thread starts from its own empty store. Tests that check
 * wanted names first drain any names left by earlier tests on the same thread.
 */
#include "skeinframe_core/assets.hpp"

#include <gtest/gtest.h>

#include <thread>

using namespace skeinframe;

TEST(Assets, EachNameIsWantedOncePerThreadEver) {
    (void)assets::take_wanted();
    // Duplicates are dropped while the order of first request is kept: b, a, c.
    for (const char* name : {"as-b", "as-a", "as-b", "as-c", "as-a"}) assets::want(name);
    EXPECT_EQ(assets::take_wanted(), (std::vector<std::string>{"as-b", "as-a", "as-c"}));
    EXPECT_TRUE(assets::take_wanted().empty()) << "handed over";
    assets::want("as-a");
    // A name already handed over is not queued again, even after take_wanted has emptied the
    // queue.
    EXPECT_TRUE(assets::take_wanted().empty()) << "asked before, never again";
}

TEST(Assets, ProvideCopiesReplacesAndCounts) {
    const std::uint64_t g = assets::generation();
    EXPECT_EQ(assets::get("as-x"), nullptr);
    std::vector<std::uint8_t> bytes = {1, 2, 3};
    assets::provide("as-x", bytes);
    bytes[0] = 9;
    const assets::Bytes held = assets::get("as-x");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*held, (std::vector<std::uint8_t>{1, 2, 3})) << "a copy";
    assets::provide("as-x", std::vector<std::uint8_t>{4});
    EXPECT_EQ(*assets::get("as-x"), (std::vector<std::uint8_t>{4}));
    EXPECT_EQ(*held, (std::vector<std::uint8_t>{1, 2, 3})) << "bytes in use stay alive";
    // Two provide calls, so generation advanced by exactly two.
    EXPECT_EQ(assets::generation(), g + 2);
}

TEST(Assets, EveryThreadHasItsOwnStore) {
    (void)assets::take_wanted();
    assets::provide("as-main", std::vector<std::uint8_t>{1});
    const std::uint64_t g = assets::generation();
    std::thread other([] {
        // A fresh thread starts at generation 0 and cannot see the main thread's bytes.
        EXPECT_EQ(assets::generation(), 0u);
        EXPECT_EQ(assets::get("as-main"), nullptr);
        assets::want("as-other");
        assets::provide("as-other", std::vector<std::uint8_t>{2});
        EXPECT_EQ(assets::take_wanted(), (std::vector<std::string>{"as-other"}));
    });
    other.join();
    EXPECT_EQ(assets::generation(), g);
    EXPECT_EQ(assets::get("as-other"), nullptr);
    EXPECT_TRUE(assets::take_wanted().empty());
}
