#pragma once
// The fallback dialog: `zenity --file-selection` run from PATH by argv in a process group of its
// own, its answer read from a non-blocking pipe on its standard output.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform_dialogs/file_dialog.hpp"

namespace skeinframe::dialogs::detail {

/// zenity's arguments for the request (without the program name), each one argv entry.
std::vector<std::string> zenity_arguments(const DialogRequest& request);

class ZenityDialog {
public:
    /// Runs zenity; none when it can't be started (not on PATH, not executable, no processes
    /// left).
    static std::optional<ZenityDialog> start(const DialogRequest& request);

    ZenityDialog(ZenityDialog&& o) noexcept;
    ZenityDialog& operator=(ZenityDialog&&) = delete;
    /// Ends a zenity still running, with everything it started, and reaps it.
    ~ZenityDialog();

    /// Waiting until zenity has exited; then Chosen with the line it printed, Cancelled for
    /// its cancel or timeout status, Failed for anything else.
    DialogPoll poll();

private:
    ZenityDialog(pid_t pid, int out) : pid_(pid), out_(out) {}
    /// Reads what zenity has written so far, without waiting for more.
    void drain();

    pid_t pid_ = -1;       // -1 once reaped
    int out_ = -1;         // read end of zenity's standard output, non-blocking
    std::string printed_;  // what zenity wrote, at most MAX_PRINTED bytes
};

}  // namespace skeinframe::dialogs::detail
