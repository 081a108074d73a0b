/*
 * Tests Instance<FakeShell>, which turns a shell type into a clap_plugin and its extension tables.
 * Each shell function appends a line to the global Script, and hooks in the script let one
 * thread's call run inside another's, so the tests can see which calls reached the shell, in what
 * order, and which were refused. A refused or failed call is written to the host log, or to
 * standard error when the host cannot be called. The fixture points script at its own Script in
 * SetUp and clears it only after TearDown destroys the plugin, so shell calls made during destroy
 * are still recorded. The last test covers the entry record built by entry_of.
 */
#include "platform_clap/instance.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform_clap/entry_glue.hpp"
#include "platform_clap_testing/test_host.hpp"

namespace skeinframe::clap {
namespace {

using testing::TestHost;

// What the fake shell was asked, in order, and how it should answer.
struct Script {
    // Every shell call, in order, as text such as "process 16".
    std::vector<std::string> calls;
    bool fail_shared = false;
    bool throw_in_count = false;
    std::string param_name = "Gain";
    // Run inside the processor's process and inside the main-thread half's deactivate: calls of
    // the other thread arriving meanwhile.
    std::function<void()> during_process, during_deactivate;
};
// Null outside a test; note dereferences it, so the shell must be called only while the fixture
// has set it.
Script* script = nullptr;

void note(const std::string& call) { script->calls.push_back(call); }

struct FakeShell {
    struct Shared {};
    struct Processor {
        void start_processing() noexcept { note("start"); }
        void stop_processing() noexcept { note("stop"); }
        void reset() noexcept { note("reset"); }
        // during_process runs before the audio check, so the calls it makes arrive while a process
        // call is still running.
        ProcessAnswer process(const ProcessBlock& b) noexcept {
            note("process " + std::to_string(b.frames));
            if (script->during_process) script->during_process();
            // Double-precision audio is refused, which lets a test force a processor failure.
            if (b.audio.kind == AudioPair::Kind::F64) return ProcessAnswer::failed("expected f32 audio");
            return ProcessAnswer::with(CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
        }
        void flush(const InputEvents& in, const OutputEvents&) noexcept {
            note("audio flush " + std::to_string(in.size()));
        }
    };
    struct MainThread {
        // The rate is recorded truncated to an int, as in "activate 48000".
        Result<std::unique_ptr<Processor>> activate(double rate, std::uint32_t, std::uint32_t) {
            note("activate " + std::to_string(int(rate)));
            return std::make_unique<Processor>();
        }
        // during_deactivate runs while the main thread is tearing the processor down, so
        // audio-thread calls made from it must be refused.
        void deactivate(Processor&) noexcept {
            note("deactivate");
            if (script->during_deactivate) script->during_deactivate();
        }
        void on_main_thread() { note("on_main_thread"); }
        std::uint32_t param_count() {
            // Lets a test check that an exception escaping the shell becomes a log line and a zero
            // answer.
            if (script->throw_in_count) throw std::runtime_error("out of sorts");
            return 1;
        }
        std::optional<ParamInfo> param_info(std::uint32_t index) {
            if (index != 0) return std::nullopt;
            // Id 7 with a range of 0 to 20. The name comes from the script, so a test can make it
            // longer than the name field.
            return ParamInfo{7, CLAP_PARAM_IS_AUTOMATABLE, script->param_name, "", 0.0, 20.0, 1.0};
        }
        std::optional<double> param_value(clap_id id) { return id == 7 ? std::optional(1.5) : std::nullopt; }
        // Reports success for any non-empty buffer without writing to it; the binding must refuse
        // a zero size or a null buffer before this is reached.
        bool value_to_text(clap_id, double, std::span<char> out) { return !out.empty(); }
        std::optional<double> text_to_value(clap_id, std::string_view text) {
            return text == "2" ? std::optional(2.0) : std::nullopt;
        }
        void flush(const InputEvents& in, const OutputEvents&) { note("main flush " + std::to_string(in.size())); }
        // Save always fails, so its message must reach the host log.
        Result<void> save(const OutStream&) { return fail("could not write state"); }
        Result<void> load(const InStream&) { return ok(); }
        std::uint32_t audio_port_count(bool) { return 1; }
        std::optional<AudioPortInfo> audio_port_info(std::uint32_t index, bool) {
            if (index != 0) return std::nullopt;
            return AudioPortInfo{0, "main", CLAP_AUDIO_PORT_IS_MAIN, 2, CLAP_PORT_STEREO, 0};
        }
        std::uint32_t latency() { return 0; }

