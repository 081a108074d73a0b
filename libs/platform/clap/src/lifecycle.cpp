/*
 * Decides whether a host call is allowed in the current lifecycle state and on the calling thread,
 * and composes the reports sent to the host's log. Pieces are joined in Line, a fixed 512-byte
 * buffer that drops what does not fit, so reporting allocates nothing. admit checks the state
 * before the thread, so a call refused on both counts is reported once, for its state.
 */
#include "platform_clap/lifecycle.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace skeinframe::clap {

namespace {

// Joins pieces into one message in a fixed buffer (cut when they do not fit).
class Line {
public:
    Line& operator<<(std::string_view piece) noexcept {
        // Only the remaining room is copied. Once the buffer is full, further pieces add nothing.
        const std::size_t n = std::min(piece.size(), text_.size() - size_);
        std::memcpy(text_.data() + size_, piece.data(), n);
        size_ += n;
        return *this;
    }
    std::string_view view() const noexcept { return {text_.data(), size_}; }

private:
    std::array<char, 512> text_{};
    std::size_t size_ = 0;
};

}  // namespace

std::string_view lifecycle_text(Lifecycle state) noexcept {
    switch (state) {
        case Lifecycle::Created: return "not initialised";
        case Lifecycle::Failed: return "not initialised (init failed)";
        case Lifecycle::Inactive: return "inactive";
        case Lifecycle::Active: return "active";
        case Lifecycle::Processing: return "processing";
    }
    // Reached only for a value outside the enumerators.
    return "in an unknown state";
}

bool admit(const CallRule& rule, Lifecycle state, const HostHandle& host) noexcept {
    // rule.states is a bit set of the allowed states, and state_bit gives the state's bit.
    if ((rule.states & state_bit(state)) == 0) {
        Line line;
        line << rule.name << ": refused while the plug-in is " << lifecycle_text(state);
        host.log(CLAP_LOG_HOST_MISBEHAVING, line.view());
        return false;
    }
    if (rule.thread == CallThread::Any) return true;
    const bool main = rule.thread == CallThread::Main;
    const std::optional<bool> on = main ? host.on_main_thread() : host.on_audio_thread();
    // A host without thread checks answers nullopt, which counts as the right thread, so only a
    // definite no refuses the call.
    if (on.value_or(true)) return true;
    Line line;
    line << rule.name << ": refused outside the host's " << (main ? "main" : "audio") << " thread";
    host.log(CLAP_LOG_HOST_MISBEHAVING, line.view());
    return false;
}

void report_unstopped_deactivate(const HostHandle& host) noexcept {
    host.log(CLAP_LOG_HOST_MISBEHAVING,
             "deactivate: called while the plug-in is processing; processing stopped on the host's behalf");
}

void report_race(const HostHandle& host, std::string_view call, CallThread caller) noexcept {
    Line line;
    // The caller names who was refused. The main thread is refused while an audio call holds the
    // claim, and an audio call is refused while deactivation holds it.
    line << call
         << (caller == CallThread::Main ? ": refused while an audio-thread call is running"
                                        : ": refused while the main thread deactivates the plug-in");
    host.log(CLAP_LOG_HOST_MISBEHAVING, line.view());
}

void report_exception(const HostHandle& host, std::string_view call, const char* what) noexcept {
    Line line;
    // A null what becomes generic text.
    line << call << ": " << (what ? std::string_view(what) : std::string_view("unexpected failure"));
    host.log(CLAP_LOG_ERROR, line.view());
}

void report_no_instance(std::string_view call) noexcept {
    Line line;
    line << call << ": called without a plug-in instance";
    // There is no instance and so no host handle, so the message goes to stderr.
    log_to_stderr(line.view());
}

}  // namespace skeinframe::clap
