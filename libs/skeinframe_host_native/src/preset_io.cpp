/*
 * Runs the native file dialogs behind preset export and import and turns their results into
 * IoEvents. export_text and import_file each open a dialog only when none is pending. The pending
 * slot keeps the dialog, the text to export and the left-out count. take_event polls that dialog,
 * and once it has closed it writes or reads the chosen file and queues the outcome. Dialogs only
 * advance while take_event is being called, so callers keep calling it, and events come out oldest
 * first.
 */
#include "skeinframe_host_native/preset_io.hpp"

#include <utility>

#include "skeinframe/preset_file.hpp"
#include "skeinframe/preset_names.hpp"
#include "skeinframe_base/utf8.hpp"

namespace skeinframe {

namespace {

using dialogs::DialogKind;
using dialogs::DialogPoll;
using dialogs::DialogRequest;

// What follows the last full stop of the file name (the text after its last "/").
std::string_view extension_of(std::string_view name) {
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

DialogRequest export_request(std::string_view suggested_name, std::uint32_t parent) {
    // A suggested name ending in .presetbank, such as "User presets.presetbank", asks for a whole
    // library. Any other name is treated as a single preset.
    const bool library = extension_of(suggested_name) == "presetbank";
    DialogRequest r;
    r.kind = DialogKind::SaveFile;
    r.title = library ? "Export User Presets" : "Export Preset";
    r.filters = {{library ? "Preset library" : "Preset", {library ? "presetbank" : "preset"}}};
    // The dialog service takes only UTF-8 texts.
    r.suggested_name = utf8_lossy(suggested_name);
    r.parent = parent;
    return r;
}

DialogRequest import_request(std::uint32_t parent) {
    DialogRequest r;
    r.kind = DialogKind::OpenFile;
    r.title = "Import Presets";
    r.filters = {{"Preset or library", {"preset", "presetbank"}}};
    r.parent = parent;
    return r;
}

// The name an export reports: the path's last component, or the whole path when it has none.
std::string exported_name(const std::filesystem::path& path) {
    const std::filesystem::path name = path.filename();
    // For a path ending in "/", "." or "..", such as "/x/..", the whole path is reported instead.
    if (name.empty() || name == "." || name == "..") return utf8_lossy(path.native());
    return utf8_lossy(name.native());
}

// What a closed dialog comes to: nothing for a cancel, else the file read or written.
std::optional<IoEvent> outcome(const DialogPoll& poll, const std::optional<std::string>& export_text,
                               std::size_t left_out) {
    // A cancel yields no event at all. Waiting is also mapped to nothing, though poll_pending
    // returns before calling this when the dialog is still waiting.
    switch (poll.state) {
        case DialogPoll::State::Waiting:
        case DialogPoll::State::Cancelled: return std::nullopt;
        case DialogPoll::State::Failed:
            return IoEvent::failed(export_text ? export_failed(poll.message) : import_failed(poll.message));
        case DialogPoll::State::Chosen: break;
    }
    // An export is recognised by carrying text, since imports always pass nullopt.
    if (export_text) {
        const Result<void> written = write_preset_file(poll.path, *export_text);
        if (!written) return IoEvent::failed(export_failed(written.error().message));
        return IoEvent::exported(exported_name(poll.path), left_out);
    }
    Result<std::string> text = read_preset_file(poll.path);
    if (!text) return IoEvent::failed(import_failed(text.error().message));
    return IoEvent::imported(std::move(*text));
}

}  // namespace

NativePresetIo::NativePresetIo(std::uint32_t parent_window) : parent_window_(parent_window) {}

void NativePresetIo::export_text(std::string_view suggested_file_name, std::string_view text, std::size_t left_out) {
    open(export_request(suggested_file_name, parent_window_), std::string(text), left_out);
}

void NativePresetIo::import_file() { open(import_request(parent_window_), std::nullopt, 0); }

void NativePresetIo::open(const DialogRequest& request, std::optional<std::string> export_text, std::size_t left_out) {
    auto pending = pending_.borrow_mut();
    // While a dialog is open, a further request is dropped, not queued.
    if (pending->has_value()) return;
    pending->emplace(Pending{dialogs::open_dialog(request), std::move(export_text), left_out});
}

void NativePresetIo::poll_pending() {
    std::optional<IoEvent> event;
    {
        auto pending = pending_.borrow_mut();
        if (!pending->has_value()) return;
        const DialogPoll poll = (*pending)->dialog.poll();
        if (poll.state == DialogPoll::State::Waiting) return;
        // The export text is moved out before reset destroys the Pending that held it.
        const std::optional<std::string> export_text = std::move((*pending)->export_text);
        const std::size_t left_out = (*pending)->left_out;
        // The slot is emptied before the file work, so a failed read or write still leaves room
        // for the next dialog.
        pending->reset();
        event = outcome(poll, export_text, left_out);
    }
    // The event is queued after the pending borrow has ended, so the two cells are never borrowed
    // together here.
    if (event) events_.borrow_mut()->push_back(std::move(*event));
}

// Polls first, so any call may finish an open dialog and queue its outcome before the oldest event
// is taken.
std::optional<IoEvent> NativePresetIo::take_event() {
    poll_pending();
    auto events = events_.borrow_mut();
    if (events->empty()) return std::nullopt;
    IoEvent next = std::move(events->front());
    events->pop_front();
    return next;
}

std::string NativePresetIo::debug_text() const {
    const bool open = pending_.borrow()->has_value();
    return std::string("NativePresetIo { open: ") + (open ? "true" : "false") +
           ", events: " + std::to_string(events_.borrow()->size()) + ", .. }";
}

}  // namespace skeinframe
