#include "skeinframe_base/result.hpp"

#include <gtest/gtest.h>

#include <memory>

using skeinframe::fail;
using skeinframe::Result;

namespace {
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
    auto owned = std::move(p).value();
    EXPECT_EQ(*owned, 7);

    Result<void> done = skeinframe::ok();
    EXPECT_TRUE(done);
    Result<void> failed = fail("could not write state");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "could not write state");
}