        bool gui_is_api_supported(const char* api, bool floating) {
            note(std::string("gui supported ") + api + (floating ? " floating" : ""));
            return true;
        }
        std::optional<GuiApi> gui_preferred_api() { return GuiApi{CLAP_WINDOW_API_X11, false}; }
        // The comma operator records the call, then returns true.
        bool gui_create(const char* api, bool) { return note(std::string("gui create ") + api), true; }
        void gui_destroy() { note("gui destroy"); }
        // to_string(1.5) gives "1.500000"; the first three characters give "gui scale 1.5".
        bool gui_set_scale(double scale) { return note("gui scale " + std::to_string(scale).substr(0, 3)), true; }
        std::optional<GuiSize> gui_get_size() { return GuiSize{640, 80}; }
        bool gui_can_resize() { return true; }
        // Horizontal, vertical and aspect-ratio resizing, with an 8:1 ratio.
        std::optional<clap_gui_resize_hints> gui_resize_hints() {
            return clap_gui_resize_hints{true, true, true, 8, 1};
        }
        // Height follows width at 8:1; an 800 width becomes a height of 100.
        std::optional<GuiSize> gui_adjust_size(std::uint32_t w, std::uint32_t) { return GuiSize{w, w / 8}; }
        bool gui_set_size(std::uint32_t w, std::uint32_t h) {
            return note("gui size " + std::to_string(w) + "x" + std::to_string(h)), true;
        }
        Result<void> gui_set_parent(const HostWindow& window) {
            note("gui parent " + std::string(window.api) + " " + std::to_string(window.handle));
            // Only an X11 window is taken; any other api fails with a message that the test
            // expects in the log.
            if (window.api != CLAP_WINDOW_API_X11) return fail("host window has no usable handle");
            return ok();
        }
        bool gui_set_transient(const HostWindow&) { return false; }
        void gui_suggest_title(std::string_view title) { note("gui title " + std::string(title)); }
        bool gui_show() { return note("gui show"), true; }
        bool gui_hide() { return note("gui hide"), true; }
        void on_timer(clap_id id) { note("timer " + std::to_string(id)); }
    };

    // Six extensions are declared; the extension test expects exactly their ids to be found.
    static constexpr ExtensionSet declare_extensions() {
        ExtensionSet s;
        s.params = s.state = s.audio_ports = s.latency = s.gui = s.timer_support = true;
        return s;
    }
    // With fail_shared the first construction step fails, so init fails before new_main_thread is
    // ever called.
    static Result<std::unique_ptr<Shared>> new_shared(const HostHandle&) {
        note("new_shared");
        if (script->fail_shared) return fail("invalid parameter table (details on stderr)");
        return std::make_unique<Shared>();
    }
    static Result<std::unique_ptr<MainThread>> new_main_thread(const HostHandle&, Shared&) {
        note("new_main_thread");
        return std::make_unique<MainThread>();
    }
};

// Fails to compile if FakeShell lacks anything the Shell concept requires.
static_assert(Shell<FakeShell>);
using TestInstance = Instance<FakeShell>;

class InstanceTest : public ::testing::Test {
protected:
    // Both thread checks answer yes until a test says otherwise.
    InstanceTest() { host.main_thread = host.audio_thread = true; }
    // Set before any test body runs, because make, init and every later call may reach note.
    void SetUp() override { script = &s; }
    // destroy may still stop and deactivate through the shell, so script is cleared only after it.
    void TearDown() override {
        // Destroyed as a host does, on the main thread, whatever the test made the host answer.
        host.main_thread = true;
        // A test that destroys the plugin itself sets plugin to null so this does not destroy it
        // again.
        if (plugin) plugin->destroy(plugin);
        script = nullptr;
    }
    // The descriptor is zero-filled; every test here except the thread-check test's second
    // instance uses this host.
    const clap_plugin* make() {
        plugin = TestInstance::create(host.raw(), &desc);
        return plugin;
    }
    // Reads the lifecycle straight from the instance behind the clap_plugin pointer.
    Lifecycle state() const { return TestInstance::from(plugin)->state(); }
    template <class Ext>
    const Ext* ext(const char* id) const {
        return static_cast<const Ext*>(plugin->get_extension(plugin, id));
    }
    // A process call with no audio buffers and no events, of the given frame count.
    clap_process_status run(std::uint32_t frames) {
        clap_process p{};
        p.frames_count = frames;
        return plugin->process(plugin, &p);
    }

