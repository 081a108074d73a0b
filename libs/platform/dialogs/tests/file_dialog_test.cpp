/*
 * Tests open_dialog against a fake desktop portal on a private session bus and a fake zenity. The
 * tests check what each back end is sent, how replies turn into DialogPoll outcomes, the order of
 * fallback, and what happens when a dialog is dropped while open. Fixtures hold the bus and the
 * fakes as members, so these exist before and after every dialog in a test body. Each outcome is
 * compared as a whole DialogPoll through the helpers below, so the state, path and message must
 * all match.
 */
#include "platform_dialogs/file_dialog.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform_dialogs_testing/fake_portal.hpp"
#include "platform_dialogs_testing/fake_zenity.hpp"
#include "platform_dialogs_testing/session_bus.hpp"
#include "platform_dialogs_testing/wait.hpp"

namespace {

namespace fs = std::filesystem;
using namespace skeinframe::dialogs;
using namespace skeinframe::dialogs::testing;
using State = DialogPoll::State;
using Reply = FakePortal::Reply;
using Mode = FakeZenity::Mode;

// Parent is an X11 window id, and 0 means none: the save call below then sends an empty
// parent_window.
DialogRequest open_request(std::uint32_t parent = 0) {
    return {
        DialogKind::OpenFile, "Import Presets", {{"Preset or library", {"preset", "presetbank"}}}, std::nullopt, parent};
}

DialogRequest save_request(std::string suggested, std::uint32_t parent = 0) {
    return {DialogKind::SaveFile, "Export Preset", {{"Preset", {"preset"}}}, std::move(suggested), parent};
}

// Unused fields stay empty, so the comparison also checks that no stray path or message comes
// back.
DialogPoll chosen(fs::path p) { return {State::Chosen, std::move(p), {}}; }
DialogPoll cancelled() { return {State::Cancelled, {}, {}}; }
DialogPoll failed(std::string m) { return {State::Failed, {}, std::move(m)}; }

// Every test has a private bus of its own; a fake zenity that would answer is on PATH, so a
// portal test that wrongly fell back shows zenity's answer.
class PortalDialogTest : public ::testing::Test {
protected:
    // Zenity is made to answer with a known path, so any wrong fallback shows up as that path.
    PortalDialogTest() { zenity.set_mode(Mode::Choose, "/from/zenity.preset"); }
    SessionBus bus;
    FakeZenity zenity;
};

TEST_F(PortalDialogTest, CallCarriesTitleFiltersParentAndSafeNameToThePortalsOwnName) {
    FakePortal portal(bus, Reply::Cancel);
    PendingDialog open = open_dialog(open_request(0x2a00007));
    EXPECT_EQ(wait_for(open), cancelled());
    PendingDialog save = open_dialog(save_request("../.Fat/Bass.preset"));
    EXPECT_EQ(wait_for(save), cancelled());

    const std::vector<PortalCall> calls = portal.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "OpenFile");
    // The window id 0x2a00007 is sent as "x11:" followed by its hex digits.
    EXPECT_EQ(calls[0].parent_window, "x11:2a00007");
    EXPECT_EQ(calls[0].title, "Import Presets");
    using Filters = decltype(PortalCall::filters);
    // Each extension becomes its own glob, prefixed by the pattern type 0.
    EXPECT_EQ(calls[0].filters, (Filters{{"Preset or library", {"0:*.preset", "0:*.presetbank"}}}));
    EXPECT_EQ(calls[0].current_name, std::nullopt);
    EXPECT_FALSE(calls[0].handle_token.empty());
    EXPECT_TRUE(calls[0].destination.starts_with(':'))
        << calls[0].destination << ": the call goes to the owner that was checked, not to whoever holds the name next";

    EXPECT_EQ(calls[1].method, "SaveFile");
    EXPECT_EQ(calls[1].parent_window, "") << "no parent window";
    EXPECT_EQ(calls[1].title, "Export Preset");
    EXPECT_EQ(calls[1].filters, (Filters{{"Preset", {"0:*.preset"}}}));
    // Trace of "../.Fat/Bass.preset": the two leading dots become "__" and the slash becomes "_".
    // The dot after the slash is not leading, so it stays, giving "___.Fat_Bass.preset".
    EXPECT_EQ(calls[1].current_name, "___.Fat_Bass.preset");
    EXPECT_EQ(zenity.arguments(), std::nullopt) << "zenity never ran";
}

