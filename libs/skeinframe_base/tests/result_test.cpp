/*
 * Tests Result<T>, which holds either a value or an error with a message. Covered are truthiness,
 * value_or, move-only values, and Result<void> built from ok() and fail(). The tests also check
 * that and_then and transform run their function only on success and otherwise pass the first
 * error along.
 */
#include "skeinframe_base/result.hpp"

#include <gtest/gtest.h>

#include <memory>

using skeinframe::fail;
using skeinframe::Result;

namespace {
// half(8) is 4; any odd input fails with "odd".
Result<int> half(int v) {
    if (v % 2) return fail("odd");
    return v / 2;
}
}  // namespace

TEST(Result, CarriesValueOrError) {
    auto a = half(8);
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, 4);
    auto b = half(3);
    ASSERT_FALSE(b);
    EXPECT_EQ(b.error().message, "odd");
    EXPECT_EQ(b.value_or(-1), -1);
}

TEST(Result, MoveOnlyValuesAndVoid) {
    Result<std::unique_ptr<int>> p = std::make_unique<int>(7);
    ASSERT_TRUE(p);
    // Calling value() on std::move(p) lets the move-only pointer leave the Result.
    auto owned = std::move(p).value();
    EXPECT_EQ(*owned, 7);

    Result<void> done = skeinframe::ok();
    EXPECT_TRUE(done);
    Result<void> failed = fail("could not write state");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "could not write state");
}

TEST(Result, ChainsStopAtTheFirstFailure) {
    int calls = 0;
    const auto quarter = [&](int v) {
        ++calls;
        return half(v);
    };
    // half(8) is 4, and quarter(4) is half(4), which is 2.
    EXPECT_EQ(half(8).and_then(quarter), Result<int>(2));
    // half(6) is 3, so the failure comes from quarter inside the chain.
    EXPECT_EQ(half(6).and_then(quarter).error().message, "odd");
    EXPECT_EQ(half(3).and_then(quarter).error().message, "odd");
    EXPECT_EQ(calls, 2);  // not called after the failure of half(3)

    EXPECT_EQ(half(8).transform([](int v) { return v + 1; }), Result<int>(5));
    EXPECT_EQ(half(3).transform([](int v) { return v + 1; }).error().message, "odd");
    int seen = 0;
    // A function that returns nothing turns a Result<int> into a Result<void>.
    Result<void> stored = half(8).transform([&](int v) { seen = v; });
    EXPECT_TRUE(stored);
    EXPECT_EQ(seen, 4);

    const Result<void> done = skeinframe::ok();
    const Result<void> failed = fail("busy");
    EXPECT_EQ(done.transform([] { return 1; }), Result<int>(1));
    EXPECT_EQ(failed.transform([] { return 1; }).error().message, "busy");
    EXPECT_EQ(failed.and_then([] { return half(2); }).error().message, "busy");
    Result<std::unique_ptr<int>> owned =
        Result<std::unique_ptr<int>>(std::make_unique<int>(9)).and_then([](std::unique_ptr<int> p) {
            return Result<std::unique_ptr<int>>(std::move(p));
        });
    ASSERT_TRUE(owned);
    EXPECT_EQ(**owned, 9);
}
