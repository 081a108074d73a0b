/*
 * Implements the test host. The clap_host record carries this object in host_data, and every
 * callback recovers it through self. get_extension hands out function-scope static records shared
 * by all TestHosts, and each callback updates whichever host called it. Records added through
 * offer take precedence over the built-in ones. Audio-thread status comes from a per-thread
 * counter raised by AudioThread scopes, and the main thread is the constructing thread outside any
 * such scope, unless a forced answer is set.
 */
#include "platform_clap_testing/test_host.hpp"

#include <algorithm>
#include <cstring>

namespace skeinframe::clap::testing {

namespace {
// A count rather than a flag, so with nested AudioThread scopes on one thread, the thread is
// unmarked only when the outermost scope ends.
thread_local int audio_marks = 0;
}  // namespace

AudioThread::AudioThread() { ++audio_marks; }
AudioThread::~AudioThread() { --audio_marks; }
bool AudioThread::here() { return audio_marks > 0; }

TestHost::TestHost() : maker_(std::this_thread::get_id()) {
    host_.clap_version = CLAP_VERSION;
    host_.host_data = this;
    host_.name = "skeinframe test host";
    host_.vendor = "skeinframe";
    host_.url = "";
    host_.version = "1.0";
    host_.get_extension = &get_extension;
    // Restart and process requests are ignored and callback requests only counted; nothing here
    // calls the plug-in back.
    host_.request_restart = [](const clap_host*) {};
    host_.request_process = [](const clap_host*) {};
    host_.request_callback = [](const clap_host* h) { ++self(h).callback_requests; };
}

void TestHost::offer(const char* id, const void* record) {
    // Erase, then add: an id holds at most one offer, null just removes it, and offered_ keeps its
    // own string copy of the id.
    std::erase_if(offered_, [&](const auto& o) { return o.first == id; });
    if (record) offered_.emplace_back(id, record);
}

bool TestHost::on_main_thread() const {
    if (main_thread) return *main_thread;
    // The maker thread counts as main only while no AudioThread scope is open on it, since
    // LoadedPlugin marks its audio calls on that same thread.
    return std::this_thread::get_id() == maker_ && !AudioThread::here();
}

bool TestHost::on_audio_thread() const {
    if (audio_thread) return *audio_thread;
    return AudioThread::here();
}

const void* TestHost::get_extension(const clap_host* host, const char* extension_id) {
    // These statics are shared by every TestHost; each lambda reaches its own host through
    // self(h).
    static const clap_host_log LOG{[](const clap_host* h, clap_log_severity severity, const char* message) {
        TestHost& me = self(h);
        const std::lock_guard lock(me.mutex_);
        // A null message is stored as empty text instead of being passed to the string
        // constructor.
        me.lines_.push_back({severity, message ? message : ""});
    }};
    static const clap_host_thread_check THREADS{[](const clap_host* h) { return self(h).on_main_thread(); },
                                                [](const clap_host* h) { return self(h).on_audio_thread(); }};
    static const clap_host_params PARAMS{[](const clap_host* h, clap_param_rescan_flags) { ++self(h).rescans; },
                                         [](const clap_host*, clap_id, clap_param_clear_flags) {},
                                         [](const clap_host* h) {
                                             TestHost& me = self(h);
                                             ++me.flush_requests;
                                             if (me.on_flush_request) me.on_flush_request();
                                         }};
    static const clap_host_timer_support TIMERS{[](const clap_host* h, std::uint32_t period_ms, clap_id* id) {
                                                    TestHost& me = self(h);
                                                    // A refused registration or a null out-pointer
                                                    // leaves the id counter untouched, so accepted
                                                    // timers get 1, 2, 3 in turn.
                                                    if (!me.accept_timer || !id) return false;
                                                    *id = me.next_timer_++;
                                                    me.timers.push_back({*id, period_ms});
                                                    return true;
                                                },
                                                [](const clap_host* h, clap_id id) {
                                                    TestHost& me = self(h);
                                                    const auto before = me.timers.size();
                                                    std::erase_if(me.timers,
                                                                  [id](const HostTimer& t) { return t.id == id; });
                                                    // Every id is recorded as unregistered, even one not
                                                    // found; the answer tells whether a live timer was
                                                    // removed.
                                                    me.unregistered.push_back(id);
                                                    return me.timers.size() != before;
                                                }};
    static const clap_host_gui GUI{[](const clap_host* h) { ++self(h).hints_changes; },
                                   [](const clap_host* h, std::uint32_t width, std::uint32_t height) {
                                       TestHost& me = self(h);
                                       me.resize_requests.emplace_back(width, height);
                                       return me.accept_resize;
                                   },
                                   [](const clap_host* h) { return ++self(h).show_requests, true; },
                                   [](const clap_host* h) { return ++self(h).hide_requests, true; },
                                   [](const clap_host* h, bool) { ++self(h).closed_calls; }};
    static const clap_host_state STATE{[](const clap_host* h) { ++self(h).dirty_marks; }};
    const TestHost& me = self(host);
    if (!extension_id) return nullptr;
    // Offers from offer() are searched first, so a test can replace the built-in log, params or
    // any other record.
    for (const auto& [offered_id, record] : me.offered_) {
        if (offered_id == extension_id) return record;
    }
    if (me.offer_log && std::strcmp(extension_id, CLAP_EXT_LOG) == 0) return &LOG;
    if (me.offer_thread_check && std::strcmp(extension_id, CLAP_EXT_THREAD_CHECK) == 0) return &THREADS;
    // Params and state are offered with no setting to withdraw them.
    if (std::strcmp(extension_id, CLAP_EXT_PARAMS) == 0) return &PARAMS;
    if (std::strcmp(extension_id, CLAP_EXT_STATE) == 0) return &STATE;
    if (me.offer_timer && std::strcmp(extension_id, CLAP_EXT_TIMER_SUPPORT) == 0) return &TIMERS;
    if (me.offer_gui && std::strcmp(extension_id, CLAP_EXT_GUI) == 0) return &GUI;
    return nullptr;
}

int TestHost::fire_timers(const clap_plugin* plugin) const {
    const auto* ext =
        static_cast<const clap_plugin_timer_support*>(plugin->get_extension(plugin, CLAP_EXT_TIMER_SUPPORT));
    if (!ext) return 0;
    // A copy: a tick may register or unregister timers.
    const std::vector<HostTimer> now = timers;
    for (const HostTimer& t : now) ext->on_timer(plugin, t.id);
    // The count is of the timers live before the first tick, not of any registered during the
    // ticks.
    return static_cast<int>(now.size());
}

std::vector<LogLine> TestHost::lines() const {
    const std::lock_guard lock(mutex_);
    // A copy is taken under the lock, so log and logged can read it while a plug-in thread goes on
    // appending.
    return lines_;
}

std::vector<std::string> TestHost::log() const {
    std::vector<std::string> out;
    for (const LogLine& l : lines()) out.push_back(l.message);
    return out;
}

bool TestHost::logged(std::string_view message) const {
    const auto all = lines();
    return std::any_of(all.begin(), all.end(), [&](const LogLine& l) { return l.message == message; });
}

void TestHost::clear_log() {
    const std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace skeinframe::clap::testing