TEST_F(PortalDialogTest, ResponsesBecomeOutcomes) {
    struct Case {
        Reply reply;
        std::string uri;
        DialogPoll want;
    };
    // The URI is percent-decoded into a path. An empty URI with Choose counts as cancel, a scheme
    // other than file fails, and a portal that vanishes fails.
    const Case cases[] = {
        {Reply::Choose, "file:///home/u/Fat%20Bass.preset", chosen("/home/u/Fat Bass.preset")},
        {Reply::OldHandle, "file:///tmp/old.preset", chosen("/tmp/old.preset")},
        {Reply::Cancel, "", cancelled()},
        {Reply::Choose, "", cancelled()},
        {Reply::Choose, "sftp://host/x.preset", failed("the chosen file is not on this computer")},
        {Reply::Vanish, "", failed("the file dialog closed unexpectedly")},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh portal, destroyed at the end of its iteration, so no reply
        // carries over to the next case.
        FakePortal portal(bus, c.reply, c.uri);
        PendingDialog dialog = open_dialog(open_request());
        EXPECT_EQ(wait_for(dialog), c.want) << static_cast<int>(c.reply) << " " << c.uri;
        EXPECT_EQ(dialog.poll(), c.want) << "a finished dialog keeps its answer";
    }
}

TEST_F(PortalDialogTest, ResponseFromAnotherSenderOrPathIsIgnored) {
    // The impostor's Response arrives first, on the right path, sent straight to us; then one
    // from the portal on another request's path; then the real one.
    FakePortal portal(bus, Reply::Impostors, "file:///tmp/real.preset");
    // Only the real portal's Response, from the checked sender on this request's path, may settle
    // the dialog.
    PendingDialog dialog = open_dialog(save_request("x.preset"));
    EXPECT_EQ(wait_for(dialog), chosen("/tmp/real.preset"));
}

