#pragma once
// The editor's import and export of presets through the desktop's file dialogs.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform_dialogs/file_dialog.hpp"
#include "skeinframe/preset_io.hpp"
#include "skeinframe_base/cell.hpp"

namespace skeinframe {

/// Import and export through an open or save dialog parented to the editor window. Calls only
/// start a dialog; take_event, called every frame tick, polls it without blocking and gives
/// the outcomes in order. At most one dialog is open: a request made while one is open is
/// dropped. Dropping this closes an open dialog. Editor window's thread only.
class NativePresetIo final : public PresetIo {
public:
    /// Dialogs belong to this X11 window (0: none).
    explicit NativePresetIo(std::uint32_t parent_window);

    /// Opens "Export User Presets" for a name whose extension is exactly "presetbank", else
    /// "Export Preset"; the text is written to the chosen file.
    void export_text(std::string_view suggested_file_name, std::string_view text, std::size_t left_out) override;
    /// Opens "Import Presets"; the chosen file's text is imported.
    void import_file() override;
    std::optional<IoEvent> take_event() override;

    /// "NativePresetIo { open: <a dialog is pending>, events: <queued>, .. }".
    std::string debug_text() const;

private:
    struct Pending {
        dialogs::PendingDialog dialog;
        std::optional<std::string> export_text;  // none for an import
        std::size_t left_out = 0;                // an export's, for its outcome
    };
    void open(const dialogs::DialogRequest& request, std::optional<std::string> export_text, std::size_t left_out);
    /// Polls the open dialog once and queues what its outcome comes to.
    void poll_pending();

    std::uint32_t parent_window_;
    Shared<std::optional<Pending>> pending_ = Shared<std::optional<Pending>>::make();
    Shared<std::deque<IoEvent>> events_ = Shared<std::deque<IoEvent>>::make();
};

}  // namespace skeinframe
