#include "skeinframe_clap/flush_to_zero.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace skeinframe {
namespace {

// The control bits of the register, without the sticky exception flags arithmetic raises.
unsigned control() { return FlushToZero::current() & ~0x3Fu; }

float halve(float x) {
    volatile float v = x;  // keeps the division at run time
    return v / 2.0f;
}

TEST(FlushToZero, FlushesDenormalsInsideAndRestoresTheStateAfter) {
    const unsigned before = control();
    ASSERT_EQ(before & FlushToZero::BITS, 0u) << "tests start with denormals kept";
    const float tiny = std::numeric_limits<float>::min();
    {
        const FlushToZero guard;
        EXPECT_EQ(control(), before | FlushToZero::BITS);
        EXPECT_EQ(halve(tiny), 0.0f) << "a denormal result is flushed";
        { const FlushToZero nested; }
        EXPECT_EQ(control(), before | FlushToZero::BITS) << "a nested guard restores its own state";
    }
    EXPECT_EQ(control(), before);
    EXPECT_GT(halve(tiny), 0.0f);
}

}  // namespace
}  // namespace skeinframe
