/*
 * Drives a shell-script zenity through files in its own temporary folder: the test writes mode,
 * answer and release, and each run writes back its arguments, process id and, for Helper, its
 * sleep's id. The constructor puts the script ahead of the old PATH; set_mode clears the last
 * run's files, and the accessors poll for them.
 */
#include "platform_dialogs_testing/fake_zenity.hpp"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace skeinframe::dialogs::testing {

namespace {

// args and pid are written to a .tmp and moved into place, so a reader never sees them
// half-written; an unknown mode exits 3.
std::string script(const std::filesystem::path& dir) {
    const std::string d = dir.native();
    // Once the process id is written, the script starts no more children but `sleep`, so a
    // test that kills it leaves nothing behind that reads the folder.
    return "#!/bin/sh\n"
           "mode=$(cat '" +
           d +
           "/mode')\n"
           "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
           d + "/args.tmp' && mv '" + d + "/args.tmp' '" + d +
           "/args'\n"
           "echo $$ > '" +
           d + "/pid.tmp' && mv '" + d + "/pid.tmp' '" + d +
           "/pid'\n"
           "case \"$mode\" in\n"
           "  choose) cat '" +
           d +
           "/answer'; printf '\\n'; exit 0 ;;\n"
           "  cancel) exit 1 ;;\n"
           "  break) exit 255 ;;\n"
           "  hold) while [ ! -e '" +
           d +
           "/release' ]; do sleep 0.01; done; exit 1 ;;\n"
           "  helper) sleep 30 & echo $! > '" +
           d +
           "/helper'; wait; exit 1 ;;\n"
           "esac\n"
           "exit 3\n";
}

// How long a test waits for zenity to start, or a process to end.
const auto PATIENCE = std::chrono::seconds(10);

// The process id a run wrote to the file, once it has.
std::optional<pid_t> wait_for_pid(const std::filesystem::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (std::chrono::steady_clock::now() < deadline) {
        // An empty file counts as not yet written and is polled again.
        if (const std::optional<std::string> text = read_file(file); text && !text->empty()) {
            return static_cast<pid_t>(std::stol(*text));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

}  // namespace

FakeZenity::FakeZenity() {
    const std::filesystem::path program = dir_.path() / "zenity";
    write_file(program, script(dir_.path()));
    ::chmod(program.c_str(), 0755);
    set_mode(Mode::Cancel);
    const char* old = std::getenv("PATH");
    // With PATH unset, "/usr/bin:/bin" follows the script's folder so its cat, printf and sleep
    // are still found.
    path_.emplace("PATH", dir_.path().native() + ":" + (old ? old : "/usr/bin:/bin"));
}

void FakeZenity::release() { write_file(dir_.path() / "release", ""); }

void FakeZenity::set_mode(Mode mode, const std::filesystem::path& path) {
    std::error_code ec;
    // Clearing these makes arguments() report none and pid() wait for the next run, and lets a new
    // Hold hold.
    for (const char* stale : {"release", "pid", "args", "helper"}) std::filesystem::remove(dir_.path() / stale, ec);
    static constexpr const char* names[] = {"choose", "cancel", "break", "hold", "helper"};
    // Indexed by the enum's value, so the order must match Mode's.
    write_file(dir_.path() / "mode", names[static_cast<int>(mode)]);
    write_file(dir_.path() / "answer", path.native());
}

std::optional<std::vector<std::string>> FakeZenity::arguments() const {
    const std::optional<std::string> all = read_file(dir_.path() / "args");
    if (!all) return std::nullopt;
    std::vector<std::string> args;
    std::size_t start = 0;
    // Every argument ends in NUL: "a\0b\0" gives "a" and "b"; no arguments give an empty vector.
    for (std::size_t end; (end = all->find('\0', start)) != std::string::npos; start = end + 1) {
        args.push_back(all->substr(start, end - start));
    }
    return args;
}

std::optional<pid_t> FakeZenity::pid() const { return wait_for_pid(dir_.path() / "pid"); }

std::optional<pid_t> FakeZenity::helper() const { return wait_for_pid(dir_.path() / "helper"); }

bool process_runs(pid_t pid) {
    const std::optional<std::string> stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return false;
    // "<pid> (<name>) <state> ...", where the name may hold anything, brackets too.
    const std::size_t name_end = stat->rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= stat->size()) return false;
    const char state = (*stat)[name_end + 2];
    // Z is a zombie and X dead; any other state counts as running.
    return state != 'Z' && state != 'X';
}

bool process_ends(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (process_runs(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace skeinframe::dialogs::testing
