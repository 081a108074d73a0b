#pragma once
// A stand-in for zenity: a script first on PATH that records its arguments and answers as the
// test tells it to.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform_dialogs_testing/environment.hpp"

namespace skeinframe::dialogs::testing {

class FakeZenity {
public:
    enum class Mode : std::uint8_t {
        Choose,  ///< prints the path and a newline, exits 0
        Cancel,  ///< exits 1, as zenity's Cancel does
        Break,   ///< exits 255, as zenity does on an error of its own
        Hold,    ///< keeps running until release(), then exits 1
        Helper,  ///< starts a long `sleep` of its own (see helper()) and waits for it
    };

    /// Puts the script first on PATH, before the PATH there was.
    FakeZenity();
    FakeZenity(const FakeZenity&) = delete;
    FakeZenity& operator=(const FakeZenity&) = delete;

    /// How the following runs answer; Choose prints `path`'s bytes. Forgets the last run.
    void set_mode(Mode mode, const std::filesystem::path& path = {});
    /// Lets a holding run end as cancelled.
    void release();
    /// The arguments of the last run, one entry each; none before the first run.
    std::optional<std::vector<std::string>> arguments() const;
    /// The process id of the last run, known once its arguments are; waits (up to seconds)
    /// for it to start.
    std::optional<pid_t> pid() const;
    /// The process id of the last Helper run's `sleep`; waits (up to seconds) for it to start.
    std::optional<pid_t> helper() const;

private:
    TempDir dir_;
    std::optional<ScopedEnv> path_;
};

/// Whether the process runs: it is there and not a zombie that nobody has reaped yet (one
/// whose parent ended may never be reaped where nothing reaps orphans).
bool process_runs(pid_t pid);
/// Waits (up to seconds) until the process no longer runs.
bool process_ends(pid_t pid);

/// Sets PATH to an empty folder, so that no zenity is found, while it lives.
class NoZenity {
public:
    NoZenity() : path_("PATH", dir_.path().native()) {}

private:
    TempDir dir_;
    ScopedEnv path_;
};

}  // namespace skeinframe::dialogs::testing
