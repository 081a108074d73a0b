#include "skeinframe_bridge/recording_link.hpp"

namespace skeinframe {

void RecordingLink::poll_host(const HostValueFn& callback) {
    // Taken out first, so a callback that queues more values leaves them for the next poll.
    const std::deque<std::pair<ParamIndex, float>> due = std::exchange(host, {});
    for (const auto& [index, value] : due) callback(index, value);
}

}  // namespace skeinframe
