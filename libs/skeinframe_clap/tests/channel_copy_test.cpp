#include "skeinframe_clap/channel_copy.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace skeinframe {
namespace {

// Each case copies n samples within one buffer from offset `from` to offset `to`: apart, or
// overlapping either way, which must come out as memmove would have it.
TEST(ChannelCopy, CopiesLikeMemmoveApartAndOverlapping) {
    struct Case {
        std::size_t n, from, to;
    };
    const Case cases[] = {
        {0, 0, 100},   {1, 0, 100},  {15, 0, 100}, {16, 0, 100}, {17, 3, 200}, {513, 0, 1024},
        {100, 200, 0}, {64, 10, 30}, {64, 30, 10}, {37, 0, 1},   {37, 1, 0},
    };
    for (const Case& c : cases) {
        std::vector<float> buffer(2048), expected;
        std::iota(buffer.begin(), buffer.end(), 1.0f);
        expected = buffer;
        std::memmove(expected.data() + c.to, expected.data() + c.from, c.n * sizeof(float));
        copy_channel(buffer.data() + c.to, buffer.data() + c.from, c.n);
        EXPECT_EQ(buffer, expected) << c.n << " samples from " << c.from << " to " << c.to;
    }
}

}  // namespace
}  // namespace skeinframe
