#pragma once
// Waiting for a dialog's answer in tests, and showing it in their messages.

#include <ostream>

#include "platform_dialogs/file_dialog.hpp"

namespace skeinframe::dialogs {

void PrintTo(const DialogPoll& poll, std::ostream* os);

namespace testing {

/// Polls the dialog until it is no longer Waiting (for up to ten seconds).
DialogPoll wait_for(PendingDialog& dialog);

}  // namespace testing
}  // namespace skeinframe::dialogs
