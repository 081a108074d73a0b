#pragma once
// The pieces of the shell's GUI and timer extensions that need no product: size negotiation in
// the zoom steps, the version badge, the registration of a host timer, and the stand-in for a
// host without timers.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform_clap/gui.hpp"
#include "platform_clap/host.hpp"
#include "platform_clap/host_handle.hpp"
#include "platform_clap/timer_support.hpp"

namespace skeinframe::gui {

/// The period of the timer that drives an open editor and the parameter flush.
inline constexpr std::uint32_t TIMER_PERIOD_MS = 16;

/// Host-facing failure texts of the GUI extension.
inline constexpr std::string_view NO_USABLE_HANDLE = "host window has no usable handle";
inline constexpr std::string_view COULD_NOT_OPEN = "could not open the editor window";

/// A size the host proposed, snapped to a zoom step.
struct Snapped {
    float zoom = 1.0f;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend constexpr bool operator==(const Snapped&, const Snapped&) = default;
};

/// The physical size of a panel of w × h logical units at a zoom and a host scale:
/// round(w × zoom × scale), w × zoom in single precision and the rest in double precision,
/// halves away from zero, limited to 0..4294967295.
clap::GuiSize physical_size(float panel_w, float panel_h, float zoom, double scale) noexcept;

/// The zoom step nearest to a proposed physical size and the size at that step.
Snapped snap(std::uint32_t width, std::uint32_t height, float panel_w, float panel_h, double scale) noexcept;

/// The resize hints of a panel: both ways, keeping its aspect ratio round(w) : round(h).
clap::clap_gui_resize_hints resize_hints(float panel_w, float panel_h) noexcept;

/// Whether the editor can live in a window of this system: an embedded X11 window only.
bool supported_api(const char* api, bool floating) noexcept;

/// The version badge: "v", the product version, a blank and the build stamp.
std::string badge(std::string_view version);

/// A timer registered with the host's "clap.timer-support"; unregistered when dropped. Main
/// thread.
class HostTimer {
public:
    /// Registers a timer of `period_ms` when the host offers the extension and accepts.
    static std::optional<HostTimer> make(const clap::HostHandle& host, std::uint32_t period_ms);
    HostTimer(HostTimer&& other) noexcept;
    HostTimer& operator=(HostTimer&&) = delete;
    HostTimer(const HostTimer&) = delete;
    ~HostTimer();

    clap::clap_id id() const noexcept { return id_; }

private:
    HostTimer(const clap::clap_host* host, const clap::clap_host_timer_support* ext, clap::clap_id id)
        : host_(host), ext_(ext), id_(id) {}
    const clap::clap_host* host_;
    const clap::clap_host_timer_support* ext_;  // null once moved from
    clap::clap_id id_;
};

/// For a host without timers: a thread that does nothing but ask the host, every period, for a
/// call of the plug-in's `on_main_thread`, which then ticks the editor. Dropping it stops and
/// joins the thread.
class CallbackTimer {
public:
    CallbackTimer(const clap::clap_host* host, std::chrono::milliseconds period);
    CallbackTimer(const CallbackTimer&) = delete;
    CallbackTimer& operator=(const CallbackTimer&) = delete;
    ~CallbackTimer();

private:
    void run(const clap::clap_host* host, std::chrono::milliseconds period);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;  // guarded by mutex_
    std::thread thread_;
};

}  // namespace skeinframe::gui