    Script s;
    TestHost host;
    clap_plugin_descriptor desc{};
    const clap_plugin* plugin = nullptr;
};

TEST_F(InstanceTest, RefusesCallsOutsideTheirLifecycleState) {
    make();
    struct Step {
        const char* call;
        bool expected;
        Lifecycle after;
    };
    // Each step gives the call, whether it should be accepted, and the state it must leave.
    const Step steps[] = {
        {"activate", false, Lifecycle::Created},  {"init", true, Lifecycle::Inactive},
        {"init", false, Lifecycle::Inactive},     {"start", false, Lifecycle::Inactive},
        {"reset", false, Lifecycle::Inactive},    {"deactivate", false, Lifecycle::Inactive},
        {"activate", true, Lifecycle::Active},    {"activate", false, Lifecycle::Active},
        {"process", false, Lifecycle::Active},    {"stop", false, Lifecycle::Active},
        {"start", true, Lifecycle::Processing},   {"start", false, Lifecycle::Processing},
        {"process", true, Lifecycle::Processing}, {"reset", true, Lifecycle::Processing},
        {"stop", true, Lifecycle::Active},        {"deactivate", true, Lifecycle::Inactive},
        {"activate", true, Lifecycle::Active},
    };
    ::testing::internal::CaptureStderr();
    // deactivate, stop and reset return nothing, so a refusal is detected by a new host log line;
    // got stays true for them.
    for (const Step& st : steps) {
        const std::string c = st.call;
        const std::size_t logged = host.lines().size();
        bool got = true;
        if (c == "init") got = plugin->init(plugin);
        if (c == "activate") got = plugin->activate(plugin, 48000, 1, 512);
        if (c == "deactivate") plugin->deactivate(plugin);
        if (c == "start") got = plugin->start_processing(plugin);
        if (c == "stop") plugin->stop_processing(plugin);
        if (c == "reset") plugin->reset(plugin);
        if (c == "process") got = run(16) == CLAP_PROCESS_CONTINUE_IF_NOT_QUIET;
        const bool refused = host.lines().size() > logged;
        // A step counts as accepted only if it returned success and logged nothing.
        EXPECT_EQ(got && !refused, st.expected) << c << " from step before " << lifecycle_text(st.after);
        EXPECT_EQ(state(), st.after) << c;
    }
    // Before init the host may not be called: that refusal went to standard error.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[CLAP_PLUGIN_ERROR] activate: refused while the plug-in is not initialised\n");
    // Only the first refusal happens before init; every later refusal is written to the host log.
    EXPECT_TRUE(host.logged("activate: refused while the plug-in is active"));
    // The first logged line is the refusal of a second init, and a refusal caused by the host is
    // marked as host misbehaviour.
    EXPECT_EQ(host.lines().front().severity, CLAP_LOG_HOST_MISBEHAVING);
}

// Destroying the plugin while it processes is not treated as a host error: the processor is
// stopped, then deactivated, and nothing is logged.
TEST_F(InstanceTest, DestroyingAnActiveInstanceStopsProcessingAndDeactivatesItFirst) {
    make();
    ASSERT_TRUE(plugin->init(plugin));
    ASSERT_TRUE(plugin->activate(plugin, 44100, 1, 64));
    ASSERT_TRUE(plugin->start_processing(plugin));
    plugin->destroy(plugin);
    plugin = nullptr;
    // The last two shell calls made during destroy.
    const std::vector<std::string> tail(s.calls.end() - 2, s.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"stop", "deactivate"}));
    EXPECT_TRUE(host.lines().empty());
}

// Each round deactivates while processing; the instance stops processing first and can be
// activated again, but it logs only once.
TEST_F(InstanceTest, ADeactivateWhileProcessingStopsProcessingFirstAndSaysSoOnce) {
    make();
    ASSERT_TRUE(plugin->init(plugin));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 512));
        ASSERT_TRUE(plugin->start_processing(plugin));
        s.calls.clear();
        plugin->deactivate(plugin);
        EXPECT_EQ(state(), Lifecycle::Inactive) << round;
        EXPECT_EQ(s.calls, (std::vector<std::string>{"stop", "deactivate"})) << round;
    }
    ASSERT_EQ(host.lines().size(), 1u) << "said once, not at every slip";
    EXPECT_EQ(host.lines()[0].message,
              "deactivate: called while the plug-in is processing; processing stopped on the host's behalf");
    EXPECT_EQ(host.lines()[0].severity, CLAP_LOG_HOST_MISBEHAVING);
    ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 512)) << "the next activate is taken";
}

