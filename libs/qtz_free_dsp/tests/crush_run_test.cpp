// The lane kernels against the per-sample formulas: Prepared::crush and the mix, bit for bit.

#include "../src/crush_run.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "qtz_free_dsp/crush.hpp"

using qtz_free_dsp::crush::CrushSettings;
using qtz_free_dsp::crush::Prepared;
using qtz_free_dsp::detail::CrushJob;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

bool same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) || (a != a && b != b);
}

// Inputs that reach every branch: signed zeros, NaN, infinities, subnormals, the fade region
// near 0, full scale and beyond, and plain audio.
std::vector<float> inputs(std::mt19937& rng, std::size_t n) {
    static const float special[] = {0.0f,   -0.0f, NaN,   INF,  -INF,  1e-40f, -1e-40f, 1e-30f, 0.049f,
                                    -0.05f, 0.5f,  -0.5f, 1.0f, -1.0f, 1.5f,   3e38f,   -3e38f, 0.0333333f};
    std::uniform_real_distribution<float> audio(-1.2f, 1.2f);
    std::uniform_real_distribution<float> quiet(-0.06f, 0.06f);
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned pick = rng() % 8;
        x[i] = pick == 0 ? special[rng() % std::size(special)] : pick < 3 ? quiet(rng) : audio(rng);
    }
    return x;
}

Prepared random_prepared(std::mt19937& rng) {
    static const float shapes[] = {0.0f, 1.0f, 0.5f, 0.25f, 0.75f, 0.1f, 0.9f, 0.49999997f};
    static const float bits[] = {1.0f, 4.0f, 8.0f, 16.0f, 4.5f, 1.25f, 15.9f, 2.999f};
    static const float gammas[] = {1.0f, 1.0f, 0.1f, 10.0f, 2.0f, 0.37f, 3.16227766f};
    Prepared p = Prepared::make(
        CrushSettings{1.0f, gammas[rng() % std::size(gammas)], bits[rng() % std::size(bits)], 0.0f, (rng() & 1) != 0});
    p.shape = shapes[rng() % std::size(shapes)];
    return p;
}

using qtz_free_dsp::detail::Lanes;

// Runs many random jobs through one lane form and compares each output with the formulas.
void check_kernel(Lanes form) {
    std::mt19937 rng(20261215);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> gains(0.5f, 220.0f);
    for (int round = 0; round < 3000; ++round) {
        const Prepared p = random_prepared(rng);
        const std::size_t n = 1 + rng() % 70;
        const std::vector<float> x = inputs(rng, n);
        std::vector<float> centre(n), gain(n), dry0 = inputs(rng, n), dry1 = inputs(rng, n);
        for (std::size_t i = 0; i < n; ++i) {
            centre[i] = (unit(rng) - 0.5f) * 0.4f;
            gain[i] = rng() % 16 == 0 ? (rng() & 1 ? 0.0f : NaN) : gains(rng);
        }
        CrushJob job;
        const bool with_centre = rng() % 3 == 0, with_gains = rng() % 2 == 0, two = rng() % 3 == 0;
        const bool in_place = !two && rng() % 2 == 0;
        job.centre = with_centre ? centre.data() : nullptr;
        job.gain = with_gains ? gain.data() : nullptr;
        job.gain_value = rng() % 8 == 0 ? 0.0f : gains(rng);
        job.mix_start = rng() % 3 == 0 ? 1.0f : unit(rng);
        job.mix_step = rng() % 2 == 0 ? 0.0f : (unit(rng) - 0.5f) * 0.06f;
        job.k0 = 1 + rng() % 32;
        job.n = n;
        std::vector<float> out0 = in_place ? x : dry0, out1 = dry1;
        job.x = in_place ? out0.data() : x.data();
        job.out[0] = out0.data();
        job.out[1] = two ? out1.data() : nullptr;
        const std::vector<float> before0 = out0, before1 = out1;
        qtz_free_dsp::detail::crush_mix_in(form, p, job);
        for (std::size_t i = 0; i < n; ++i) {
            const float g = with_gains ? gain[i] : job.gain_value;
            const float y = with_centre ? p.crush(x[i] - centre[i], g) + centre[i] : p.crush(x[i], g);
            const float mix = job.mix_start + job.mix_step * static_cast<float>(job.k0 + i);
            const float want0 = before0[i] * (1.0f - mix) + y * mix;
            ASSERT_TRUE(same(want0, out0[i]))
                << "round " << round << " sample " << i << " x " << x[i] << " gain " << g << " shape " << p.shape
                << " bits " << p.levels_floor << "/" << p.levels_ceil << " gamma " << p.gamma
                << (p.symmetric ? " Symmetric" : " Asymmetric") << ": want " << want0 << " got " << out0[i];
            if (two) {
                const float want1 = before1[i] * (1.0f - mix) + y * mix;
                ASSERT_TRUE(same(want1, out1[i])) << "round " << round << " sample " << i << " second output";
            } else {
                ASSERT_TRUE(same(before1[i], out1[i])) << "round " << round << " an absent output was written";
            }
        }
    }
}

}  // namespace

class CrushKernel : public ::testing::TestWithParam<Lanes> {};

TEST_P(CrushKernel, MatchesTheFormulasBitForBit) {
    if (!qtz_free_dsp::detail::lanes_available(GetParam())) GTEST_SKIP() << "this form is not available here";
    check_kernel(GetParam());
}

std::string form_name(const ::testing::TestParamInfo<Lanes>& info) {
    static const char* const NAMES[] = {"FourLanes", "EightLanes", "SixteenLanes"};
    return NAMES[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Forms, CrushKernel, ::testing::Values(Lanes::Four, Lanes::Eight, Lanes::Sixteen), form_name);
