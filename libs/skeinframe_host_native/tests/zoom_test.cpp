/*
 * Checks that nearest_zoom snaps any factor to the ladder of steps these tables expect (0.75, 1.0,
 * 1.25, 1.5, 2.0), and that zoom_for_size turns a size into one of those steps.
 */
#include "skeinframe_host_native/zoom.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace skeinframe::zoom {
namespace {

TEST(NearestZoom, SnapsToTheNearestStepTiesToTheSmaller) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float factor, step;
    };
    // A factor midway between two steps takes the smaller one (0.875 gives 0.75). Factors above
    // the ladder give 2.0, while zero, negatives, both infinities and NaN give 0.75.
    const Case cases[] = {
        {0.875f, 0.75f}, {1.125f, 1.0f}, {1.375f, 1.25f},
        {1.75f, 1.5f},   {0.8f, 0.75f},  {1.9f, 2.0f},
        {3.0f, 2.0f},    {0.0f, 0.75f},  {-4.0f, 0.75f},
        {1.1f, 1.0f},    {1.0f, 1.0f},   {1.26f, 1.25f},
        {inf, 0.75f},    {-inf, 0.75f},  {std::numeric_limits<float>::quiet_NaN(), 0.75f},
    };
    for (const Case& c : cases) EXPECT_EQ(nearest_zoom(c.factor), c.step) << c.factor;
}

TEST(ZoomForSize, TakesTheGeometricMeanOfTheRatios) {
    struct Case {
        float bw, bh;
        double w, h;
        float step;
    };
    // Width ratio 2 and height ratio 1 give a geometric mean of about 1.414, which is past the
    // 1.375 midpoint, so the step is 1.5. A zero width gives 0.75; a zero base or a negative size
    // gives 1.0.
    const Case cases[] = {
        {1290, 150, 1290, 150, 1.0f}, {1290, 150, 2580, 300, 2.0f},  {1290, 150, 2580, 150, 1.5f},
        {1290, 150, 0, 150, 0.75f},   {0, 150, 1290, 150, 1.0f},     {0, 0, 0, 0, 1.0f},
        {1290, 150, 1935, 225, 1.5f}, {1290, 150, -1290, 150, 1.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(zoom_for_size(c.bw, c.bh, c.w, c.h), c.step) << c.w << "x" << c.h;
}

}  // namespace
}  // namespace skeinframe::zoom
