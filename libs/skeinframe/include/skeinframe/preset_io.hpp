#pragma once
// The host side's import, export and sharing of presets, and what an import or export came to.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "skeinframe_base/result.hpp"
#include "skeinframe_core/drop_payload.hpp"

namespace skeinframe {

/// The outcome of an import or export.
struct IoEvent {
    enum class Kind : std::uint8_t {
        Imported,  ///< text: the text of the file chosen for import
        Exported,  ///< text: the name of the file an export wrote
        Failed,    ///< text: a message made by import_failed or export_failed
    };
    Kind kind = Kind::Failed;
    std::string text;
    /// Exported: the entries the exported text leaves out, as its export_text was told.
    std::size_t left_out = 0;

    static IoEvent imported(std::string text) { return {Kind::Imported, std::move(text)}; }
    static IoEvent exported(std::string file_name, std::size_t left_out = 0) {
        return {Kind::Exported, std::move(file_name), left_out};
    }
    static IoEvent failed(std::string message) { return {Kind::Failed, std::move(message)}; }

    friend bool operator==(const IoEvent&, const IoEvent&) = default;
};

/// Import, export and sharing of preset texts. Import and export only start the work; their
/// outcomes arrive later through take_event, which the editor view polls every frame.
class PresetIo {
public:
    virtual ~PresetIo() = default;

    /// Offers the text to be saved to a file, suggesting the file name (the slot "export").
    /// `left_out`, the entries a library text leaves out (0 for a preset), comes back with the
    /// outcome of a written file, so that its notice can say so.
    virtual void export_text(std::string_view suggested_file_name, std::string_view text, std::size_t left_out) = 0;
    /// Asks the user for a file to import (the slot "import").
    virtual void import_file() = 0;
    /// Handles a drop whose payload is not a list of files; true when it took it. Default: no.
    virtual bool import_dropped(const DropPayload& /*drop*/) { return false; }
    /// Whether share is offered. Default: no.
    virtual bool can_share() const { return false; }
    /// Shares a preset text. Default: fails with "sharing isn't available here".
    virtual Result<void> share(std::string_view /*text*/) { return fail("sharing isn't available here"); }
    /// The oldest outcome not yet taken.
    virtual std::optional<IoEvent> take_event() = 0;

protected:
    PresetIo() = default;
    PresetIo(const PresetIo&) = default;
    PresetIo& operator=(const PresetIo&) = default;
};

}  // namespace skeinframe