// The hooks make one thread's call arrive while the other thread's call is inside the shell.
TEST_F(InstanceTest, CallsThatOverlapAnotherThreadsProcessorCallAreRefused) {
    make();
    ASSERT_TRUE(plugin->init(plugin));
    ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 512));
    ASSERT_TRUE(plugin->start_processing(plugin));

    // The main thread's calls while a process call runs.
    s.during_process = [&] {
        plugin->deactivate(plugin);
        plugin->destroy(plugin);
    };
    // The process call inside the hook completes normally even though the main thread's calls
    // inside it were refused.
    EXPECT_EQ(run(16), CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
    s.during_process = nullptr;
    // The refused deactivate and destroy changed nothing.
    EXPECT_EQ(state(), Lifecycle::Processing);
    EXPECT_EQ(host.log(), (std::vector<std::string>{"deactivate: refused while an audio-thread call is running",
                                                    "destroy: refused while an audio-thread call is running"}));

    // The audio thread's calls while the main thread takes the processor down.
    host.clear_log();
    // Fetched beforehand, so the hook below only calls the table.
    const auto* params = ext<clap_plugin_params>(CLAP_EXT_PARAMS);
    clap_process_status during = CLAP_PROCESS_CONTINUE;
    // Audio-thread calls made while the main thread deactivates; each must be refused without
    // reaching the processor.
    s.during_deactivate = [&] {
        during = run(16);
        plugin->stop_processing(plugin);
        plugin->reset(plugin);
        params->flush(plugin, nullptr, nullptr);
    };
    s.calls.clear();
    plugin->deactivate(plugin);
    s.during_deactivate = nullptr;
    // A refused process call answers with an error status, not a silent continue.
    EXPECT_EQ(during, CLAP_PROCESS_ERROR);
    // Only the deactivate's own stop and the shell's deactivate reached the shell.
    EXPECT_EQ(s.calls, (std::vector<std::string>{"stop", "deactivate"})) << "none reached the processor";
    EXPECT_EQ(state(), Lifecycle::Inactive);
    // The first line comes from deactivating while processing; the rest are the four refused
    // audio-thread calls, in the order the hook made them.
    const std::vector<std::string> refused = {
        "deactivate: called while the plug-in is processing; processing stopped on the host's behalf",
        "process: refused while the main thread deactivates the plug-in",
        "stop_processing: refused while the main thread deactivates the plug-in",
        "reset: refused while the main thread deactivates the plug-in",
        "params.flush: refused while the main thread deactivates the plug-in",
    };
    EXPECT_EQ(host.log(), refused);

    // Once both are over, every call works again.
    ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 512));
    ASSERT_TRUE(plugin->start_processing(plugin));
    EXPECT_EQ(run(16), CLAP_PROCESS_CONTINUE_IF_NOT_QUIET);
}

