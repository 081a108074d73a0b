#pragma once
// What a binding asks the editor view to do after a control event.

#include <cstddef>
#include <variant>

#include "skeinframe_model/control_id.hpp"
#include "skeinframe_model/param_index.hpp"

namespace skeinframe {

/// A request left in the model by a binding; the variant's index is its tag.
struct Request {
    /// Open the drop-down menu of a Stepped parameter at a control.
    struct Menu {
        ControlId control{};
        ParamIndex param{};
        friend constexpr bool operator==(const Menu&, const Menu&) = default;
    };
    /// Open the preset browser.
    struct Presets {
        ControlId control{};
        friend constexpr bool operator==(const Presets&, const Presets&) = default;
    };
    /// Open the custom panel registered for a control.
    struct Panel {
        ControlId control{};
        friend constexpr bool operator==(const Panel&, const Panel&) = default;
    };
    /// Show the page a tab control stands for.
    struct ShowPage {
        ControlId control{};
        friend constexpr bool operator==(const ShowPage&, const ShowPage&) = default;
    };
    /// Load the next (forward) or the previous preset.
    struct PresetStep {
        bool forward = true;
        friend constexpr bool operator==(const PresetStep&, const PresetStep&) = default;
    };
    /// Save the current preset.
    struct PresetSave {
        friend constexpr bool operator==(const PresetSave&, const PresetSave&) = default;
    };
    /// Save the current values as a new preset.
    struct PresetSaveAs {
        friend constexpr bool operator==(const PresetSaveAs&, const PresetSaveAs&) = default;
    };
    /// Return every parameter to its default.
    struct PresetInit {
        friend constexpr bool operator==(const PresetInit&, const PresetInit&) = default;
    };
    /// Randomise the values.
    struct PresetRandomise {
        friend constexpr bool operator==(const PresetRandomise&, const PresetRandomise&) = default;
    };
    /// Set a gain parameter so that a meter's recent peak reaches a level.
    struct MatchLevel {
        std::size_t meter = 0;
        ParamIndex param{};
        float target_db = 0.0f;
        friend constexpr bool operator==(const MatchLevel&, const MatchLevel&) = default;
    };

    std::variant<Menu, Presets, Panel, ShowPage, PresetStep, PresetSave, PresetSaveAs, PresetInit, PresetRandomise,
                 MatchLevel>
        what;

    friend bool operator==(const Request&, const Request&) = default;
};

}  // namespace skeinframe
