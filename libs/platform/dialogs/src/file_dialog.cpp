/*
 * Runs one dialog through a variant that holds the portal dialog, the zenity dialog or a kept
 * answer. open_dialog copies the request, makes its suggested name one safe file name and hands it
 * to Impl, which tries the portal first and starts zenity when the portal can't start. Each poll
 * asks whichever dialog the variant holds. The first answer other than Waiting replaces that
 * dialog in the variant, so the dialog is destroyed and later polls return the same answer.
 */
#include "platform_dialogs/file_dialog.hpp"

#include <utility>
#include <variant>

#include "platform_dialogs/file_name.hpp"
#include "portal.hpp"
#include "zenity.hpp"

namespace skeinframe::dialogs {

// The dialog goes from the portal to zenity at most once, when the portal refuses the call,
// and ends in a kept answer.
class PendingDialog::Impl {
public:
    explicit Impl(DialogRequest request) : request_(std::move(request)) {
        if (std::optional<detail::PortalDialog> portal = detail::PortalDialog::start(request_)) {
            state_.emplace<detail::PortalDialog>(std::move(*portal));
        } else {
            start_zenity();
        }
    }

    DialogPoll poll() {
        if (auto* portal = std::get_if<detail::PortalDialog>(&state_)) {
            detail::PortalDialog::Poll p = portal->poll();
            switch (p.answer) {
                case detail::PortalDialog::Answer::Waiting: return {};
                // Storing the outcome destroys the PortalDialog, so the zenity check below finds
                // nothing and the kept answer is returned.
                case detail::PortalDialog::Answer::Finished: state_ = std::move(p.outcome); break;
                // Zenity starts in this same poll and is polled at once below.
                case detail::PortalDialog::Answer::Unavailable: start_zenity(); break;
            }
        }
        if (auto* zenity = std::get_if<detail::ZenityDialog>(&state_)) {
            DialogPoll p = zenity->poll();
            if (p.state == DialogPoll::State::Waiting) return p;
            // Zenity's own poll has already set its pid to -1, so its destructor only closes the
            // pipe.
            state_ = std::move(p);
        }
        return std::get<DialogPoll>(state_);
    }

private:
    void start_zenity() {
        if (std::optional<detail::ZenityDialog> zenity = detail::ZenityDialog::start(request_)) {
            state_.emplace<detail::ZenityDialog>(std::move(*zenity));
        } else {
            state_ = DialogPoll{DialogPoll::State::Failed, {}, NO_FILE_DIALOG};
        }
    }

    DialogRequest request_;
    // Starts as a Waiting DialogPoll until the constructor replaces it.
    std::variant<DialogPoll, detail::PortalDialog, detail::ZenityDialog> state_;
};

PendingDialog::PendingDialog(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PendingDialog::PendingDialog(PendingDialog&&) noexcept = default;
PendingDialog& PendingDialog::operator=(PendingDialog&&) noexcept = default;
PendingDialog::~PendingDialog() = default;

DialogPoll PendingDialog::poll() { return impl_->poll(); }

PendingDialog open_dialog(const DialogRequest& request) {
    DialogRequest safe = request;
    if (safe.suggested_name) safe.suggested_name = safe_file_name(*safe.suggested_name);
    return PendingDialog(std::make_unique<PendingDialog::Impl>(std::move(safe)));
}

}  // namespace skeinframe::dialogs
