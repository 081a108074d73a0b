/*
 * Tests pair_audio against each combination of how an input and output port may offer buffers:
 * missing, zero channels, 32-bit, 64-bit, both, neither, or 32-bit with a null channel. outcome
 * turns each pairing into one string, either the refusal text or the kind with its channel counts,
 * so the table reads as expected results.
 */
#include "platform_clap/audio_pair.hpp"

#include <gtest/gtest.h>

#include <string>

namespace skeinframe::clap {
namespace {

// How a test port offers its buffers.
enum class Offer { Missing, NoChannels, F32, F64, Both, Neither, NullChannel };

struct Port {
    float left32[4]{}, right32[4]{};
    double left64[4]{}, right64[4]{};
    float* ch32[2]{left32, right32};
    double* ch64[2]{left64, right64};
    clap_audio_buffer buffer{};

    // Both widths' arrays always exist; the offer decides which pointers the buffer gets, and
    // NullChannel gives a 32-bit list whose right channel is null.
    explicit Port(Offer offer) {
        buffer.channel_count = offer == Offer::NoChannels ? 0 : 2;
        if (offer == Offer::F32 || offer == Offer::Both || offer == Offer::NullChannel) buffer.data32 = ch32;
        if (offer == Offer::F64 || offer == Offer::Both) buffer.data64 = ch64;
        if (offer == Offer::NullChannel) ch32[1] = nullptr;
    }
};

std::string outcome(Offer in, Offer out) {
    Port ip(in), op(out);
    clap_process p{};
    // Missing means no list and a zero count, unlike NoChannels, which gives a list with
    // channel_count 0.
    p.audio_inputs = in == Offer::Missing ? nullptr : &ip.buffer;
    p.audio_inputs_count = in == Offer::Missing ? 0 : 1;
    p.audio_outputs = out == Offer::Missing ? nullptr : &op.buffer;
    p.audio_outputs_count = out == Offer::Missing ? 0 : 1;
    const AudioPairing r = pair_audio(p);
    if (!r.refusal.empty()) return std::string(r.refusal);
    switch (r.pair.kind) {
        case AudioPair::Kind::NoPorts: return "no ports";
        case AudioPair::Kind::F64: return "f64";
        case AudioPair::Kind::F32:
            return "f32 " + std::to_string(r.pair.inputs.size()) + "/" + std::to_string(r.pair.outputs.size());
    }
    // Reached only if kind holds a value outside the enum.
    return "?";
}

TEST(PairAudio, SortsThePortPairByWidth) {
    struct Case {
        Offer in, out;
        std::string expected;
    };
    const Case cases[] = {
        {Offer::Missing, Offer::Missing, "no ports"},
        {Offer::F32, Offer::F32, "f32 2/2"},
        {Offer::Both, Offer::Both, "f32 2/2"},
        {Offer::Both, Offer::F32, "f32 2/2"},
        {Offer::Missing, Offer::F32, "f32 0/2"},
        {Offer::NoChannels, Offer::F32, "f32 0/2"},
        {Offer::F32, Offer::Missing, "f32 2/0"},
        {Offer::NoChannels, Offer::NoChannels, "f32 0/0"},
        {Offer::F64, Offer::F64, "f64"},
        {Offer::F64, Offer::Both, "f64"},
        {Offer::Both, Offer::F64, "f64"},
        {Offer::Missing, Offer::F64, "f64"},
        {Offer::F32, Offer::F64, std::string(MIXED_WIDTHS)},
        {Offer::F64, Offer::F32, std::string(MIXED_WIDTHS)},
        {Offer::Neither, Offer::F32, std::string(NO_BUFFERS)},
        {Offer::F32, Offer::Neither, std::string(NO_BUFFERS)},
        {Offer::NullChannel, Offer::F32, std::string(NO_SAMPLES)},
        {Offer::F32, Offer::NullChannel, std::string(NO_SAMPLES)},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.in, c.out), c.expected) << int(c.in) << " -> " << int(c.out);
}

TEST(PairAudio, APortCountWithoutAListIsRefused) {
    clap_process p{};
    // A count of 1 with a null list pointer is refused as having no buffers.
    p.audio_inputs_count = 1;
    EXPECT_EQ(pair_audio(p).refusal, NO_BUFFERS);
}

}  // namespace
}  // namespace skeinframe::clap
