/*
 * Tests the telemetry block, which a TelemetryTap writes into shared 32-bit words and a
 * TelemetryReader reads back. Audio blocks go into a scope ring of SCOPE_LEN places, placed by a
 * running sample counter; mono is stored as is and stereo as the mean of its two channels.
 * Per-channel peak magnitudes, and engine meters per slot, grow across blocks until a take resets
 * them. Frames are published under a sequence word into two buffers, and the reader retries while
 * that word keeps changing. Pairs come from telemetry::telemetry(), from telemetry_with_frame(n),
 * or from over() on words at a base offset.
 */
#include "skeinframe_bridge/telemetry.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <vector>

using skeinframe::AtomicWords;
using skeinframe::SharedArrayWords;
using skeinframe::TelemetryBlock;
using skeinframe::TelemetryReader;
using skeinframe::TelemetryTap;
namespace telemetry = skeinframe::telemetry;

namespace {

// NaN samples show that peak meters pass over them while the scope keeps them.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
using Ring = std::array<float, TelemetryBlock::SCOPE_LEN>;

// write_block takes a span of mutable float spans, so the helper builds one view per channel.
void write(TelemetryTap& tap, std::vector<std::vector<float>>& channels) {
    std::vector<std::span<float>> views(channels.begin(), channels.end());
    tap.write_block(std::span<const std::span<float>>(views));
}

// Each sample's value tells its position: ramp(3, 1.0f) is 1, 2, 3.
std::vector<float> ramp(std::size_t n, float start) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = start + static_cast<float>(i);
    return v;
}

/// An engine that reports fixed meters; slot 7 is beyond the block's four.
struct MeterEngine {
    // Sends meters for slots 0, 3 and 7. Slot 3's second value is NaN, and slot 7 lies past the
    // block's slots.
    void meters(const skeinframe::MeterSink& sink) const {
        sink(0, {-0.5f, 0.25f});
        sink(3, {2.0f, kNaN});
        sink(7, {9.0f, 9.0f});
    }
};

/// The reader's words over a real block, with a writer that publishes another frame right
/// after each of the reader's next `bumps` loads of the sequence word: a reader that never
/// finds the sequence twice the same.
class BusyWriterWords final : public skeinframe::SharedWords {
public:
    // Every operation is forwarded unchanged to the AtomicWords except load.
    BusyWriterWords(std::shared_ptr<AtomicWords> words, TelemetryTap& tap) : words_(std::move(words)), tap_(&tap) {}
    int bumps = 0;
    // Mutable because load is const yet counts its calls.
    mutable int sequence_loads = 0;

    std::size_t len() const noexcept override { return words_->len(); }
    std::uint32_t load(std::size_t index) const noexcept override {
        const std::uint32_t v = words_->load(index);
        // After each load of the frame sequence word, as long as bumps remain, publishes a
        // one-word frame holding v + 1. The frame's value then equals the sequence number it is
        // published under. Since the old v is still returned, the reader's next sequence load sees
        // a change. The const_cast is needed because load is const.
        if (index == TelemetryBlock::FRAME_SEQ) {
            ++sequence_loads;
            if (bumps > 0) {
                --const_cast<BusyWriterWords*>(this)->bumps;
                const float data[] = {static_cast<float>(v + 1)};
                tap_->publish_frame(data);
            }
        }
        return v;
    }
    void store(std::size_t i, std::uint32_t v) noexcept override { words_->store(i, v); }
    std::uint32_t swap(std::size_t i, std::uint32_t v) noexcept override { return words_->swap(i, v); }
    std::uint32_t fetch_or(std::size_t i, std::uint32_t v) noexcept override { return words_->fetch_or(i, v); }
    std::uint32_t fetch_add(std::size_t i, std::uint32_t v) noexcept override { return words_->fetch_add(i, v); }
    skeinframe::Exchanged compare_exchange(std::size_t i, std::uint32_t e, std::uint32_t d) noexcept override {
        return words_->compare_exchange(i, e, d);
    }
    std::uint32_t fetch_max(std::size_t i, std::uint32_t v) noexcept override { return words_->fetch_max(i, v); }

private:
    std::shared_ptr<AtomicWords> words_;
    TelemetryTap* tap_;
};

}  // namespace

