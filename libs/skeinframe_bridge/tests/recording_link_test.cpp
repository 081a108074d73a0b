// The recording link keeps what the editor sends and loads, and hands over queued host values.

#include "skeinframe_bridge/recording_link.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace skeinframe;

TEST(RecordingLink, KeepsSendsAndLoadsInOrder) {
    RecordingLink link;
    // The calls go through the EngineLink base reference, so the virtual interface is what is
    // exercised, while the derived object's public vectors record what arrived.
    EngineLink& as_link = link;
    as_link.send(EngineEvent::gesture_begin(ParamIndex{2}));
    as_link.send(EngineEvent::make_value(ParamIndex{2}, 0.5f));
    const float loaded[] = {1.0f, 2.0f};
    as_link.load(loaded);
    // An empty load is still recorded, as an empty entry.
    as_link.load({});
    as_link.send(EngineEvent::preset_load());
    EXPECT_EQ(link.sent,
              (std::vector<EngineEvent>{EngineEvent::gesture_begin(ParamIndex{2}),
                                        EngineEvent::make_value(ParamIndex{2}, 0.5f), EngineEvent::preset_load()}));
    EXPECT_EQ(link.loaded, (std::vector<std::vector<float>>{{1.0f, 2.0f}, {}}));
    // This link has no telemetry block to offer: telemetry() returns nullptr.
    EXPECT_EQ(as_link.telemetry(), nullptr);
}

TEST(RecordingLink, PollHandsOverQueuedHostValuesOldestFirstOnce) {
    RecordingLink link;
    // The queue may hold the same parameter twice; each value is handed over separately, oldest
    // first.
    link.host = {{ParamIndex{4}, 1.0f}, {ParamIndex{0}, -2.0f}, {ParamIndex{4}, 3.0f}};
    std::vector<std::pair<ParamIndex, float>> heard;
    const HostValueFn hear = [&](ParamIndex p, float v) {
        heard.emplace_back(p, v);
        // Appending to link.host inside the callback checks that a poll hands over only the values
        // queued when it began.
        if (heard.size() == 1) link.host.emplace_back(ParamIndex{9}, 9.0f);  // queued during a poll
    };
    link.poll_host(hear);
    EXPECT_EQ(heard, (std::vector<std::pair<ParamIndex, float>>{
                         {ParamIndex{4}, 1.0f}, {ParamIndex{0}, -2.0f}, {ParamIndex{4}, 3.0f}}));
    heard.clear();
    link.poll_host(hear);
    EXPECT_EQ(heard, (std::vector<std::pair<ParamIndex, float>>{{ParamIndex{9}, 9.0f}}))
        << "a value queued during a poll waits for the next";
    link.poll_host(hear);
    // During the second poll, heard's size was 1 again, so the callback queued another {9, 9.0}.
    // This third poll hands over exactly that value, which makes the size 2.
    EXPECT_EQ(heard.size(), 2u) << "an empty queue calls nothing";
}

}  // namespace
