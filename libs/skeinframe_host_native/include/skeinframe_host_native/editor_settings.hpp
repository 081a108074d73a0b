#pragma once
// What the plug-in shell asks of an editor window when it opens one.

#include <optional>
#include <string>

namespace skeinframe {

/// The settings of one embedded editor window.
struct EditorSettings {
    std::string title;
    /// The panel's logical size at zoom 1 (the layout's size).
    float base_width = 0.0f;
    float base_height = 0.0f;
    /// One of the zoom steps.
    float zoom = 1.0f;
    /// The keys "1" to "5" choose the zoom steps.
    bool digit_zoom_keys = false;
    /// Key events reach the editor only while a panel that takes text is open; otherwise they are
    /// left to the host.
    bool keys_only_for_text = false;
    /// The display scale the host suggests (window pixels per logical unit); none leaves it to the
    /// system's scale.
    std::optional<double> host_scale;
};

}  // namespace skeinframe