TEST(Telemetry, ABlockOf5000FramesWrapsTheRing) {
    auto [tap, reader] = telemetry::telemetry();
    std::vector<std::vector<float>> mono{ramp(5000, 1.0f)};
    write(tap, mono);
    EXPECT_EQ(reader.written(), 5000u);
    Ring ring{};
    // Of the samples 1..5000, the last 4096, 905..5000, come back oldest first.
    EXPECT_TRUE(reader.scope(ring));
    // Oldest first: the last 4096 samples, 905 .. 5000.
    for (std::size_t k = 0; k < ring.size(); ++k) ASSERT_EQ(ring[k], 905.0f + static_cast<float>(k)) << k;
    write(tap, mono);
    EXPECT_EQ(reader.written(), 10000u) << "the counter grows by 5000 per block";
}

TEST(Telemetry, RingPositionsFollowTheCounter) {
    // After 5000 samples the ring's word k holds sample 4096 + k for k < 904.
    auto words = std::make_shared<AtomicWords>(TelemetryBlock::words(0));
    auto tap = TelemetryTap::over(words, 0);
    std::vector<std::vector<float>> mono{ramp(5000, 0.0f)};
    write(tap, mono);
    // Sample n lands in ring word n mod 4096, so samples 4096..4999 overwrite words 0..903. Word
    // 904 is the oldest survivor, still holding sample 904 from the first lap.
    for (std::size_t k = 0; k < 904; ++k)
        ASSERT_EQ(std::bit_cast<float>(words->load(TelemetryBlock::SCOPE + k)), 4096.0f + static_cast<float>(k)) << k;
    EXPECT_EQ(std::bit_cast<float>(words->load(TelemetryBlock::SCOPE + 904)), 904.0f);
}

TEST(Telemetry, MonoStoresTheChannelUnchangedAndLeavesTheSecondPeak) {
    auto [tap, reader] = telemetry::telemetry();
    std::vector<std::vector<float>> stereo{{0.5f, -0.75f}, {0.25f, 0.125f}};
    // Takes the peaks once to empty them, so only the mono block is measured below.
    write(tap, stereo);
    (void)reader.take_peaks();
    std::vector<std::vector<float>> mono{{0.3f, -0.0f, -0.2f}};
    write(tap, mono);
    auto peaks = reader.take_peaks();
    // The count is the channel count of the last block written.
    EXPECT_EQ(peaks.count, 1u) << "word 1 reads 1";
    EXPECT_EQ(peaks.peaks[0], 0.3f);
    Ring ring{};
    reader.scope(ring);
    // Five samples have been written, so the mono block's three are the newest, at places
    // 4093..4095.
    EXPECT_EQ(ring[4093], 0.3f);
    EXPECT_TRUE(std::signbit(ring[4094])) << "-0 times 1 stays -0";
    EXPECT_EQ(ring[4095], -0.2f);
}

TEST(Telemetry, AMonoBlockLeavesTheSecondChannelsPeakForItsNextRead) {
    auto [tap, reader] = telemetry::telemetry();
    std::vector<std::vector<float>> stereo{{0.5f}, {-0.25f}};
    std::vector<std::vector<float>> mono{{0.9f}};
    std::vector<std::vector<float>> quiet{{0.1f}, {0.1f}};
    write(tap, stereo);
    write(tap, mono);
    write(tap, quiet);
    // Three blocks pass without a read. Channel 0 keeps max(0.5, 0.9, 0.1). Channel 1 keeps its
    // 0.25 from the first block, because the mono block does not touch it and the quiet block is
    // softer. The count is 2, from the last block.
    const auto peaks = reader.take_peaks();
    EXPECT_EQ(peaks.count, 2u);
    EXPECT_EQ(peaks.peaks, (std::array<float, 2>{0.9f, 0.25f}))
        << "the mono block raised channel 0 only; channel 1 kept the first block's peak";
}

