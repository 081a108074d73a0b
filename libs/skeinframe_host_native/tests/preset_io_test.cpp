/*
 * Exercises NativePresetIo's import and export through a file dialog. Each test runs twice: once
 * against a fake desktop portal on a private session bus, and once against a fake zenity when no
 * bus is present. Tests start a request, then poll take_event until debug_text shows no dialog
 * open. They compare the queued IoEvents and what the dialog was shown: title, filter, suggested
 * name and parent window. Further cases cover cancelling, a request made while a dialog is open,
 * read and write failures turned into messages, no dialog at all, and a bus that accepts
 * connections but never answers.
 */
#include "skeinframe_host_native/preset_io.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform_dialogs_testing/fake_portal.hpp"
#include "platform_dialogs_testing/fake_zenity.hpp"
#include "platform_dialogs_testing/session_bus.hpp"
#include "skeinframe/preset_file.hpp"

namespace skeinframe {
// gtest uses this overload to print an IoEvent in failure messages. Text is cut to 200 characters
// so a large file doesn't flood the output, and left_out shows only when it is non-zero.
void PrintTo(const IoEvent& e, std::ostream* os) {
    // Indexed by the numeric value of e.kind, so the names follow that order.
    static constexpr const char* kinds[] = {"Imported", "Exported", "Failed"};
    *os << kinds[static_cast<int>(e.kind)] << "(\"" << e.text.substr(0, 200) << "\"";
    if (e.left_out != 0) *os << ", " << e.left_out << " left out";
    *os << ")";
}
}  // namespace skeinframe

namespace {

namespace fs = std::filesystem;
using namespace skeinframe::dialogs::testing;
using skeinframe::IoEvent;
using skeinframe::NativePresetIo;
using Events = std::vector<IoEvent>;

// The portal receives it as "x11:2a00007" and zenity as the decimal "--attach=44040199".
constexpr std::uint32_t PARENT = 0x2a00007;

enum class Backend { Portal, Zenity };

// The same behaviour through either dialog: the fake portal on a private bus, or, with no
// bus, the fake zenity.
class PresetIoTest : public ::testing::TestWithParam<Backend> {
protected:
    // Every member, io included, is built before this body runs, so the bus and portal come into
    // being after io exists.
    PresetIoTest() {
        if (GetParam() == Backend::Portal) {
            bus.emplace();
            portal.emplace(*bus);
            // Should the portal be passed over, this failure shows it.
            zenity.set_mode(FakeZenity::Mode::Break);
        } else {
            // With no session bus, the dialog falls back to zenity.
            no_bus.emplace();
        }
    }

    // Routes a chosen path to whichever backend is active: a file URI for the portal, a plain path
    // for zenity.
    void choose(const fs::path& p) {
        if (portal) portal->set_reply(FakePortal::Reply::Choose, file_uri(p));
        else zenity.set_mode(FakeZenity::Mode::Choose, p);
    }
    // The reply stays set for every later dialog until changed, so one call serves a whole loop of
    // requests.
    void cancel() {
        if (portal) portal->set_reply(FakePortal::Reply::Cancel);
        else zenity.set_mode(FakeZenity::Mode::Cancel);
    }
    // Keeps the dialog open without answering until release().
    void hold() {
        if (portal) portal->set_reply(FakePortal::Reply::Hold);
        else zenity.set_mode(FakeZenity::Mode::Hold);
    }
    void release() {
        if (portal) portal->release();
        else zenity.release();
    }

