/*
 * Each handler call adds to the shared Record, so a test can check what the shell called, how
 * often, with what and on which thread. Draw, damage, resized, on_event and on_timer each append
 * their thread id. Poll only counts, so the thread list shows no polls.
 */
#include "platform_window_testing/recording_handler.hpp"

namespace skeinframe::window::testkit {

Result<void> RecordingHandler::draw() {
    record_->threads.push_back(std::this_thread::get_id());
    ++record_->draws;
    // A test can set on_draw to make a draw fail or to inspect state while drawing.
    return record_->on_draw ? record_->on_draw() : ok();
}

void RecordingHandler::damage() {
    record_->threads.push_back(std::this_thread::get_id());
    ++record_->damages;
}

void RecordingHandler::poll() { ++record_->polls; }

Result<void> RecordingHandler::resized(LogicalSize size, double scale) {
    record_->threads.push_back(std::this_thread::get_id());
    record_->resizes.emplace_back(size, scale);
    return ok();
}

EventStatus RecordingHandler::on_event(const Event& event) {
    record_->threads.push_back(std::this_thread::get_id());
    record_->events.push_back(event);
    if (record_->answer) return record_->answer(event);
    // Without a test-given answer, DragEntered and DragMoved get AcceptDrop so a drag can reach
    // its drop. Every other event is Captured.
    const bool drag = std::holds_alternative<DragEntered>(event) || std::holds_alternative<DragMoved>(event);
    return drag ? EventStatus::AcceptDrop : EventStatus::Captured;
}

void RecordingHandler::on_timer() {
    record_->threads.push_back(std::this_thread::get_id());
    ++record_->timers;
}

Builder recording(std::shared_ptr<Record> record) {
    return [record](const std::shared_ptr<WindowContext>& context) -> Result<std::unique_ptr<WindowHandler>> {
        // The builder records its thread too, so a test can see whether it ran on the opening
        // thread.
        record->threads.push_back(std::this_thread::get_id());
        record->context = context;
        return std::unique_ptr<WindowHandler>(std::make_unique<RecordingHandler>(record));
    };
}

}  // namespace skeinframe::window::testkit
