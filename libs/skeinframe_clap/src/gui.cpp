/*
 * Computes the editor window's physical size as panel size × zoom × host scale, and snaps a size
 * the host proposes to a zoom step by turning it back into logical units and recomputing the size
 * for the chosen zoom. It also answers the host's resize-hint and window-API queries and builds
 * the version badge. HostTimer ties one host timer registration to an object's lifetime.
 * CallbackTimer runs a thread that asks the host for a main-thread callback each period until it
 * is destroyed.
 */
#include "skeinframe_clap/gui.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "skeinframe_base/numeric.hpp"
#include "skeinframe_clap/build_stamp.hpp"
#include "skeinframe_host_native/zoom.hpp"

namespace skeinframe::gui {

namespace {

std::uint32_t pixels(float logical, float zoom, double scale) noexcept {
    const float zoomed = logical * zoom;  // single precision, as the window sizes itself
    // The product is rounded in double and saturated to the range of uint32: 1290 × 1.25 = 1612.5
    // becomes 1613, and a scale of 1e10 yields 4294967295.
    return num::round_saturate<std::uint32_t>(static_cast<double>(zoomed) * scale);
}

}  // namespace

clap::GuiSize physical_size(float panel_w, float panel_h, float zoom, double scale) noexcept {
    return {pixels(panel_w, zoom, scale), pixels(panel_h, zoom, scale)};
}

Snapped snap(std::uint32_t width, std::uint32_t height, float panel_w, float panel_h, double scale) noexcept {
    // The proposal is divided by the scale into logical units before the zoom is chosen; the size
    // returned is recomputed from that zoom, so it is what the window will take rather than the
    // proposal.
    const float zoom = zoom::zoom_for_size(panel_w, panel_h, width / scale, height / scale);
    const clap::GuiSize size = physical_size(panel_w, panel_h, zoom, scale);
    return {zoom, size.width, size.height};
}

clap::clap_gui_resize_hints resize_hints(float panel_w, float panel_h) noexcept {
    // The fields are: resize horizontally, resize vertically, keep the aspect ratio, then the
    // ratio as the panel's rounded width and height.
    return {true, true, true, num::round_saturate<std::uint32_t>(panel_w), num::round_saturate<std::uint32_t>(panel_h)};
}

bool supported_api(const char* api, bool floating) noexcept {
    // A null name is refused, and so is a floating window, even one that asks for X11.
    return api && std::strcmp(api, clap::CLAP_WINDOW_API_X11) == 0 && !floating;
}

std::string badge(std::string_view version) {
    std::string text = "v";
    text += version;
    text += ' ';
    text += build_stamp();
    return text;
}

std::optional<HostTimer> HostTimer::make(const clap::HostHandle& host, std::uint32_t period_ms) {
    const auto* ext = static_cast<const clap::clap_host_timer_support*>(host.extension(clap::CLAP_EXT_TIMER_SUPPORT));
    if (!ext || !ext->register_timer || !ext->unregister_timer) return std::nullopt;
    clap::clap_id id = clap::CLAP_INVALID_ID;
    // If registration fails, nothing is kept, so no unregister call can follow.
    if (!ext->register_timer(host.raw(), period_ms, &id)) return std::nullopt;
    return HostTimer(host.raw(), ext, id);
}

HostTimer::HostTimer(HostTimer&& other) noexcept
    : host_(other.host_), ext_(std::exchange(other.ext_, nullptr)), id_(other.id_) {}

HostTimer::~HostTimer() {
    if (ext_) ext_->unregister_timer(host_, id_);
}

CallbackTimer::CallbackTimer(const clap::clap_host* host, std::chrono::milliseconds period)
    : thread_([this, host, period] { run(host, period); }) {}

CallbackTimer::~CallbackTimer() {
    {
        const std::lock_guard lock(mutex_);
        // stop_ is set under the lock, so the waiting thread cannot test the predicate and then
        // miss the notify.
        stop_ = true;
    }
    wake_.notify_all();
    // join returns only after any request_callback in progress has finished, so the host pointer
    // is not used after destruction.
    thread_.join();
}

void CallbackTimer::run(const clap::clap_host* host, std::chrono::milliseconds period) {
    std::unique_lock lock(mutex_);
    auto next = std::chrono::steady_clock::now() + period;
    // wait_until returns true only when stop_ is set; on a timeout it returns false and the loop
    // makes one request.
    while (!wake_.wait_until(lock, next, [this] { return stop_; })) {
        // The host's request is safe from any thread; nothing else of the plug-in is touched here.
        if (host && host->request_callback) host->request_callback(host);
        // After a late tick, next drops back to now, so the tick that follows fires at once and
        // the timer then continues one period apart; missed periods are not fired in a burst.
        next = std::max(next + period, std::chrono::steady_clock::now());
    }
}

}  // namespace skeinframe::gui