    // What the last dialog showed: "<title> | <filter name> | <patterns>", with the suggested
    // name after " <- " when there was one.
    std::string last_dialog() const {
        std::string shown;
        if (portal) {
            const auto calls = portal->calls();
            if (calls.empty()) return "none";
            const PortalCall& c = calls.back();
            shown = c.title;
            for (const auto& [name, patterns] : c.filters) {
                shown += " | " + name + " |";
                // Drops the first two characters of each portal pattern, so the line reads
                // "*.preset *.presetbank" as zenity's filter does.
                for (const std::string& p : patterns) shown += " " + p.substr(2);
            }
            if (c.current_name) shown += " <- " + *c.current_name;
            return shown;
        }
        const auto args = zenity.arguments();
        if (!args) return "none";
        std::string filter, name;
        for (const std::string& a : *args) {
            // The prefixes are 8, 14 and 11 characters long; a later matching argument overwrites
            // an earlier one.
            if (a.starts_with("--title=")) shown = a.substr(8);
            if (a.starts_with("--file-filter=")) filter = " | " + a.substr(14);
            if (a.starts_with("--filename=")) name = " <- " + a.substr(11);
        }
        return shown + filter + name;
    }
    std::string last_parent() const {
        // The portal reports the parent string itself. Zenity gives the whole --attach argument,
        // or "" when it got none.
        if (portal) return portal->calls().empty() ? "none" : portal->calls().back().parent_window;
        const auto args = zenity.arguments();
        if (!args) return "none";
        for (const std::string& a : *args) {
            if (a.starts_with("--attach=")) return a;
        }
        return "";
    }

    // Ticks until the dialog the test started has been shown; the portal is asked only as the
    // ticks carry its connection on.
    void wait_shown() {
        if (!portal) {
            EXPECT_TRUE(zenity.pid());
            return;
        }
        // At most 5000 ticks of about 2 ms, roughly ten seconds, and each tick also checks that no
        // event has arrived.
        for (int i = 0; i < 5000 && portal->calls().empty(); ++i) tick_for(std::chrono::milliseconds(2));
        EXPECT_FALSE(portal->calls().empty());
    }

