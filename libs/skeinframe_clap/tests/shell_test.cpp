/*
 * These tests drive the plugin only through the raw CLAP tables: the entry, the factory, the
 * plugin and its extensions, all against a TestHost and FakeProduct. SetUp initialises the shared
 * ENTRY, creates one plugin and fetches its params and state extensions; TearDown destroys the
 * plugin and deinitialises, so each test starts from a fresh instance. FakeProduct's engine
 * appends lines such as "set 0=1.00" and "run 2x10" to a global engine_log, which the tests clear
 * and then compare. The cases cover event splitting, channel routing, telemetry, flushing,
 * activation, state blobs, ports, and the reference counting of EntryHolder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fake_product.hpp"
#include "platform_clap/clap.hpp"
#include "platform_clap_testing/event_lists.hpp"
#include "platform_clap_testing/state_streams.hpp"
#include "platform_clap_testing/test_host.hpp"
#include "skeinframe_bridge/telemetry_reader.hpp"
#include "skeinframe_clap/clap.hpp"

namespace skeinframe {
namespace {

using clap::testing::InputList;
using clap::testing::OutputList;
using testing::engine_log;
using testing::FakeEditor;
using testing::FakeProduct;
using Entry = ClapEntry<FakeProduct>;
// Fails the build if Clap<FakeProduct> does not meet the clap::Shell concept.
static_assert(clap::Shell<Clap<FakeProduct>>);
using Inst = clap::Instance<Clap<FakeProduct>>;

// One entry table shared by every test, so each init needs a matching deinit.
constexpr clap::clap_plugin_entry ENTRY = clap::entry_of<Entry>();

// Buffers of one block: an input and an output port of `ins` and `outs` channels.
struct Block {
    std::uint32_t frames;
    // `in` and `out` own the samples. The pointer vectors hold the channel addresses that the
    // clap_audio_buffer ports refer to, so a copied Block would still point at the original's
    // arrays.
    std::vector<std::vector<float>> in, out;
    std::vector<float*> in_ptrs, out_ptrs;
    clap::clap_audio_buffer in_port{}, out_port{};

    // Input sample = channel × 1000 + frame, so channel 1, frame 2 reads 1002. Outputs start at
    // 7.0, so a channel the plugin never writes stays recognisable.
    Block(std::uint32_t n, std::size_t ins, std::size_t outs) : frames(n), in(ins), out(outs) {
        for (std::size_t c = 0; c < ins; ++c)
            for (std::uint32_t i = 0; i < n; ++i) in[c].push_back(float(c * 1000 + i));
        for (auto& o : out) o.assign(n, 7.0f);
        for (auto& c : in) in_ptrs.push_back(c.data());
        for (auto& c : out) out_ptrs.push_back(c.data());
        in_port.data32 = in_ptrs.data();
        in_port.channel_count = std::uint32_t(ins);
        out_port.data32 = out_ptrs.data();
        out_port.channel_count = std::uint32_t(outs);
    }
    /// The output channel's pointers point at the input's (in-place processing).
    void in_place() {
        // Only the pointers change. The `out` vectors keep their 7.0s, so a test can see that the
        // host's separate output buffer was not touched.
        for (std::size_t c = 0; c < out.size() && c < in.size(); ++c) out_ptrs[c] = in_ptrs[c];
    }
};

class ShellTest : public ::testing::Test {
protected:
    // Both thread checks answer yes: the tests make the audio thread's calls from this one.
    ShellTest() { host.main_thread = host.audio_thread = true; }
    void SetUp() override {
        // engine_log is global, so the previous test's lines are dropped before this plugin logs
        // its own.
        engine_log().clear();
        ASSERT_TRUE(ENTRY.init("/nowhere"));
        factory = static_cast<const clap::clap_plugin_factory*>(ENTRY.get_factory(clap::CLAP_PLUGIN_FACTORY_ID));
        plugin = factory->create_plugin(factory, host.raw(), FakeProduct::ID.data());
        ASSERT_TRUE(plugin);
        ASSERT_TRUE(plugin->init(plugin));
        params = static_cast<const clap::clap_plugin_params*>(plugin->get_extension(plugin, clap::CLAP_EXT_PARAMS));
        state = static_cast<const clap::clap_plugin_state*>(plugin->get_extension(plugin, clap::CLAP_EXT_STATE));
    }
    void TearDown() override {
        if (plugin) plugin->destroy(plugin);
        ENTRY.deinit();
    }
    // Reaches the main-thread object behind the raw plugin pointer, for the editor, the zoom and
    // the link.
    ClapMainThread<FakeProduct>& main() { return *Inst::from(plugin)->main_thread(); }
    void activate() {
        // Uses 48 kHz with block sizes from 1 to 4096 frames, which is the largest block the first
        // test sends.
        ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 4096));
        ASSERT_TRUE(plugin->start_processing(plugin));
    }
    // With no Block, the call runs 16 frames with no audio ports at all, which exercises the path
    // that handles events only.
    clap::clap_process_status run(Block* block, const InputList& in, OutputList& out) {
        clap::clap_process p{};
        p.frames_count = block ? block->frames : 16;
        if (block) {
            p.audio_inputs = &block->in_port;
            p.audio_outputs = &block->out_port;
            p.audio_inputs_count = p.audio_outputs_count = 1;
        }
        p.in_events = in.raw();
        p.out_events = out.raw();
        return plugin->process(plugin, &p);
    }
    double value(clap::clap_id id) {
        // Starts at -1 so that a get_value which fails without writing is visible, besides the
        // EXPECT failure.
        double v = -1;
        EXPECT_TRUE(params->get_value(plugin, id, &v));
        return v;
    }
    std::vector<std::string> runs() const {
        std::vector<std::string> r;
        for (const auto& l : engine_log())
            if (l.rfind("run", 0) == 0 || l.rfind("set 0", 0) == 0) r.push_back(l);
        return r;
    }
    std::vector<std::uint8_t> save() {
        auto bytes = clap::testing::save_state(plugin, *state);
        EXPECT_TRUE(bytes);
        // A failed save has already failed the test, and then yields an empty blob so that
        // comparisons can go on.
        return bytes.value_or(std::vector<std::uint8_t>{});
    }
    bool load(const std::vector<std::uint8_t>& bytes) { return clap::testing::load_state(plugin, *state, bytes); }

    clap::testing::TestHost host;
    const clap::clap_plugin_factory* factory = nullptr;
    const clap::clap_plugin* plugin = nullptr;
    const clap::clap_plugin_params* params = nullptr;
    const clap::clap_plugin_state* state = nullptr;
};

// Gain (host id 5) is engine parameter 0, and each output sample is input plus the gain in force
// at that frame. The plugin stays active across cases, so gain carries over. That is why "first
// event at 5" expects 3 at sample 4, left by the first case, and "no events" expects 2, left by
// "one frame".
TEST_F(ShellTest, AppliesEventsBetweenStretchesOfAudio) {
    activate();
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, double>> gains;  // (time, value) for Gain (id 5)
        std::uint32_t frames;
        std::vector<std::string> runs;
        std::vector<std::pair<std::uint32_t, float>> added;  // (sample, gain expected there)
    };
    // For example, events at 0, 10 and 10 over 64 frames give: set to 1, run frames 0–9, apply
    // both events at 10 in order, then run the remaining 54. An event at time 100 in an 8-frame
    // block is applied after the whole block has run.
    const Case cases[] = {
        {"events at 0, 10 and 10",
         {{0, 1}, {10, 2}, {10, 3}},
         64,
         {"set 0=1.00", "run 2x10", "set 0=2.00", "set 0=3.00", "run 2x54"},
         {{0, 1}, {9, 1}, {10, 3}, {63, 3}}},
        {"first event at 5", {{5, 4}}, 16, {"run 2x5", "set 0=4.00", "run 2x11"}, {{4, 3}, {5, 4}}},
        {"an event beyond the end", {{100, 6}}, 8, {"run 2x8", "set 0=6.00"}, {{7, 4}}},
        {"one frame", {{0, 2}}, 1, {"set 0=2.00", "run 2x1"}, {{0, 2}}},
        {"no events", {}, 4096, {"run 2x4096"}, {{4095, 2}}},
    };
    for (const Case& c : cases) {
        engine_log().clear();
        Block block(c.frames, 2, 2);
        InputList in;
        for (const auto& [t, v] : c.gains) in.value(t, 5, v);
        OutputList out;
        // With audio ports, processing reports CONTINUE_IF_NOT_QUIET.
        EXPECT_EQ(run(&block, in, out), clap::CLAP_PROCESS_CONTINUE_IF_NOT_QUIET) << c.name;
        EXPECT_EQ(runs(), c.runs) << c.name;
        for (const auto& [i, g] : c.added) {
            EXPECT_EQ(block.out[0][i], block.in[0][i] + g) << c.name << " sample " << i;
            EXPECT_EQ(block.out[1][i], block.in[1][i] + g) << c.name << " sample " << i;
        }
    }
}

// Each block below checks one routing rule against the gain of 1 set at frame 0.
TEST_F(ShellTest, RoutesChannelsBeforeTheEngineRuns) {
    activate();
    InputList gain;
    gain.value(0, 5, 1.0);
    OutputList out;

    // When processed in place, the result lands in the input arrays, where the output pointers now
    // lead.
    Block in_place(8, 2, 2);
    in_place.in_place();
    run(&in_place, gain, out);
    EXPECT_EQ(in_place.in[0][3], 3.0f + 1.0f) << "processed in place";
    EXPECT_EQ(in_place.out[0][3], 7.0f) << "the host's other buffer untouched";

    Block three(8, 2, 3);
    run(&three, gain, out);
    EXPECT_EQ(three.out[1][2], 1002.0f + 1.0f);
    EXPECT_EQ(three.out[2][2], 7.0f) << "a third output channel is left as the host gave it";

    // With one input and two outputs, the input is copied to output 0. Output 1 is zeroed, so
    // after the gain it holds exactly 1.
    Block mono(8, 1, 2);
    run(&mono, gain, out);
    EXPECT_EQ(mono.out[0][5], 5.0f + 1.0f) << "the input goes to the first output";
    EXPECT_EQ(mono.out[1][5], 0.0f + 1.0f) << "the second output is zeroed before the engine runs";

    // With three inputs and one output, only one channel reaches the engine, as "run 1x8" shows.
    Block extra_input(8, 3, 1);
    engine_log().clear();
    run(&extra_input, gain, out);
    EXPECT_EQ(runs(), (std::vector<std::string>{"set 0=1.00", "run 1x8"})) << "an input without an output is skipped";

    Block empty(1, 2, 2);
    // The buffers are built with one frame so their pointers are valid, and then the count is set
    // to 0.
    empty.frames = 0;
    engine_log().clear();
    EXPECT_EQ(run(&empty, gain, out), clap::CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
    EXPECT_EQ(empty.out[0][0], 7.0f) << "no frames: nothing copied";
    EXPECT_EQ(runs(), std::vector<std::string>{"set 0=1.00"}) << "the event applies; the engine does not run";
}

TEST_F(ShellTest, WritesTheTelemetryBlockAfterTheBlock) {
    activate();
    Block block(40, 2, 2);
    InputList in;
    OutputList out;
    run(&block, in, out);
    // The telemetry reader is reached through the editor's link, the same path the editor uses.
    TelemetryReader* reader = main().editor().borrow_mut()->link().telemetry();
    ASSERT_NE(reader, nullptr);
    // The gain is 0 in a fresh fixture, so outputs equal inputs: channel 0 holds 0–39 and channel
    // 1 holds 1000–1039, giving peaks 39 and 1039.
    EXPECT_EQ(reader->written(), 40u) << "the scope counter grew by the block";
    const ChannelPeaks peaks = reader->take_peaks();
    EXPECT_EQ(peaks.count, 2u);
    EXPECT_EQ(peaks.peaks[0], 39.0f) << "the largest output magnitude of channel 0";
    EXPECT_EQ(peaks.peaks[1], 1039.0f);
}

// Without audio ports, events are still filtered and applied, and the status is CONTINUE.
TEST_F(ShellTest, AppliesEventsWithoutAudioPortsAndFiltersThem) {
    activate();
    InputList in;
    // Three events: id 42 is unknown, id 8 at 1.6 rounds to 2 (engine parameter 1), and a NaN for
    // id 5 is dropped, so Gain stays at 0.
    in.value(0, 42, 1.0).value(3, 8, 1.6).value(4, 5, std::numeric_limits<double>::quiet_NaN());
    OutputList out;
    engine_log().clear();
    EXPECT_EQ(run(nullptr, in, out), clap::CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(engine_log(), std::vector<std::string>{"set 1=2.00"}) << "id 42 and NaN change nothing; 1.6 rounds to 2";
    EXPECT_EQ(value(8), 2.0) << "published to the editor";
    EXPECT_EQ(value(5), 0.0);
}

TEST_F(ShellTest, RunsTheEngineWithDenormalsFlushedAndRestoresTheControlState) {
    activate();
    // Records the control state before processing, so the test can check it is put back after both
    // the successful run and the failed one.
    const unsigned before = clap::clap_id(FlushToZero::current());
    Block block(32, 2, 2);
    InputList in;
    OutputList out;
    engine_log().clear();
    run(&block, in, out);
    EXPECT_EQ(engine_log(), std::vector<std::string>{"run 2x32"});
    EXPECT_EQ(FlushToZero::current(), before);

    clap::clap_process p{};
    double d[4]{};
    double* ch[2]{d, d};
    // Fields in order: no 32-bit data, 64-bit channels, 2 channels, latency 0, constant mask 0.
    // The plugin refuses this buffer.
    clap::clap_audio_buffer port{nullptr, ch, 2, 0, 0};
    p.frames_count = 4;
    p.audio_inputs = p.audio_outputs = &port;
    p.audio_inputs_count = p.audio_outputs_count = 1;
    EXPECT_EQ(plugin->process(plugin, &p), clap::CLAP_PROCESS_ERROR);
    EXPECT_TRUE(host.logged("expected f32 audio"));
    EXPECT_EQ(FlushToZero::current(), before) << "restored on the failing way out too";
}

// Dragging editor position 0 (host id 5) makes a begin/value/end gesture for the host.
TEST_F(ShellTest, ForwardsEditorEditsToTheHostAndTheEngine) {
    main().editor().borrow_mut()->drag(ParamIndex{0}, 4.0f);
    // Inactive: the main-thread flush sends them to the host only.
    OutputList out;
    InputList none;
    // While inactive, the flush reaches only the host, because there is no engine yet.
    params->flush(plugin, none.raw(), out.raw());
    EXPECT_EQ(out.texts(), (std::vector<std::string>{"begin 5", "value 5=4.00", "end 5"}));

    activate();
    // Activation builds the engine and seeds it with the value the editor applied earlier.
    EXPECT_TRUE(std::find(engine_log().begin(), engine_log().end(), "set 0=4.00") != engine_log().end())
        << "the new engine is seeded with the applied value";
    // Once active, an editor edit of position 1 (id 8) goes both to the process call's output
    // events and to engine parameter 1.
    main().editor().borrow_mut()->drag(ParamIndex{1}, 0.0f);
    OutputList during;
    engine_log().clear();
    run(nullptr, none, during);
    EXPECT_EQ(during.texts(), (std::vector<std::string>{"begin 8", "value 8=0.00", "end 8"}));
    EXPECT_EQ(engine_log(), std::vector<std::string>{"set 1=0.00"});
}

TEST_F(ShellTest, AnInactiveFlushPublishesHostValuesForGetValue) {
    InputList in;
    // A flush while inactive stores host values. 0.7 for the toggle (id 1) is clamped and rounded
    // to 1.
    in.value(0, 5, 12.5).value(0, 1, 0.7);
    OutputList out;
    params->flush(plugin, in.raw(), out.raw());
    EXPECT_EQ(value(5), 12.5);
    EXPECT_EQ(value(1), 1.0) << "clamped and rounded for a toggle";
    double v;
    EXPECT_FALSE(params->get_value(plugin, 6, &v)) << "unknown id";
    {
        // While the editor state is borrowed mutably, get_value fails rather than waiting. A
        // shared borrow, further down, still allows the read.
        const auto busy = main().editor().borrow_mut();
        EXPECT_FALSE(params->get_value(plugin, 5, &v)) << "editor state held mutably elsewhere";
    }
    const auto reading = main().editor().borrow();
    EXPECT_TRUE(params->get_value(plugin, 5, &v)) << "a shared borrow still lets the value be read";
}

TEST_F(ShellTest, ActivationSeedsFromTheBridgeAndRefusesASecondTime) {
    ASSERT_TRUE(plugin->activate(plugin, 44100, 1, 512));
    // A second activate without a deactivate in between is refused.
    EXPECT_FALSE(plugin->activate(plugin, 44100, 1, 512));
    plugin->deactivate(plugin);
    EXPECT_TRUE(main().holds_link());
    InputList in;
    in.value(0, 5, 3.0);
    OutputList out;
    params->flush(plugin, in.raw(), out.raw());
    engine_log().clear();
    ASSERT_TRUE(plugin->activate(plugin, 96000, 1, 512));
    // Reactivation builds a new engine at the new rate, seeds it with all three values in table
    // order (including the 3 flushed while inactive), then resets it.
    EXPECT_EQ(engine_log(),
              (std::vector<std::string>{"engine 96000", "set 0=3.00", "set 1=2.00", "set 2=0.00", "reset"}));

    // The shell's own guard, for a link that is already gone.
    clap::HostHandle handle(host.raw());
    // Builds a main-thread object directly on its own shared data, to test the shell's guard for
    // double activation without the plugin wrapper.
    auto shared = ClapShared::make(FakeProduct::PARAMS, FakeProduct::ID);
    auto half = ClapMainThread<FakeProduct>::make(handle, **shared);
    ASSERT_TRUE((*half)->activate(48000, 1, 1));
    const auto again = (*half)->activate(48000, 1, 1);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message, "activated twice");
}

TEST_F(ShellTest, DescribesParametersAndTheirTexts) {
    EXPECT_EQ(params->count(plugin), 3u);
    struct Case {
        std::uint32_t index;
        clap::clap_id id;
        std::uint32_t flags;
        double min, max, def;
    };
    const Case cases[] = {
        {0, 5, clap::CLAP_PARAM_IS_AUTOMATABLE, 0, 20, 0},
        {1, 8, clap::CLAP_PARAM_IS_STEPPED | clap::CLAP_PARAM_IS_ENUM | clap::CLAP_PARAM_IS_AUTOMATABLE, 0, 2, 2},
        {2, 1, clap::CLAP_PARAM_IS_STEPPED | clap::CLAP_PARAM_IS_ENUM | clap::CLAP_PARAM_IS_HIDDEN, 0, 1, 0},
    };
    for (const Case& c : cases) {
        clap::clap_param_info info{};
        ASSERT_TRUE(params->get_info(plugin, c.index, &info));
        EXPECT_EQ(info.id, c.id);
        EXPECT_EQ(info.flags, c.flags) << c.index;
        EXPECT_EQ(info.min_value, c.min);
        EXPECT_EQ(info.max_value, c.max);
        EXPECT_EQ(info.default_value, c.def);
        EXPECT_STREQ(info.module, "");
    }
    clap::clap_param_info info{};
    EXPECT_FALSE(params->get_info(plugin, 3, &info));

    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    // Text is cut to fit the buffer size including the NUL: size 4 gives "12.", and size 8 gives 7
    // characters of the label.
    EXPECT_TRUE(params->value_to_text(plugin, 5, 12.25, buf, 4));
    EXPECT_STREQ(buf, "12.");
    EXPECT_TRUE(params->value_to_text(plugin, 8, 1.0, buf, 8));
    EXPECT_STREQ(buf, "Separat");
    std::memset(buf, 'x', sizeof buf);
    // A buffer size of 0 leaves the buffer untouched and reports failure.
    EXPECT_FALSE(params->value_to_text(plugin, 5, 1.0, buf, 0));
    EXPECT_EQ(buf[0], 'x') << "a zero-size buffer gets nothing written";
    EXPECT_FALSE(params->value_to_text(plugin, 9, 1.0, buf, 8));

    double v = 0;
    // Text is matched against the stepped labels ("linked" gives position 2). Numbers are parsed
    // and clamped, so "30" becomes Gain's maximum of 20.
    EXPECT_TRUE(params->text_to_value(plugin, 8, "linked", &v));
    EXPECT_EQ(v, 2.0);
    EXPECT_TRUE(params->text_to_value(plugin, 5, "30", &v));
    EXPECT_EQ(v, 20.0) << "clamped";
    // The literal is split so that the hex escape ends after FF instead of taking in the following
    // "1". That byte makes the text unreadable as a number.
    EXPECT_FALSE(params->text_to_value(plugin, 5,
                                       "\xFF"
                                       "1",
                                       &v));
    EXPECT_FALSE(params->text_to_value(plugin, 5, "loud", &v));
    EXPECT_FALSE(params->text_to_value(plugin, 9, "1", &v));
}

TEST_F(ShellTest, SavesAndLoadsThroughTheEditorState) {
    InputList in;
    in.value(0, 5, 6.5);
    OutputList out;
    params->flush(plugin, in.raw(), out.raw());
    main().editor().borrow_mut()->restore_ui_state(std::vector<state::UiPair>{{"preset.name", "Warm"}});
    const auto bytes = save();
    // The expected blob holds values by table position: Gain 6.5, id 8 at its default 2, id 1 at
    // 0, plus zoom 1.0 and the UI pair.
    const auto expected = state::encode(FakeProduct::PARAMS, std::vector<float>{6.5f, 2.0f, 0.0f}, 1.0f,
                                        std::vector<state::UiPair>{{"preset.name", "Warm"}});
    EXPECT_EQ(bytes, expected);

    // A blob with zoom 1.5 and Gain 2 into this instance.
    const auto other = state::encode(FakeProduct::PARAMS, std::vector<float>{2.0f, 0.0f, 1.0f}, 1.5f, {});
    // The host's counters are reset so the checks count only what this load asks for.
    host.flush_requests = host.rescans = 0;
    ASSERT_TRUE(load(other));
    EXPECT_EQ(value(5), 2.0);
    EXPECT_EQ(value(1), 1.0);
    EXPECT_EQ(main().zoom(), 1.5f);
    // A loaded blob with no UI pairs replaces the editor's earlier pairs rather than merging with
    // them.
    EXPECT_TRUE(main().editor().borrow()->ui_state().empty());
    EXPECT_EQ(host.rescans, 1);
    EXPECT_EQ(host.flush_requests, 1) << "a loaded state asks for a flush while not processing";

    activate();
    ASSERT_TRUE(load(bytes));
    // Once processing, a load does not ask for a flush, and the count stays at 1.
    EXPECT_EQ(host.flush_requests, 1) << "no flush request while processing";
}

// Each broken blob must fail with a short host log line and a detailed stderr line prefixed with
// the plugin id. Afterwards a save must return the original blob unchanged.
TEST_F(ShellTest, ABadBlobOrABusyEditorLeavesEverythingAsItWas) {
    InputList in;
    in.value(0, 5, 6.5);
    OutputList out;
    params->flush(plugin, in.raw(), out.raw());
    const auto good = save();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string log, detail;
    };
    auto newer = good;
    // Per the expected message, byte 4 holds the state version, so 4 reads as newer than the
    // supported 3.
    newer[4] = 4;
    auto truncated = good;
    truncated.resize(30);
    auto magic = good;
    magic[0] = 'k';
    auto oversized = good;
    oversized.resize(state::MAX_BLOB + 1);
    // One pair more than the limit, encoded properly, so only the pair count is wrong.
    std::vector<state::UiPair> pairs(state::MAX_UI_PAIRS + 1, state::UiPair{"k", "v"});
    const auto crowded = state::encode(FakeProduct::PARAMS, std::vector<float>{1.0f, 1.0f, 1.0f}, 2.0f, pairs);
    const Case cases[] = {
        {"newer", newer, "invalid state (details on stderr)",
         "test.skeinframe.fake: state version 4 is newer than this build supports (3)\n"},
        {"truncated", truncated, "invalid state (details on stderr)", "test.skeinframe.fake: state is truncated\n"},
        {"magic", magic, "invalid state (details on stderr)",
         "test.skeinframe.fake: not skeinframe state (bad magic)\n"},
        {"oversized", oversized, "invalid state (details on stderr)",
         "test.skeinframe.fake: state is larger than 1048576 bytes\n"},
        {"crowded", crowded, "invalid state (details on stderr)",
         "test.skeinframe.fake: state has 4097 UI-state pairs, more than 4096\n"},
    };
    for (const Case& c : cases) {
        host.clear_log();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(load(c.bytes)) << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.detail) << c.name;
        EXPECT_TRUE(host.logged(c.log)) << c.name;
        EXPECT_EQ(save(), good) << c.name << ": nothing changed";
    }

    const auto blob = state::encode(FakeProduct::PARAMS, std::vector<float>{1.0f, 1.0f, 1.0f}, 2.0f, {});
    {
        const auto busy = main().editor().borrow_mut();
        host.clear_log();
        EXPECT_FALSE(load(blob));
        EXPECT_TRUE(host.logged("editor state is busy"));
        std::vector<std::uint8_t> written;
        // This stream appends one byte per write call, so any write at all would make `written`
        // non-empty.
        clap::clap_ostream s{&written, [](const clap::clap_ostream* o, const void*, std::uint64_t n) -> std::int64_t {
                                 static_cast<std::vector<std::uint8_t>*>(o->ctx)->push_back(0);
                                 return std::int64_t(n);
                             }};
        // With the editor borrowed mutably, save fails before it writes anything.
        EXPECT_FALSE(state->save(plugin, &s));
        EXPECT_TRUE(written.empty()) << "a busy save writes nothing";
    }
    EXPECT_EQ(save(), good);
    // Zoom is still 1.0, so the refused loads did not change it either.
    EXPECT_EQ(main().zoom(), 1.0f);
}

// A stream that never ends must be cut off: exactly MAX_BLOB + 1 bytes are read, one past the
// limit, which is enough to report the blob as too large.
TEST_F(ShellTest, AnEndlessStreamIsReadOnlyJustPastTheStateLimit) {
    const auto good = save();
    // Well-formed records followed by bytes without end.
    struct Endless {
        std::vector<std::uint8_t> head;
        std::size_t given = 0;
        std::uint64_t largest_ask = 0;
    } endless{good};
    const clap::clap_istream in{&endless,
                                [](const clap::clap_istream* s, void* buffer, std::uint64_t n) -> std::int64_t {
                                    auto& me = *static_cast<Endless*>(s->ctx);
                                    me.largest_ask = std::max(me.largest_ask, n);
                                    auto* out = static_cast<std::uint8_t*>(buffer);
                                    for (std::uint64_t i = 0; i < n; ++i, ++me.given)
                                        out[i] = me.given < me.head.size() ? me.head[me.given] : 0;
                                    return std::int64_t(n);
                                }};
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(state->load(plugin, &in));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "test.skeinframe.fake: state is larger than 1048576 bytes\n");
    EXPECT_TRUE(host.logged("invalid state (details on stderr)"));
    EXPECT_EQ(endless.given, state::MAX_BLOB + 1);
    // No request is larger than READ_CHUNK, and at least one request is that large.
    EXPECT_EQ(endless.largest_ask, clap::READ_CHUNK) << "read in large chunks";
    EXPECT_EQ(save(), good);
}

TEST_F(ShellTest, OffersPortsAndLatency) {
    const auto* audio =
        static_cast<const clap::clap_plugin_audio_ports*>(plugin->get_extension(plugin, "clap.audio-ports"));
    const auto* notes =
        static_cast<const clap::clap_plugin_note_ports*>(plugin->get_extension(plugin, "clap.note-ports"));
    const auto* latency = static_cast<const clap::clap_plugin_latency*>(plugin->get_extension(plugin, "clap.latency"));
    ASSERT_TRUE(audio && notes && latency);
    // Each direction offers one main stereo port with id 0, paired in place with port 0, and no
    // note ports.
    for (bool input : {true, false}) {
        EXPECT_EQ(audio->count(plugin, input), 1u);
        clap::clap_audio_port_info info{};
        ASSERT_TRUE(audio->get(plugin, 0, input, &info));
        EXPECT_EQ(info.id, 0u);
        EXPECT_STREQ(info.name, "main");
        EXPECT_EQ(info.flags, clap::CLAP_AUDIO_PORT_IS_MAIN);
        EXPECT_EQ(info.channel_count, 2u);
        EXPECT_STREQ(info.port_type, "stereo");
        EXPECT_EQ(info.in_place_pair, 0u);
        EXPECT_FALSE(audio->get(plugin, 1, input, &info));
        EXPECT_EQ(notes->count(plugin, input), 0u);
        clap::clap_note_port_info note{};
        EXPECT_FALSE(notes->get(plugin, 0, input, &note));
    }
    EXPECT_EQ(latency->get(plugin), 0u);
    // Extensions the product does not offer come back as null.
    for (const char* none : {"clap.audio-ports-config", "clap.render", "clap.tail", "clap.gui", "clap.timer-support"})
        EXPECT_EQ(plugin->get_extension(plugin, none), nullptr) << none;
}

TEST_F(ShellTest, BuildsTheEditorStateWithTheProductsVersion) {
    const auto editor = main().editor().borrow();
    EXPECT_EQ(editor->version.product, "Fake");
    EXPECT_EQ(editor->version.version, "1.2.3");
}

// ---- the entry ----

std::unique_ptr<Descriptor> build() { return std::make_unique<Descriptor>(Clap<FakeProduct>::identity()); }

// The descriptor is built on the first init and dropped when the count falls back to zero. A
// deinit at count zero changes nothing.
TEST(EntryHolder, CountsInitsAndDropsTheDescriptorOnTheLast) {
    EntryHolder holder(&build);
    EXPECT_EQ(holder.descriptor(), nullptr);
    EXPECT_TRUE(holder.init());
    EXPECT_TRUE(holder.init());
    EXPECT_EQ(holder.count(), 2u);
    holder.deinit();
    EXPECT_NE(holder.descriptor(), nullptr) << "two inits then one deinit keep the descriptor";
    holder.deinit();
    EXPECT_EQ(holder.descriptor(), nullptr);
    EXPECT_FALSE(holder.initialised());
    holder.deinit();
    EXPECT_EQ(holder.count(), 0u) << "a third deinit does nothing";
}

// The lookup initialises the holder itself and returns the pointer it was given. Only the exact id
// matches, and failed or null lookups leave the count at 1.
TEST(EntryHolder, TheFactoryLookupInitialisesAndMatchesTheIdExactly) {
    EntryHolder holder(&build);
    int factory = 0;
    EXPECT_EQ(holder.get_factory("clap.plugin-factory", &factory), &factory);
    EXPECT_EQ(holder.count(), 1u);
    for (const char* id : {"clap.plugin-factory.x", "clap.plugin-factory ", "clap.preset-discovery-factory", "",
                           "CLAP.PLUGIN-FACTORY", "clap.plugin-factor"})
        EXPECT_EQ(holder.get_factory(id, &factory), nullptr) << id;
    EXPECT_EQ(holder.get_factory(nullptr, &factory), nullptr);
    EXPECT_EQ(holder.count(), 1u);
    holder.deinit();
}

// A builder that throws, used to check that init reports false and does not let the exception
// escape.
std::unique_ptr<Descriptor> broken() { throw std::bad_alloc(); }

TEST(EntryHolder, AFailedBuildLeavesTheHolderUnusable) {
    EntryHolder holder(&broken);
    int factory = 0;
    EXPECT_FALSE(holder.init());
    EXPECT_FALSE(holder.init());
    // After a failed build, the factory lookup also gives nothing.
    EXPECT_EQ(holder.get_factory("clap.plugin-factory", &factory), nullptr);
    holder.deinit();
    EXPECT_FALSE(holder.initialised());
}

// The descriptor reports CLAP version 1.2.2, and its feature list ends with a null pointer.
TEST(Descriptor, CarriesTheProductsIdentity) {
    const Descriptor d(Clap<FakeProduct>::identity());
    const clap::clap_plugin_descriptor* r = d.get();
    EXPECT_EQ(r->clap_version.major, 1u);
    EXPECT_EQ(r->clap_version.minor, 2u);
    EXPECT_EQ(r->clap_version.revision, 2u);
    EXPECT_STREQ(r->id, "test.skeinframe.fake");
    EXPECT_STREQ(r->name, "Fake");
    EXPECT_STREQ(r->vendor, "Skein Tests");
    EXPECT_STREQ(r->version, "1.2.3");
    for (const char* empty : {r->url, r->manual_url, r->support_url, r->description}) EXPECT_STREQ(empty, "");
    EXPECT_STREQ(r->features[0], "audio-effect");
    EXPECT_STREQ(r->features[1], "stereo");
    EXPECT_EQ(r->features[2], nullptr);
}

TEST(PluginEntry, CreatesOnlyForTheExactIdAndAHost) {
    clap::testing::TestHost host;
    ASSERT_TRUE(ENTRY.init(""));
    const auto* f = static_cast<const clap::clap_plugin_factory*>(ENTRY.get_factory("clap.plugin-factory"));
    EXPECT_EQ(f->get_plugin_count(f), 1u);
    EXPECT_NE(f->get_plugin_descriptor(f, 0), nullptr);
    EXPECT_EQ(f->get_plugin_descriptor(f, 1), nullptr);
    // The id must match exactly: a trailing space, a different case or a shorter string all fail,
    // as do a null host and a null id.
    for (const char* id : {"test.skeinframe.fake ", "TEST.SKEINFRAME.FAKE", "test.skeinframe.fak", ""})
        EXPECT_EQ(f->create_plugin(f, host.raw(), id), nullptr) << id;
    EXPECT_EQ(f->create_plugin(f, nullptr, "test.skeinframe.fake"), nullptr);
    EXPECT_EQ(f->create_plugin(f, host.raw(), nullptr), nullptr);
    const clap::clap_plugin* p = f->create_plugin(f, host.raw(), "test.skeinframe.fake");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->desc, f->get_plugin_descriptor(f, 0));
    p->destroy(p);
    ENTRY.deinit();
    // The factory table can still be called after the last deinit, but it then has no descriptor
    // to give.
    EXPECT_EQ(f->get_plugin_descriptor(f, 0), nullptr) << "the last deinit dropped the descriptor";
}

TEST(ClapShared, RefusesATableWithoutIds) {
    const ParamSpec table[2] = {ParamSpec::toggle("A").with_id(1), ParamSpec::toggle("B")};
    ::testing::internal::CaptureStderr();
    // A table without ids is refused. The details go to stderr prefixed with the given id, and the
    // returned error carries only a summary.
    const auto r = ClapShared::make(table, "x.y");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "x.y: param 1 (\"B\") has no id. Give every ParamSpec a stable `.id(n)`; hosts save automation and "
              "projects against it\n");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "invalid parameter table (details on stderr)");
}

}  // namespace
}  // namespace skeinframe