TEST(Telemetry, StereoStoresTheMeanAndEachChannelsLargestMagnitude) {
    auto [tap, reader] = telemetry::telemetry();
    std::vector<std::vector<float>> stereo{{0.5f, -0.75f, kNaN, 0.1f}, {0.25f, 0.125f, 0.0f}};
    write(tap, stereo);
    // Channels of 4 and 3 samples give 3 frames, so 0.1 is never read.
    EXPECT_EQ(reader.written(), 3u) << "frames = the shorter channel";
    Ring ring{};
    reader.scope(ring);
    EXPECT_EQ(ring[4093], (0.5f + 0.25f) * 0.5f);
    EXPECT_EQ(ring[4094], (-0.75f + 0.125f) * 0.5f);
    // NaN plus 0 gives a NaN mean, which the scope stores as it is.
    EXPECT_TRUE(std::isnan(ring[4095])) << "the scope shows what the output held";
    const auto peaks = reader.take_peaks();
    EXPECT_EQ(peaks.count, 2u);
    EXPECT_EQ(peaks.peaks[0], 0.75f) << "NaN passed over, the fourth sample is beyond the block";
    EXPECT_EQ(peaks.peaks[1], 0.25f);
}

TEST(Telemetry, APeakAnywhereInALongBlockIsFoundPastNaNs) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Lengths around the tap's lane groups; the loud sample in every place, NaNs around it.
    for (const std::size_t frames : {1u, 3u, 4u, 15u, 16u, 17u, 37u, 64u, 515u}) {
        for (const float loud : {-0.9f, kInf, -kInf}) {
            for (std::size_t at = 0; at < frames; ++at) {
                auto [tap, reader] = telemetry::telemetry();
                std::vector<std::vector<float>> stereo(2, std::vector<float>(frames));
                for (std::size_t i = 0; i < frames; ++i) {
                    // Channel 0's filler has at most magnitude 0.4 (0.2 × 2) and a NaN every fifth
                    // place. Only the loud sample can therefore be the peak, and it sometimes
                    // overwrites a NaN.
                    stereo[0][i] = i % 5 == 2 ? kNaN : (i % 2 ? -0.1f : 0.2f) * static_cast<float>(i % 4);
                    stereo[1][i] = i % 3 == 0 ? -kNaN : 0.5f;
                }
                stereo[0][at] = loud;
                write(tap, stereo);
                const auto peaks = reader.take_peaks();
                // An infinity counts as a peak of infinite magnitude.
                ASSERT_EQ(peaks.peaks[0], std::fabs(loud)) << frames << " frames, loud sample " << at;
                ASSERT_EQ(peaks.peaks[1], frames == 1 ? 0.0f : 0.5f) << frames << " frames: only NaNs give 0";
            }
        }
    }
}

