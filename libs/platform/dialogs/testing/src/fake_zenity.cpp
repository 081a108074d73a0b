#include "platform_dialogs_testing/fake_zenity.hpp"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace skeinframe::dialogs::testing {

namespace {

std::string script(const std::filesystem::path& dir) {
    const std::string d = dir.native();
    // Once the process id is written, the script starts no more children but `sleep`, so a
    // test that kills it leaves nothing behind that reads the folder.
    return "#!/bin/sh\n"
           "mode=$(cat '" + d + "/mode')\n"
           "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + d + "/args.tmp' && mv '" + d + "/args.tmp' '" + d + "/args'\n"
           "echo $$ > '" + d + "/pid.tmp' && mv '" + d + "/pid.tmp' '" + d + "/pid'\n"
           "case \"$mode\" in\n"
           "  choose) cat '" + d + "/answer'; printf '\\n'; exit 0 ;;\n"
           "  cancel) exit 1 ;;\n"
           "  break) exit 255 ;;\n"
           "  hold) while [ ! -e '" + d + "/release' ]; do sleep 0.01; done; exit 1 ;;\n"
           "esac\n"
           "exit 3\n";
}

// How long a test waits for zenity to start.
const auto PATIENCE = std::chrono::seconds(10);

}  // namespace

FakeZenity::FakeZenity() {
    const std::filesystem::path program = dir_.path() / "zenity";
    write_file(program, script(dir_.path()));
    ::chmod(program.c_str(), 0755);
    set_mode(Mode::Cancel);
    const char* old = std::getenv("PATH");
    path_.emplace("PATH", dir_.path().native() + ":" + (old ? old : "/usr/bin:/bin"));
}

void FakeZenity::release() { write_file(dir_.path() / "release", ""); }

void FakeZenity::set_mode(Mode mode, const std::filesystem::path& path) {
    std::error_code ec;
    for (const char* stale : {"release", "pid", "args"}) std::filesystem::remove(dir_.path() / stale, ec);
    static constexpr const char* names[] = {"choose", "cancel", "break", "hold"};
    write_file(dir_.path() / "mode", names[static_cast<int>(mode)]);
    write_file(dir_.path() / "answer", path.native());
}

std::optional<std::vector<std::string>> FakeZenity::arguments() const {
    const std::optional<std::string> all = read_file(dir_.path() / "args");
    if (!all) return std::nullopt;
    std::vector<std::string> args;
    std::size_t start = 0;
    for (std::size_t end; (end = all->find('\0', start)) != std::string::npos; start = end + 1) {
        args.push_back(all->substr(start, end - start));
    }
    return args;
}

std::optional<pid_t> FakeZenity::pid() const {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const std::optional<std::string> text = read_file(dir_.path() / "pid"); text && !text->empty()) {
            return static_cast<pid_t>(std::stol(*text));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

}  // namespace skeinframe::dialogs::testing