TEST_F(InstanceTest, ChecksThreadsWhereTheHostOffersAThreadCheck) {
    make();
    ASSERT_TRUE(plugin->init(plugin));
    const auto* params = ext<clap_plugin_params>(CLAP_EXT_PARAMS);
    ASSERT_TRUE(params);

    // With the main-thread check answering no, main-thread calls are refused; count answers 0 and
    // activate fails.
    host.main_thread = false;
    EXPECT_EQ(params->count(plugin), 0u);
    EXPECT_FALSE(plugin->activate(plugin, 48000, 1, 512));
    EXPECT_TRUE(host.logged("params.count: refused outside the host's main thread"));
    host.main_thread = true;
    ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 512));

    // start_processing is checked against the audio thread.
    host.audio_thread = false;
    EXPECT_FALSE(plugin->start_processing(plugin));
    EXPECT_TRUE(host.logged("start_processing: refused outside the host's audio thread"));

    // Without a thread check every thread is taken at its word.
    host.offer_thread_check = false;
    host.main_thread = false;
    // A second host that offers no thread check: although it would answer no on both threads,
    // every call is taken and nothing is logged.
    TestHost other;
    other.offer_thread_check = false;
    other.main_thread = other.audio_thread = false;
    const clap_plugin* p = TestInstance::create(other.raw(), &desc);
    EXPECT_TRUE(p->init(p));
    EXPECT_TRUE(p->activate(p, 48000, 1, 512));
    EXPECT_TRUE(p->start_processing(p));
    // This instance is not the fixture's plugin, so the test destroys it itself.
    p->destroy(p);
    EXPECT_TRUE(other.lines().empty());
}

// After a failed init only destroy is left: activate is refused, count answers 0, and the shell is
// not asked for anything beyond the first step.
TEST_F(InstanceTest, AFailedInitLeavesOnlyDestroy) {
    s.fail_shared = true;
    make();
    EXPECT_FALSE(plugin->init(plugin));
    EXPECT_EQ(state(), Lifecycle::Failed);
    EXPECT_TRUE(host.logged("invalid parameter table (details on stderr)"));
    // Shell failures are logged at error severity, unlike host misbehaviour.
    EXPECT_EQ(host.lines().back().severity, CLAP_LOG_ERROR);
    EXPECT_FALSE(plugin->activate(plugin, 48000, 1, 512));
    const auto* params = ext<clap_plugin_params>(CLAP_EXT_PARAMS);
    EXPECT_EQ(params->count(plugin), 0u);
    EXPECT_EQ(s.calls, std::vector<std::string>{"new_shared"});
}

