#include "zenity.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

extern char** environ;

namespace skeinframe::dialogs::detail {

namespace {

// zenity prints one path; more than this is not a path and is read and thrown away, so that
// zenity never blocks on a full pipe.
constexpr std::size_t MAX_PRINTED = 64u << 10;

// zenity's exit status for Cancel (or the window closed) and for its own timeout.
constexpr int ZENITY_CANCEL = 1;
constexpr int ZENITY_TIMEOUT = 5;

constexpr const char* DIALOG_FAILED = "the file dialog failed";

// How long zenity and what it started may take to end when asked, before they are killed.
constexpr std::chrono::milliseconds GRACE{50};

// Owns the attributes of one posix_spawn call.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
};

// Ends zenity's process group, zenity and whatever it started (a wrapper found first on PATH,
// helpers): asked to end, then killed if anything is left after the grace, and zenity reaped.
// Zenity is reaped only after the last signal, so that no other process can have come by its
// id, which names the group, in between.
void end_group(pid_t pid) {
    ::kill(-pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + GRACE;
    for (;;) {
        siginfo_t info{};
        const int r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (r < 0 && errno == EINTR) continue;
        // ECHILD: the host lets the system reap its children, and zenity is gone.
        if (r < 0 || info.si_pid != 0 || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(-pid, SIGKILL);
    // Zenity has ended or was just killed; this wait only collects it.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
}

}  // namespace

std::vector<std::string> zenity_arguments(const DialogRequest& request) {
    std::vector<std::string> args{"--file-selection", "--title=" + request.title};
    if (request.kind == DialogKind::SaveFile) {
        args.emplace_back("--save");
        args.emplace_back("--confirm-overwrite");
        if (request.suggested_name && !request.suggested_name->empty()) {
            args.push_back("--filename=" + *request.suggested_name);
        }
    }
    for (const FileFilter& filter : request.filters) {
        std::string arg = "--file-filter=" + filter.name + " |";
        for (const std::string& ext : filter.extensions) arg += " *." + ext;
        args.push_back(std::move(arg));
    }
    if (request.parent != 0) args.push_back("--attach=" + std::to_string(request.parent));
    return args;
}

std::optional<ZenityDialog> ZenityDialog::start(const DialogRequest& request) {
    std::vector<std::string> args = zenity_arguments(request);
    args.insert(args.begin(), "zenity");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    // Only our end is non-blocking; zenity's end stays an ordinary blocking stdout.
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, fds[1], 1);
    // The host's descriptors without close-on-exec stay with the host.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    // The host's thread may block or catch signals; zenity starts with none blocked or caught,
    // so that it can be killed.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    // A process group of its own, so that closing the dialog can end all that zenity started.
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = -1;
    const int err = ::posix_spawnp(&pid, "zenity", &setup.actions, &setup.attributes, argv.data(), environ);
    ::close(fds[1]);
    if (err != 0) {
        ::close(fds[0]);
        return std::nullopt;
    }
    return ZenityDialog(pid, fds[0]);
}

ZenityDialog::ZenityDialog(ZenityDialog&& o) noexcept
    : pid_(std::exchange(o.pid_, -1)), out_(std::exchange(o.out_, -1)), printed_(std::move(o.printed_)) {}

ZenityDialog::~ZenityDialog() {
    if (pid_ > 0) end_group(pid_);
    if (out_ >= 0) ::close(out_);
}

void ZenityDialog::drain() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n > 0) {
            const std::size_t room = MAX_PRINTED - std::min(MAX_PRINTED, printed_.size());
            printed_.append(buffer, std::min(room, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return;  // the end, nothing more yet, or an error: the exit status tells the rest
    }
}

DialogPoll ZenityDialog::poll() {
    if (pid_ <= 0) return {DialogPoll::State::Failed, {}, DIALOG_FAILED};
    drain();
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    while (done < 0 && errno == EINTR) done = ::waitpid(pid_, &status, WNOHANG);
    if (done == 0) return {};
    // ECHILD: the host lets the system reap its children, so the status is lost; the output
    // decides alone.
    const bool status_known = done == pid_;
    pid_ = -1;
    drain();
    std::string line = std::move(printed_);
    if (!line.empty() && line.back() == '\n') line.pop_back();

    if (status_known && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        if (WIFEXITED(status) && (WEXITSTATUS(status) == ZENITY_CANCEL || WEXITSTATUS(status) == ZENITY_TIMEOUT)) {
            return {DialogPoll::State::Cancelled, {}, {}};
        }
        return {DialogPoll::State::Failed, {}, DIALOG_FAILED};
    }
    if (line.empty()) return {DialogPoll::State::Cancelled, {}, {}};
    return {DialogPoll::State::Chosen, std::filesystem::path(std::move(line)), {}};
}

}  // namespace skeinframe::dialogs::detail
