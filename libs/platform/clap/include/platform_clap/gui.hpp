#pragma once
// The GUI extension: the plug-in's editor embedded in (or floating beside) a host window.

#include "platform_clap/host.hpp"
#include "platform_clap/plugin.hpp"

#include <cstdint>
#include <string_view>

namespace skeinframe::clap {

/// The id of the GUI extension, on both sides.
inline constexpr char CLAP_EXT_GUI[] = "clap.gui";

/// Window systems, by the names `clap_window::api` carries.
inline constexpr char CLAP_WINDOW_API_WIN32[] = "win32";
inline constexpr char CLAP_WINDOW_API_COCOA[] = "cocoa";
inline constexpr char CLAP_WINDOW_API_X11[] = "x11";
inline constexpr char CLAP_WINDOW_API_WAYLAND[] = "wayland";

/// Native window handles: a Win32 HWND, a Cocoa NSView pointer, an X11 window id.
using clap_hwnd = void*;
using clap_nsview = void*;
using clap_xwnd = unsigned long;

extern "C" {

/// A window of the host: the window system's name and the handle in that system's form.
struct clap_window {
    const char* api;
    union {
        clap_nsview cocoa;
        clap_xwnd x11;
        clap_hwnd win32;
        void* ptr;
        std::uintptr_t uptr;
    };
};

/// How the editor may be resized; the ratio counts only when `preserve_aspect_ratio`.
struct clap_gui_resize_hints {
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    std::uint32_t aspect_ratio_width;
    std::uint32_t aspect_ratio_height;
};

/// The plug-in's side. Main thread. Sizes are in physical pixels of the chosen window system.
struct clap_plugin_gui {
    bool (*is_api_supported)(const clap_plugin* plugin, const char* api, bool is_floating);
    /// The window system the plug-in would rather use; false when it has no preference.
    bool (*get_preferred_api)(const clap_plugin* plugin, const char** api, bool* is_floating);
    /// Makes the editor's resources for that window system; no window is shown yet.
    bool (*create)(const clap_plugin* plugin, const char* api, bool is_floating);
    /// Frees what `create` made.
    void (*destroy)(const clap_plugin* plugin);
    /// The host's display scale; false when the plug-in takes it from the system instead.
    bool (*set_scale)(const clap_plugin* plugin, double scale);
    bool (*get_size)(const clap_plugin* plugin, std::uint32_t* width, std::uint32_t* height);
    bool (*can_resize)(const clap_plugin* plugin);
    bool (*get_resize_hints)(const clap_plugin* plugin, clap_gui_resize_hints* hints);
    /// Replaces a proposed size with the nearest one the editor can take.
    bool (*adjust_size)(const clap_plugin* plugin, std::uint32_t* width, std::uint32_t* height);
    bool (*set_size)(const clap_plugin* plugin, std::uint32_t width, std::uint32_t height);
    /// Embeds the editor in the host's window.
    bool (*set_parent)(const clap_plugin* plugin, const clap_window* window);
    /// Keeps a floating editor above the host's window.
    bool (*set_transient)(const clap_plugin* plugin, const clap_window* window);
    /// A title for a floating editor's window.
    void (*suggest_title)(const clap_plugin* plugin, const char* title);
    bool (*show)(const clap_plugin* plugin);
    bool (*hide)(const clap_plugin* plugin);
};

/// The host's side.
struct clap_host_gui {
    /// The resize hints changed. Main thread.
    void (*resize_hints_changed)(const clap_host* host);
    /// Asks for the editor's window to take this size; true when the host accepts. Any thread.
    bool (*request_resize)(const clap_host* host, std::uint32_t width, std::uint32_t height);
    /// Asks for the editor to be shown. Any thread.
    bool (*request_show)(const clap_host* host);
    /// Asks for the editor to be hidden. Any thread.
    bool (*request_hide)(const clap_host* host);
    /// A floating editor's window was closed by the user, or the editor was lost. Main thread.
    void (*closed)(const clap_host* host, bool was_destroyed);
};

}  // extern "C"

/// A host window as the shell receives it in `set_parent` and `set_transient`: the window
/// system's name (empty when the host passed no record or no name) and the handle as an integer
/// (the X11 window id for "x11").
struct HostWindow {
    std::string_view api;
    std::uintptr_t handle = 0;
};

/// An editor size in physical pixels.
struct GuiSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend constexpr bool operator==(const GuiSize&, const GuiSize&) = default;
};

/// The window system the shell would rather use; `api` is static text.
struct GuiApi {
    const char* api = nullptr;
    bool floating = false;
};

}  // namespace skeinframe::clap