    // Ticks for a while, finding no event.
    void tick_for(std::chrono::milliseconds time) {
        // The do-while calls take_event at least once, even for a zero duration.
        const auto end = std::chrono::steady_clock::now() + time;
        do {
            EXPECT_EQ(io.take_event(), std::nullopt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < end);
    }

    // The events take_event gives, tick after tick, until no dialog is open.
    static Events settle(NativePresetIo& io) {
        Events out;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            while (std::optional<IoEvent> e = io.take_event()) out.push_back(std::move(*e));
            // debug_text's "open: false" is the only sign used that the dialog has closed.
            if (io.debug_text().find("open: false") != std::string::npos) return out;
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the dialog never closed";
                return out;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    TempDir dir;
    std::optional<NoSessionBus> no_bus;
    std::optional<SessionBus> bus;
    std::optional<FakePortal> portal;
    FakeZenity zenity;
    // Declared last, so it is destroyed before the fakes it talks to.
    NativePresetIo io{PARENT};
};

// The name function adds the suffix "Portal" or "Zenity" to each test's name.
INSTANTIATE_TEST_SUITE_P(Dialogs, PresetIoTest, ::testing::Values(Backend::Portal, Backend::Zenity),
                         [](const auto& test) { return test.param == Backend::Portal ? "Portal" : "Zenity"; });

TEST_P(PresetIoTest, ImportGivesTheChosenFilesText) {
    write_file(dir.path() / "Fat Bass.preset", "name = Fat Bass\n");
    choose(dir.path() / "Fat Bass.preset");
    io.import_file();
    EXPECT_EQ(settle(io), Events{IoEvent::imported("name = Fat Bass\n")});
    EXPECT_EQ(last_dialog(), "Import Presets | Preset or library | *.preset *.presetbank");
    // The same window appears as hex 2a00007 for the portal and as decimal 44040199 for zenity.
    EXPECT_EQ(last_parent(), GetParam() == Backend::Portal ? "x11:2a00007" : "--attach=44040199");
}

TEST_P(PresetIoTest, ExportReplacesTheChosenFileAndGivesItsName) {
    const fs::path target = dir.path() / "Fat Bass.preset";
    // A 1000-byte file replaced by a 16-byte text shows that none of the old contents survive past
    // the new end.
    write_file(target, std::string(1000, 'x'));
    choose(target);
    io.export_text("Fat Bass.preset", "name = Fat Bass\n", 0);
    EXPECT_EQ(settle(io), Events{IoEvent::exported("Fat Bass.preset")}) << "the name, not the full path";
    EXPECT_EQ(read_file(target), "name = Fat Bass\n");

    choose(dir.path() / "Mine.presetbank");
    io.export_text("User presets.presetbank", "library", 2);
    // The left_out count passed to export_text comes back in the Exported event.
    EXPECT_EQ(settle(io), Events{IoEvent::exported("Mine.presetbank", 2)}) << "what the library left out comes back";
}

TEST_P(PresetIoTest, ExportDialogFollowsTheSuggestedNamesExtension) {
    struct Case {
        std::string_view name, want;
    };
    // Only a lowercase ".presetbank" ending gets the library dialog; "Bank.PRESETBANK" and a bare
    // "presetbank" get the single-preset one. The suggested name loses its path:
    // "../.hidden/x.presetbank" is offered as "___.hidden_x.presetbank".
    const Case cases[] = {
        {"User presets.presetbank", "Export User Presets | Preset library | *.presetbank <- User presets.presetbank"},
        {"Fat Bass.preset", "Export Preset | Preset | *.preset <- Fat Bass.preset"},
        {"Bank.PRESETBANK", "Export Preset | Preset | *.preset <- Bank.PRESETBANK"},
        {"presetbank", "Export Preset | Preset | *.preset <- presetbank"},
        {"../.hidden/x.presetbank", "Export User Presets | Preset library | *.presetbank <- ___.hidden_x.presetbank"},
    };
    // Set once, so every dialog in the loop is cancelled.
    cancel();
    for (const Case& c : cases) {
        io.export_text(c.name, "text", 0);
        EXPECT_EQ(settle(io), Events{}) << c.name;
        EXPECT_EQ(last_dialog(), c.want);
    }
}

TEST_P(PresetIoTest, CancelGivesNothingAndFreesTheDialog) {
    cancel();
    io.import_file();
    EXPECT_EQ(settle(io), Events{});
    // The exact debug text shows that nothing is open and no event is queued.
    EXPECT_EQ(io.debug_text(), "NativePresetIo { open: false, events: 0, .. }");

    write_file(dir.path() / "a.preset", "name = a\n");
    choose(dir.path() / "a.preset");
    io.import_file();
    // A second import works, so the cancelled one left no dialog marked open.
    EXPECT_EQ(settle(io), Events{IoEvent::imported("name = a\n")});
}

TEST_P(PresetIoTest, RequestWhileADialogIsOpenIsDropped) {
    hold();
    io.export_text("Fat Bass.preset", "text", 0);
    io.import_file();
    io.export_text("Other.preset", "other", 0);
    // The dropped requests give nothing back, not even a failure.
    EXPECT_EQ(io.take_event(), std::nullopt);
    EXPECT_EQ(io.debug_text(), "NativePresetIo { open: true, events: 0, .. }");
    wait_shown();
    // Time for a wrongly opened second dialog to show itself.
    tick_for(std::chrono::milliseconds(50));
    // The title and suggested name are those of the first export.
    EXPECT_EQ(last_dialog(), "Export Preset | Preset | *.preset <- Fat Bass.preset") << "only the first one opened";

    release();
    // Releasing the held dialog ends with no event.
    EXPECT_EQ(settle(io), Events{});
    write_file(dir.path() / "a.preset", "name = a\n");
    choose(dir.path() / "a.preset");
    io.import_file();
    EXPECT_EQ(settle(io), Events{IoEvent::imported("name = a\n")});
    EXPECT_EQ(last_dialog(), "Import Presets | Preset or library | *.preset *.presetbank");
}

TEST_P(PresetIoTest, ReadAndWriteFailuresBecomeMessages) {
    const fs::path d = dir.path();
    write_file(d / "not utf8.preset", "name = caf\xE9\n");
    // One byte over MAX_PRESET_FILE.
    write_file(d / "huge.presetbank", std::string(skeinframe::MAX_PRESET_FILE + 1, 'x'));
    write_file(d / "a file", "");
    fs::create_directory(d / "folder.preset");
    // A named pipe is neither a regular file nor a directory; the expected message is "it is not a
    // file".
    ASSERT_EQ(::mkfifo((d / "pipe.preset").c_str(), 0600), 0);
    fs::create_directory(d / "read-only");
    // Without owner write permission the folder refuses new files, giving error 13 to any user but
    // the superuser.
    fs::permissions(d / "read-only", fs::perms::owner_read | fs::perms::owner_exec);

    struct Case {
        bool exporting;
        fs::path chosen;
        std::string want;
    };
    // OS messages carry the error text and number: 2 for a missing file, 21 for a directory, 20
    // for a path through a plain file, 13 for no permission.
    std::vector<Case> cases = {
        {false, d / "not utf8.preset", "Couldn't import: stream did not contain valid UTF-8"},
        {false, d / "huge.presetbank", "Couldn't import: the file is too large to be a preset"},
        {false, d / "missing.preset", "Couldn't import: No such file or directory (os error 2)"},
        {false, d / "folder.preset", "Couldn't import: Is a directory (os error 21)"},
        {false, d / "pipe.preset", "Couldn't import: it is not a file"},
        {true, d / "a file" / "x.preset", "Couldn't export: Not a directory (os error 20)"},
        {true, d / "folder.preset", "Couldn't export: Is a directory (os error 21)"},
    };
    // Permissions don't stop the superuser.
    if (::geteuid() != 0)
        cases.push_back({true, d / "read-only" / "x.preset", "Couldn't export: Permission denied (os error 13)"});
    for (const Case& c : cases) {
        choose(c.chosen);
        if (c.exporting) io.export_text("x.preset", "text", 0);
        else io.import_file();
        EXPECT_EQ(settle(io), Events{IoEvent::failed(c.want)}) << c.chosen;
    }
}

TEST_P(PresetIoTest, ExportedNameReplacesBytesThatAreNotUtf8) {
    choose(dir.path() / "caf\xE9.preset");
    io.export_text("cafe.preset", "text", 0);
    // The reported name shows the invalid byte 0xE9 as U+FFFD, while the file itself is written
    // under the raw bytes.
    EXPECT_EQ(settle(io), Events{IoEvent::exported("caf\uFFFD.preset")});
    EXPECT_EQ(read_file(dir.path() / "caf\xE9.preset"), "text");
}

TEST(PresetIoWithoutDialogs, ImportAndExportFailWhenNoDialogIsAvailable) {
    NoSessionBus no_bus;
    NoZenity no_zenity;
    NativePresetIo io(0);
    io.import_file();
    // The failure is queued at once, since there is no dialog to wait for.
    EXPECT_EQ(io.take_event(), IoEvent::failed("Couldn't import: no file dialog is available"));
    io.export_text("x.preset", "text", 0);
    EXPECT_EQ(io.take_event(), IoEvent::failed("Couldn't export: no file dialog is available"));
    EXPECT_EQ(io.take_event(), std::nullopt);
    // The failed requests leave nothing open and nothing queued.
    EXPECT_EQ(io.debug_text(), "NativePresetIo { open: false, events: 0, .. }");
}

// A session bus that takes the connection and never answers (a stuck bus daemon) must not
// freeze the host: the import returns at once, every tick stays short, and once the bus has
// had its two seconds the outcome of the fallback arrives.
TEST(PresetIoWithSilentBus, ImportReturnsAtOnceAndTheFallbackArrivesInTime) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    SilentBus bus;
    NoZenity no_zenity;
    NativePresetIo io(PARENT);

    const Clock::time_point begin = Clock::now();
    io.import_file();
    // import_file must return within 100 ms even though the bus never answers.
    EXPECT_LT(ms(Clock::now() - begin), 100) << "import_file, in milliseconds";
    std::optional<IoEvent> event;
    Clock::duration longest{};
    int ticks = 0;
    while (!event && Clock::now() - begin < std::chrono::seconds(10)) {
        // 16 ms between ticks, like a frame loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        const Clock::time_point before = Clock::now();
        event = io.take_event();
        longest = std::max(longest, Clock::now() - before);
        ++ticks;
    }
    EXPECT_EQ(event, IoEvent::failed("Couldn't import: no file dialog is available"));
    // The bus gets two seconds before the fallback is tried; the 4000 ms limit leaves room beyond
    // that.
    EXPECT_LT(ms(Clock::now() - begin), 4000) << "the bus has two seconds";
    // No single take_event may block for 100 ms or more while the bus stays silent.
    EXPECT_LT(ms(longest), 100) << "the longest of " << ticks << " ticks, in milliseconds";
    // At least one connection shows the bus was tried before the fallback.
    EXPECT_GE(bus.connections(), 1) << "the bus was reached";
    EXPECT_EQ(io.debug_text(), "NativePresetIo { open: false, events: 0, .. }");
}

}  // namespace