TEST(Telemetry, ALongStereoBlockStoresEveryMeanFromTheCountersPlace) {
    auto [tap, reader] = telemetry::telemetry();
    std::vector<std::vector<float>> lead{{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    // The three-frame lead moves the counter to 3, so the long block starts partway through the
    // ring.
    write(tap, lead);
    std::vector<std::vector<float>> stereo{ramp(4100, 0.0f), ramp(4100, 0.5f)};
    stereo[0][4099] = stereo[1][4099] = -0.0f;
    write(tap, stereo);
    // 3 + 4100 frames: the ring's last 4096 are the long block's frames 4..4099.
    EXPECT_EQ(reader.written(), 4103u);
    Ring ring{};
    reader.scope(ring);
    // The last 4096 frames, oldest first: frame 4 + k holds (4 + k + 4.5 + k) / 2.
    for (std::size_t k = 0; k + 1 < ring.size(); ++k)
        ASSERT_EQ(ring[k], (2.0f * static_cast<float>(4 + k) + 0.5f) * 0.5f) << k;
    EXPECT_TRUE(ring[4095] == 0.0f && std::signbit(ring[4095])) << "the sum starts from -0, so two -0 give -0";
}

TEST(Telemetry, PeaksHoldTheLargestSinceTheLastReadAndResetOnIt) {
    auto [tap, reader] = telemetry::telemetry();
    std::vector<std::vector<float>> loud{{0.9f}, {-0.8f}};
    std::vector<std::vector<float>> soft{{0.1f}, {0.2f}};
    write(tap, loud);
    write(tap, soft);
    // Two blocks between reads: each channel keeps its largest magnitude, 0.9 and 0.8.
    auto first = reader.take_peaks();
    EXPECT_EQ(first.peaks, (std::array<float, 2>{0.9f, 0.8f})) << "the louder block is not lost";
    auto second = reader.take_peaks();
    EXPECT_EQ(second.count, 2u);
    // Taking peaks resets them to 0.
    EXPECT_EQ(second.peaks, (std::array<float, 2>{0.0f, 0.0f})) << "a second read without audio gives zeros";
}

TEST(Telemetry, NoChannelsWritesNothingButTheMeters) {
    auto [tap, reader] = telemetry::telemetry();
    std::vector<std::vector<float>> stereo{{0.5f}, {0.5f}};
    write(tap, stereo);
    std::vector<std::span<float>> none;
    MeterEngine engine;
    // A block with no channels moves neither the counter nor the channel count, yet still records
    // the engine's meters.
    tap.write_block(none, engine);
    EXPECT_EQ(reader.written(), 1u);
    EXPECT_EQ(reader.take_peaks().count, 2u) << "the channel count stays that of the last real block";
    EXPECT_EQ(reader.take_engine_peaks(0), (std::array<float, 2>{0.5f, 0.25f}));
    // Slot 3's NaN is passed over, so that side reads 0.
    EXPECT_EQ(reader.take_engine_peaks(3), (std::array<float, 2>{2.0f, 0.0f})) << "a NaN meter is passed over";
    EXPECT_EQ(reader.take_engine_peaks(0), (std::array<float, 2>{0.0f, 0.0f})) << "taken meters reset";
    EXPECT_EQ(reader.take_engine_peaks(7), (std::array<float, 2>{0.0f, 0.0f})) << "slots past 3 are ignored";
}

TEST(Telemetry, EmptyChannelsStoreTheCountButNoPeaks) {
    auto [tap, reader] = telemetry::telemetry();
    std::vector<std::vector<float>> empty{{}, {}};
    // Two empty channels set the count to 2 but record no peaks and leave the counter unmoved.
    write(tap, empty);
    const auto peaks = reader.take_peaks();
    EXPECT_EQ(peaks.count, 2u);
    EXPECT_EQ(peaks.peaks, (std::array<float, 2>{0.0f, 0.0f}));
    Ring ring{};
    EXPECT_FALSE(reader.scope(ring)) << "no samples: the counter did not move";
}

TEST(Telemetry, ScopeAnswersWhetherAudioArrived) {
    auto [tap, reader] = telemetry::telemetry();
    Ring ring;
    // Filling the ring with 1 shows that scope overwrites it with zeros even when it answers
    // false.
    ring.fill(1.0f);
    EXPECT_FALSE(reader.scope(ring)) << "right after creation";
    for (float v : ring) ASSERT_EQ(v, 0.0f);
    std::vector<std::vector<float>> mono{{0.5f, 0.25f}};
    write(tap, mono);
    EXPECT_TRUE(reader.scope(ring)) << "after one block";
    // seen() is the counter as of the reader's last scope call; scope answers true only after the
    // counter has moved past it.
    EXPECT_EQ(reader.seen(), 2u);
    EXPECT_FALSE(reader.scope(ring)) << "until more audio arrives";
    write(tap, mono);
    EXPECT_TRUE(reader.scope(ring));
    EXPECT_EQ(reader.debug_text(), "TelemetryReader { base: 0, seen: 4 }");
}

TEST(Telemetry, TheProductsBlockNeverHasAFrame) {
    auto [tap, reader] = telemetry::telemetry();
    // telemetry() makes a block with no frame, so every poll_frame is false. Engine values start
    // at zero.
    EXPECT_EQ(reader.frame_capacity(), 0u);
    EXPECT_EQ(TelemetryBlock::words(0), 4128u);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(reader.poll_frame());
    EXPECT_EQ(reader.engine_values(), (std::array<float, 16>{}));
}

TEST(Telemetry, FramesArePublishedCutToCapacityAndTakenOnce) {
    auto [tap, reader] = telemetry::telemetry_with_frame(3);
    EXPECT_EQ(reader.frame_capacity(), 3u);
    const float one[] = {1.0f, 2.0f};
    tap.publish_frame(one);
    EXPECT_TRUE(reader.poll_frame());
    EXPECT_EQ(std::vector<float>(reader.frame().begin(), reader.frame().end()), (std::vector<float>{1.0f, 2.0f}));
    // The sequence word has not changed since the last take, so there is nothing new.
    EXPECT_FALSE(reader.poll_frame()) << "the same frame is not taken twice";
    const float two[] = {5.0f, 6.0f, 7.0f, 8.0f};
    tap.publish_frame(two);
    tap.publish_frame(one);
    tap.publish_frame(two);
    // Three publications before one poll: only the newest is taken, and it is cut to three words.
    EXPECT_TRUE(reader.poll_frame());
    EXPECT_EQ(std::vector<float>(reader.frame().begin(), reader.frame().end()), (std::vector<float>{5.0f, 6.0f, 7.0f}))
        << "the newest frame, cut to 3 words";
}

TEST(Telemetry, PollFrameGivesUpAfterFourTriesThatAllSawAChange) {
    // Each published frame holds one word: its own sequence number.
    struct Case {
        int bumps;    // publications racing the reader's sequence loads
        bool taken;   // what poll_frame answers
        float frame;  // the frame it took
        int sequence_loads;
    };
    // Each try compares the sequence word it loads with the previous load, so loads are tries plus
    // one: 1 try gives 2 loads, 4 tries give 5. With 3 bumps, the loads return 1, 2, 3, 4 and 4,
    // and the frame read between the equal 4s holds 4.
    const Case cases[] = {
        {0, true, 1.0f, 2},   // a quiet writer: one try
        {3, true, 4.0f, 5},   // three changes, the fourth try sees none
        {4, false, 0.0f, 5},  // four tries, each saw a change
    };
    for (const Case& c : cases) {
        auto words = std::make_shared<AtomicWords>(TelemetryBlock::words(1));
        // over() takes its frame capacity from the block's own FRAME_CAP word, so raw words must
        // have it stored by hand.
        words->store(TelemetryBlock::FRAME_CAP, 1);
        auto tap = TelemetryTap::over(words, 0);
        const float first[] = {1.0f};
        tap.publish_frame(first);
        auto owned = std::make_unique<BusyWriterWords>(words, tap);
        // A reference is kept before ownership moves into the reader, so the test can still set
        // bumps and read sequence_loads.
        BusyWriterWords& busy = *owned;
        auto reader = TelemetryReader::over(std::move(owned), 0);
        // Reset after over(), so loads made while building the reader are not counted.
        busy.sequence_loads = 0;
        busy.bumps = c.bumps;
        EXPECT_EQ(reader.poll_frame(), c.taken) << c.bumps << " racing publications";
        EXPECT_EQ(busy.sequence_loads, c.sequence_loads) << c.bumps << " racing publications";
        if (c.taken) {
            ASSERT_EQ(reader.frame().size(), 1u);
            EXPECT_EQ(reader.frame()[0], c.frame) << c.bumps
                                                  << " racing publications: the frame read between two "
                                                     "equal sequence words";
        }
        // Once the writer rests, the newest frame is taken.
        EXPECT_EQ(reader.poll_frame(), !c.taken) << c.bumps;
        // In every case the newest frame is the one published last, numbered bumps + 1.
        EXPECT_EQ(reader.frame()[0], static_cast<float>(c.bumps + 1)) << c.bumps;
    }
}

TEST(Telemetry, EngineValuesArriveAsWritten) {
    auto [tap, reader] = telemetry::telemetry();
    std::array<float, 16> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) * 0.5f - 2.0f;
    // Sixteen values from -2 to 5.5 in steps of 0.5.
    tap.set_values(values);
    EXPECT_EQ(reader.engine_values(), values);
}

TEST(Telemetry, FrameSequenceSkipsZeroAndKeepsBuffersAlternatingWhenItWraps) {
    auto words = std::make_shared<AtomicWords>(TelemetryBlock::words(2));
    words->store(TelemetryBlock::FRAME_CAP, 2);
    words->store(TelemetryBlock::FRAME_SEQ, 0xFFFFFFFFu);
    auto tap = TelemetryTap::over(words, 0);
    const float data[] = {3.0f, 4.0f};
    tap.publish_frame(data);
    // The next sequence after 0xFFFFFFFF is 2, not 0 or 1.
    EXPECT_EQ(words->load(TelemetryBlock::FRAME_SEQ), 2u);
    // The first word of buffer 0 holds the new sequence 2, so the frame went into buffer 0.
    EXPECT_EQ(words->load(TelemetryBlock::frame_buffer(2, 0)), 2u) << "written into buffer 0, not 1";
    auto reader = TelemetryReader::over(std::make_unique<SharedArrayWords>(words), 0);
    EXPECT_TRUE(reader.poll_frame());
    EXPECT_EQ(reader.frame()[1], 4.0f);
}

TEST(Telemetry, ABlockAtABaseWordAndAReaderOverTooFewWords) {
    const std::size_t base = 10;
    auto words = std::make_shared<AtomicWords>(base + TelemetryBlock::words(4));
    words->store(base + TelemetryBlock::FRAME_CAP, 4);
    auto tap = TelemetryTap::over(words, base);
    std::vector<std::vector<float>> mono{{0.5f}};
    write(tap, mono);
    // The word at the base reads 1 after one mono sample, matching written(); the block's words
    // are all offset by the base.
    EXPECT_EQ(words->load(base), 1u);
    EXPECT_EQ(words->load(0), 0u) << "nothing before the base is touched";
    auto reader = TelemetryReader::over(std::make_unique<SharedArrayWords>(words), base);
    EXPECT_EQ(reader.frame_capacity(), 4u);
    EXPECT_EQ(reader.written(), 1u);

    // Words that only hold a frame of 1 limit the capacity word's 4.
    auto short_words = std::make_shared<AtomicWords>(TelemetryBlock::words(1));
    short_words->store(TelemetryBlock::FRAME_CAP, 4);
    // The reader limits the capacity word to what the words can hold: words(1) leaves room for a
    // frame of 1.
    EXPECT_EQ(TelemetryReader::over(std::make_unique<SharedArrayWords>(short_words), 0).frame_capacity(), 1u);
    auto no_frames = std::make_shared<AtomicWords>(TelemetryBlock::FRAMES + 1);
    no_frames->store(TelemetryBlock::FRAME_CAP, 4);
    // FRAMES + 1 words leave room for no frame, so the capacity is 0.
    EXPECT_EQ(TelemetryReader::over(std::make_unique<SharedArrayWords>(no_frames), 0).frame_capacity(), 0u);
}

TEST(Telemetry, TheLargestFrameWorks) {
    auto [tap, reader] = telemetry::telemetry_with_frame(65536);
    EXPECT_EQ(reader.frame_capacity(), 65536u);
    // 65536 is the largest frame accepted, and tap and reader agree on it.
    EXPECT_EQ(tap.frame_capacity(), 65536u);
}

TEST(TelemetryDeath, AFrameOverTheMaximumStopsTheProgram) {
    // One word over the maximum stops the program with this message.
    EXPECT_DEATH(telemetry::telemetry_with_frame(65537), "a frame of 65537 words is over MAX_FRAME");
    auto words = std::make_shared<AtomicWords>(100);
    // 100 words are fewer than the 4128 of a block with no frame, so over() stops the program.
    EXPECT_DEATH(TelemetryTap::over(words, 0), "too short");
}