TEST_F(PortalDialogTest, DroppingAnOpenDialogClosesItsRequest) {
    FakePortal portal(bus, Reply::Hold);
    {
        PendingDialog dialog = open_dialog(open_request());
        // Waits up to about 10 seconds (5000 × 2 ms) for the call to reach the portal, checking on
        // each pass that the dialog is still Waiting.
        for (int i = 0; i < 5000 && portal.calls().empty(); ++i) {
            EXPECT_EQ(dialog.poll().state, State::Waiting);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(portal.calls().size(), 1u);
    }
    // The dialog was destroyed when the block above ended. Its request must now be closed.
    ASSERT_TRUE(portal.wait_closed());
    const PortalCall call = portal.calls()[0];
    // The request path uses the sender's unique name without the ':' and with dots replaced by
    // '_', so ":1.42" becomes ".../request/1_42/<token>".
    std::string sender = call.sender.substr(1);
    std::replace(sender.begin(), sender.end(), '.', '_');
    EXPECT_EQ(portal.closed(),
              std::vector<std::string>{"/org/freedesktop/portal/desktop/request/" + sender + "/" + call.handle_token});
}

// Where no portal answers, zenity is asked; where zenity is missing too, the dialog fails.
TEST(DialogFallback, NoPortalFallsBackToZenityOrFails) {
    // NoBus has no session bus, NoOwner has a bus but no portal on it, and Refuses has a portal
    // that rejects the call.
    enum class Portal { NoBus, NoOwner, Refuses };
    for (const Portal p : {Portal::NoBus, Portal::NoOwner, Portal::Refuses}) {
        std::optional<NoSessionBus> no_bus;
        std::optional<SessionBus> bus;
        std::optional<FakePortal> portal;
        // Optionals build only what each case needs. They are destroyed at the end of each
        // iteration in reverse order, so the portal goes before its bus.
        if (p == Portal::NoBus) no_bus.emplace();
        else bus.emplace();
        if (p == Portal::Refuses) portal.emplace(*bus, Reply::Refuse);
        {
            FakeZenity zenity;
            zenity.set_mode(Mode::Choose, "/from/zenity.preset");
            PendingDialog dialog = open_dialog(open_request());
            EXPECT_EQ(wait_for(dialog), chosen("/from/zenity.preset")) << static_cast<int>(p);
        }
        NoZenity no_zenity;
        PendingDialog dialog = open_dialog(open_request());
        EXPECT_EQ(wait_for(dialog), failed(NO_FILE_DIALOG)) << static_cast<int>(p);
        if (portal) {
            // One call per dialog: the portal was tried both times before zenity.
            EXPECT_EQ(portal->calls().size(), 2u) << "the portal was asked first";
        }
    }
}

// A bus that takes the connection and then says nothing holds up no call: the dialog opens and
// polls at once, and when the bus has had its two seconds, zenity is asked instead.
TEST(DialogFallback, SilentBusHoldsUpNoCallAndFallsBackInTime) {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    SilentBus bus;
    FakeZenity zenity;
    zenity.set_mode(Mode::Choose, "/from/zenity.preset");

    const Clock::time_point begin = Clock::now();
    PendingDialog dialog = open_dialog(open_request());
    // longest starts with the time open_dialog itself took, so an open that blocks also counts
    // against the 100 ms limit.
    Clock::duration longest = Clock::now() - begin;
    DialogPoll p;
    int polls = 0;
    do {
        // Sleeps of 16 ms stand in for a frame loop that polls once per frame.
        std::this_thread::sleep_for(milliseconds(16));
        const Clock::time_point before = Clock::now();
        p = dialog.poll();
        longest = std::max(longest, Clock::now() - before);
        ++polls;
    } while (p.state == State::Waiting && Clock::now() - begin < std::chrono::seconds(10));
    const auto ms = [](Clock::duration d) { return std::chrono::duration_cast<milliseconds>(d).count(); };
    const auto took = ms(Clock::now() - begin);

    EXPECT_EQ(p, chosen("/from/zenity.preset"));
    EXPECT_GE(bus.connections(), 1) << "the bus was reached";
    EXPECT_LT(ms(longest), 100) << "the longest call of " << polls << ", in milliseconds";
    // The 4 second limit allows the bus its two seconds plus the zenity run, and still catches a
    // wait on the full 10 second loop.
    EXPECT_LT(took, 4000) << "the bus has two seconds, then zenity answers";
}

// With no session bus the dialogs go straight to zenity. Without set_mode, the first test expects
// a cancel.
class ZenityDialogTest : public ::testing::Test {
protected:
    NoSessionBus no_bus;
    FakeZenity zenity;
};

TEST_F(ZenityDialogTest, EachOptionIsOneArgument) {
    PendingDialog open = open_dialog(open_request(0x2a00007));
    EXPECT_EQ(wait_for(open), cancelled());
    // 0x2a00007 is 44040199 in decimal. Each option is a single argument, so spaces in the title
    // or filter are never split.
    EXPECT_EQ(zenity.arguments(), (std::vector<std::string>{"--file-selection", "--title=Import Presets",
                                                            "--file-filter=Preset or library | *.preset *.presetbank",
                                                            "--attach=44040199"}));

    PendingDialog save = open_dialog(save_request("../..hidden/x y.preset"));
    EXPECT_EQ(wait_for(save), cancelled());
    // A save adds --save and --confirm-overwrite. The name "../..hidden/x y.preset" becomes
    // "___..hidden_x y.preset", and since there is no parent there is no --attach.
    EXPECT_EQ(zenity.arguments(),
              (std::vector<std::string>{"--file-selection", "--title=Export Preset", "--save", "--confirm-overwrite",
                                        "--filename=___..hidden_x y.preset", "--file-filter=Preset | *.preset"}));
}

TEST_F(ZenityDialogTest, ExitStatusAndOutputBecomeOutcomes) {
    struct Case {
        Mode mode;
        fs::path printed;
        DialogPoll want;
    };
    // A path with a byte that is not valid UTF-8 comes back unchanged. Empty output with Choose
    // counts as cancel, and Break gives a failure.
    const Case cases[] = {
        {Mode::Choose, "/home/u/Fat Bass.preset", chosen("/home/u/Fat Bass.preset")},
        {Mode::Choose, "/tmp/caf\xE9.preset", chosen("/tmp/caf\xE9.preset")},
        {Mode::Choose, "", cancelled()},
        {Mode::Cancel, "", cancelled()},
        {Mode::Break, "", failed("the file dialog failed")},
    };
    for (const Case& c : cases) {
        zenity.set_mode(c.mode, c.printed);
        PendingDialog dialog = open_dialog(save_request("x.preset"));
        EXPECT_EQ(wait_for(dialog), c.want) << static_cast<int>(c.mode) << " " << c.printed;
        EXPECT_EQ(dialog.poll(), c.want) << "a finished dialog keeps its answer";
    }
}

TEST_F(ZenityDialogTest, DroppingAnOpenDialogEndsZenityWithWhatItStartedAndReapsIt) {
    // In Helper mode the fake zenity has a child of its own. Dropping the dialog must end both and
    // reap zenity.
    zenity.set_mode(Mode::Helper);
    std::optional<PendingDialog> dialog = open_dialog(open_request());
    const std::optional<pid_t> pid = zenity.pid();
    const std::optional<pid_t> helper = zenity.helper();
    ASSERT_TRUE(pid);
    ASSERT_TRUE(helper);
    EXPECT_EQ(dialog->poll().state, State::Waiting);
    ASSERT_EQ(::kill(*pid, 0), 0) << "zenity is running";
    ASSERT_TRUE(process_runs(*helper)) << "so is its helper";
    dialog.reset();
    // A zombie still answers kill(pid, 0); only a reaped process is gone.
    errno = 0;
    EXPECT_EQ(::kill(*pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    // The helper was not started by the dialog, so this checks that ending zenity reaches its
    // helper as well.
    EXPECT_TRUE(process_ends(*helper)) << "zenity's helper outlived the dialog";
}

}  // namespace