// Ids match exactly: a trailing space, a different case, a prefix, a longer id or an undeclared
// extension all give null.
TEST_F(InstanceTest, OffersExactlyTheDeclaredExtensionIds) {
    make();
    ASSERT_TRUE(plugin->init(plugin));
    struct Case {
        const char* id;
        bool found;
    };
    const Case cases[] = {
        {"clap.params", true},        {"clap.state", true},
        {"clap.audio-ports", true},   {"clap.latency", true},
        {"clap.note-ports", false},   {"clap.gui", true},
        {"clap.timer-support", true}, {"clap.gui.x11", false},
        {"clap.params ", false},      {"CLAP.PARAMS", false},
        {"clap.param", false},        {"clap.audio-ports-config", false},
        {"clap.render", false},       {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(plugin->get_extension(plugin, c.id) != nullptr, c.found) << c.id;
    // A null id gives null rather than being compared.
    EXPECT_EQ(plugin->get_extension(plugin, nullptr), nullptr);
}

// A 300-character name tests that the name field is cut to its 255 bytes.
TEST_F(InstanceTest, TranslatesParameterCalls) {
    s.param_name = std::string(300, 'x');
    make();
    ASSERT_TRUE(plugin->init(plugin));
    const auto* params = ext<clap_plugin_params>(CLAP_EXT_PARAMS);
    clap_param_info info{};
    // Set to a non-null value so the test can check that get_info overwrites the cookie with null.
    info.cookie = &info;
    ASSERT_TRUE(params->get_info(plugin, 0, &info));
    EXPECT_EQ(info.id, 7u);
    EXPECT_EQ(info.cookie, nullptr);
    EXPECT_EQ(std::string(info.name), std::string(255, 'x'));
    EXPECT_EQ(info.max_value, 20.0);
    // Index 1 is past the shell's single parameter, and a null info pointer is refused.
    EXPECT_FALSE(params->get_info(plugin, 1, &info));
    EXPECT_FALSE(params->get_info(plugin, 0, nullptr));

    double v = 0;
    EXPECT_TRUE(params->get_value(plugin, 7, &v));
    EXPECT_EQ(v, 1.5);
    EXPECT_FALSE(params->get_value(plugin, 8, &v));
    char buf[4];
    // A zero size or a null buffer is refused before the shell is asked.
    EXPECT_FALSE(params->value_to_text(plugin, 7, 1.0, buf, 0));
    EXPECT_FALSE(params->value_to_text(plugin, 7, 1.0, nullptr, 4));
    EXPECT_TRUE(params->value_to_text(plugin, 7, 1.0, buf, 4));
    EXPECT_TRUE(params->text_to_value(plugin, 7, "2", &v));
    EXPECT_EQ(v, 2.0);
    // Null text is refused before the shell is asked.
    EXPECT_FALSE(params->text_to_value(plugin, 7, nullptr, &v));
}

TEST_F(InstanceTest, TranslatesGuiAndTimerCalls) {
    make();
    ASSERT_TRUE(plugin->init(plugin));
    const auto* gui = ext<clap_plugin_gui>(CLAP_EXT_GUI);
    const auto* timer = ext<clap_plugin_timer_support>(CLAP_EXT_TIMER_SUPPORT);
    ASSERT_TRUE(gui && timer);
    // Cleared so that the expected list below holds only gui and timer calls.
    s.calls.clear();

    EXPECT_TRUE(gui->is_api_supported(plugin, "x11", true));
    // A null api is refused without reaching the shell; the expected list has only one "gui
    // supported" and one "gui create".
    EXPECT_FALSE(gui->is_api_supported(plugin, nullptr, false));
    const char* api = nullptr;
    bool floating = true;
    EXPECT_TRUE(gui->get_preferred_api(plugin, &api, &floating));
    EXPECT_STREQ(api, "x11");
    EXPECT_FALSE(floating);
    EXPECT_FALSE(gui->get_preferred_api(plugin, nullptr, &floating));
    EXPECT_TRUE(gui->create(plugin, "x11", false));
    EXPECT_FALSE(gui->create(plugin, nullptr, false));
    EXPECT_TRUE(gui->set_scale(plugin, 1.5));

    std::uint32_t w = 0, h = 0;
    EXPECT_TRUE(gui->get_size(plugin, &w, &h));
    // Packs both sizes into one value: 640 * 1000 + 80 = 640080.
    EXPECT_EQ(w * 1000 + h, 640080u);
    EXPECT_FALSE(gui->get_size(plugin, &w, nullptr));
    clap_gui_resize_hints hints{};
    EXPECT_TRUE(gui->get_resize_hints(plugin, &hints));
    EXPECT_TRUE(hints.preserve_aspect_ratio);
    EXPECT_EQ(hints.aspect_ratio_width, 8u);
    EXPECT_FALSE(gui->get_resize_hints(plugin, nullptr));
    w = 800;
    h = 1;
    // The shell computes the height from the width: 800 / 8 gives 100, replacing the 1 sent in.
    EXPECT_TRUE(gui->adjust_size(plugin, &w, &h));
    EXPECT_EQ(h, 100u);
    EXPECT_FALSE(gui->adjust_size(plugin, nullptr, &h));
    EXPECT_TRUE(gui->can_resize(plugin));
    EXPECT_TRUE(gui->set_size(plugin, 320, 40));

    clap_window window{};
    window.api = "x11";
    window.x11 = 4242;
    EXPECT_TRUE(gui->set_parent(plugin, &window));
    // Only the api text changes, so the shell still sees handle 4242 and records "gui parent
    // wayland 4242".
    window.api = "wayland";
    EXPECT_FALSE(gui->set_parent(plugin, &window));
    EXPECT_TRUE(host.logged("host window has no usable handle"));
    // The shell still receives a null window, as an empty api and handle 0 ("gui parent  0"), and
    // refuses it because the api is not X11.
    EXPECT_FALSE(gui->set_parent(plugin, nullptr));
    EXPECT_FALSE(gui->set_transient(plugin, &window));
    gui->suggest_title(plugin, "Mix");
    // A null title reaches the shell as empty text, recorded as "gui title ".
    gui->suggest_title(plugin, nullptr);
    EXPECT_TRUE(gui->show(plugin));
    EXPECT_TRUE(gui->hide(plugin));
    timer->on_timer(plugin, 3);
    gui->destroy(plugin);

    // clang-format off
    const std::vector<std::string> expected = {
        "gui supported x11 floating", "gui create x11",  "gui scale 1.5", "gui size 320x40", "gui parent x11 4242",
        "gui parent wayland 4242",    "gui parent  0",   "gui title Mix", "gui title ",      "gui show",
        "gui hide",                   "timer 3",         "gui destroy",
    };
    // clang-format on
    EXPECT_EQ(s.calls, expected);

    // Like every main-thread call, refused off the main thread.
    host.main_thread = false;
    // Off the main thread neither call reaches the shell, so the last recorded call is still the
    // destroy.
    EXPECT_FALSE(gui->show(plugin));
    timer->on_timer(plugin, 3);
    EXPECT_TRUE(host.logged("gui.show: refused outside the host's main thread"));
    EXPECT_TRUE(host.logged("timer_support.on_timer: refused outside the host's main thread"));
    EXPECT_EQ(s.calls.back(), "gui destroy");
}

// params.flush goes to the main-thread half while the plugin is inactive and to the processor
// while it is active. An active flush is checked against the audio thread.
TEST_F(InstanceTest, RoutesTheFlushByActivity) {
    make();
    ASSERT_TRUE(plugin->init(plugin));
    const auto* params = ext<clap_plugin_params>(CLAP_EXT_PARAMS);
    params->flush(plugin, nullptr, nullptr);
    ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 512));
    params->flush(plugin, nullptr, nullptr);
    host.audio_thread = false;
    params->flush(plugin, nullptr, nullptr);
    // The refused third flush added nothing, so the last call is still the second flush.
    EXPECT_EQ(s.calls.back(), "audio flush 0");
    EXPECT_TRUE(host.logged("params.flush: refused outside the host's audio thread"));
    const std::vector<std::string> tail(s.calls.end() - 3, s.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"main flush 0", "activate 48000", "audio flush 0"}));
}

