#pragma once
// A window handler for tests that writes down every call into a record the test keeps.

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform_window/handler.hpp"
#include "platform_window/window.hpp"

namespace skeinframe::window::testkit {

struct Record {
    std::vector<Event> events;
    int draws = 0;
    int damages = 0;
    int polls = 0;
    int timers = 0;
    std::vector<std::pair<LogicalSize, double>> resizes;
    std::vector<std::thread::id> threads;  // the thread of every call
    std::shared_ptr<WindowContext> context;

    /// What `draw` does; success by default.
    std::function<Result<void>()> on_draw;
    /// The answer to an event; by default drags are accepted and the rest captured.
    std::function<EventStatus(const Event&)> answer;
};

class RecordingHandler final : public WindowHandler {
public:
    explicit RecordingHandler(std::shared_ptr<Record> record) : record_(std::move(record)) {}

    Result<void> draw() override;
    void damage() override;
    void poll() override;
    Result<void> resized(LogicalSize size, double scale) override;
    EventStatus on_event(const Event& event) override;
    void on_timer() override;

private:
    std::shared_ptr<Record> record_;
};

/// A builder that makes a `RecordingHandler` over the record and keeps the context in it.
Builder recording(std::shared_ptr<Record> record);

}  // namespace skeinframe::window::testkit
