#pragma once
// Asynchronous open-one-file and save-one-file dialogs, polled without blocking.
//
// The desktop portal's file chooser is asked first, over a private connection to the session
// bus; when no portal answers (no session bus, a bus that doesn't let us in and name the
// portal's owner within two seconds, nobody owns the portal's name, or the call fails),
// `zenity` on PATH is run instead. No call waits on the bus: the polls carry the connection
// on. All calls come from one thread, the one that opened the dialog; nothing here calls back.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skeinframe::dialogs {

/// Files offered by name pattern: `name` is shown, `extensions` are without the full stop.
struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

enum class DialogKind : std::uint8_t { OpenFile, SaveFile };

struct DialogRequest {
    DialogKind kind = DialogKind::OpenFile;
    std::string title;
    std::vector<FileFilter> filters;
    /// Save dialogs only; made safe as one file name (see safe_file_name) before it is shown.
    std::optional<std::string> suggested_name;
    /// The X11 window the dialog belongs to; 0 for none.
    std::uint32_t parent = 0;
};

/// What one poll found. `path` is set for Chosen, `message` for Failed.
struct DialogPoll {
    enum class State : std::uint8_t {
        Waiting,    ///< the dialog is still open
        Cancelled,  ///< closed without a file
        Chosen,     ///< closed with a file
        Failed,     ///< no dialog could be shown, or it ended abnormally
    };
    State state = State::Waiting;
    std::filesystem::path path;
    std::string message;

    friend bool operator==(const DialogPoll&, const DialogPoll&) = default;
};

/// Shown when neither the portal nor zenity can show a dialog.
inline constexpr const char* NO_FILE_DIALOG = "no file dialog is available";

/// One open dialog. Dropping it while it is open closes the dialog: the portal is asked to
/// close its request, zenity and whatever it started are ended and zenity is reaped, so
/// nothing outlives the handle.
class PendingDialog {
public:
    PendingDialog(PendingDialog&&) noexcept;
    PendingDialog& operator=(PendingDialog&&) noexcept;
    ~PendingDialog();

    /// Looks once, without blocking, whether the dialog has closed. After an answer other
    /// than Waiting the same answer is given again.
    DialogPoll poll();

    class Impl;

private:
    friend PendingDialog open_dialog(const DialogRequest& request);
    explicit PendingDialog(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// Starts the dialog. It never fails here: when no dialog can be shown, the first poll says
/// Failed with NO_FILE_DIALOG.
PendingDialog open_dialog(const DialogRequest& request);

}  // namespace skeinframe::dialogs