TEST_F(InstanceTest, ReportsFailuresAndEscapedExceptionsToTheHostLog) {
    make();
    ASSERT_TRUE(plugin->init(plugin));
    // save fails with a null stream, and the shell's failure message appears in the host log.
    const auto* state = ext<clap_plugin_state>(CLAP_EXT_STATE);
    EXPECT_FALSE(state->save(plugin, nullptr));
    EXPECT_TRUE(host.logged("could not write state"));

    s.throw_in_count = true;
    const auto* params = ext<clap_plugin_params>(CLAP_EXT_PARAMS);
    // The exception's message is logged with the call's name in front, and count answers 0.
    EXPECT_EQ(params->count(plugin), 0u);
    EXPECT_TRUE(host.logged("params.count: out of sorts"));

    ASSERT_TRUE(plugin->activate(plugin, 48000, 1, 512));
    ASSERT_TRUE(plugin->start_processing(plugin));
    double l[4]{}, r[4]{};
    double* ch[2]{l, r};
    // Only data64 is set, so the pair is double-precision and the shell answers with its own
    // failure.
    clap_audio_buffer in{nullptr, ch, 2, 0, 0}, out{nullptr, ch, 2, 0, 0};
    clap_process p{};
    p.frames_count = 4;
    p.audio_inputs = &in;
    p.audio_outputs = &out;
    p.audio_inputs_count = p.audio_outputs_count = 1;
    EXPECT_EQ(plugin->process(plugin, &p), CLAP_PROCESS_ERROR);
    EXPECT_TRUE(host.logged("expected f32 audio"));

    float f[4]{};
    float* fch[2]{f, f};
    in = {fch, nullptr, 2, 0, 0};
    EXPECT_EQ(plugin->process(plugin, &p), CLAP_PROCESS_ERROR);
    EXPECT_TRUE(host.logged(std::string(MIXED_WIDTHS)));
    // The last recorded process call is still the one from the double-precision run.
    EXPECT_EQ(s.calls.back(), "process 4") << "a refused pair never reaches the processor";
}

