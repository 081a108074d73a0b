/*
 * Lets gtest print a DialogPoll readably and gives tests a helper that polls a pending dialog
 * until it leaves Waiting or ten seconds pass.
 */
#include "platform_dialogs_testing/wait.hpp"

#include <chrono>
#include <thread>

namespace skeinframe::dialogs {

// Found by argument-dependent lookup, so a failed EXPECT_EQ prints, for example, Failed "the file
// dialog failed". The array is indexed by the state's value, so it follows the enum's order.
void PrintTo(const DialogPoll& poll, std::ostream* os) {
    static constexpr const char* states[] = {"Waiting", "Cancelled", "Chosen", "Failed"};
    *os << states[static_cast<int>(poll.state)];
    if (!poll.path.empty()) *os << " " << poll.path;
    if (!poll.message.empty()) *os << " \"" << poll.message << "\"";
}

namespace testing {

// Polls every 2 ms. On timeout it returns the last poll, still Waiting, so the caller's comparison
// fails instead of the test hanging.
DialogPoll wait_for(PendingDialog& dialog) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    DialogPoll p = dialog.poll();
    while (p.state == DialogPoll::State::Waiting && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        p = dialog.poll();
    }
    return p;
}

}  // namespace testing
}  // namespace skeinframe::dialogs