// With no log offered, each refusal is written to standard error, both before and after init.
TEST_F(InstanceTest, WritesToStandardErrorWhenTheHostHasNoLog) {
    host.offer_log = false;
    make();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(plugin->start_processing(plugin));
    plugin->init(plugin);
    // deactivate must be a non-null function even when the call will be refused.
    EXPECT_FALSE(plugin->deactivate == nullptr);
    plugin->deactivate(plugin);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "[CLAP_PLUGIN_ERROR] start_processing: refused while the plug-in is not initialised\n"
              "[CLAP_PLUGIN_ERROR] deactivate: refused while the plug-in is inactive\n");
}

// A holder whose functions say which was called.
struct Holder {
    static inline std::string last;
    static bool init(const char*) noexcept { return last = "init", true; }
    static void deinit() noexcept { last = "deinit"; }
    // Returns the factory record that factory_of builds for Holder, so the factory's calls come
    // back to Holder.
    static const void* get_factory(const char*) noexcept { return &factory_of<Holder>; }
    static std::uint32_t plugin_count() noexcept { return 1; }
    static const clap_plugin_descriptor* plugin_descriptor(std::uint32_t) noexcept { return nullptr; }
    static const clap_plugin* create_plugin(const clap_host*, const char*) noexcept {
        last = "create";
        return nullptr;
    }
};

// entry_of must build the entry at compile time; each of its functions forwards to Holder's, as
// Holder::last shows after every call.
TEST(EntryGlue, RecordsCallTheHoldersFunctions) {
    constexpr clap_plugin_entry entry = entry_of<Holder>();
    EXPECT_EQ(entry.clap_version.major, 1u);
    EXPECT_EQ(entry.clap_version.minor, 2u);
    EXPECT_EQ(entry.clap_version.revision, 2u);
    EXPECT_TRUE(entry.init("/x"));
    EXPECT_EQ(Holder::last, "init");
    entry.deinit();
    EXPECT_EQ(Holder::last, "deinit");
    const auto* factory = static_cast<const clap_plugin_factory*>(entry.get_factory("clap.plugin-factory"));
    EXPECT_EQ(factory->get_plugin_count(factory), 1u);
    // Null from the factory is the holder's own answer, and Holder::last confirms that the call
    // was forwarded.
    EXPECT_EQ(factory->create_plugin(factory, nullptr, "x"), nullptr);
    EXPECT_EQ(Holder::last, "create");
}

}  // namespace
}  // namespace skeinframe::clap
