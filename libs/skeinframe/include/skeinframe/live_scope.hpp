#pragma once
// A scope control fed by the live feed.

#include <cstdint>
#include <optional>

#include "skeinframe/editor_widget.hpp"
#include "skeinframe_core/scope.hpp"

namespace skeinframe {

/// Copies the live feed's scope window into a core scope, only when the window changed. Editor
/// thread only.
class LiveScope final : public EditorWidget {
public:
    /// A scope in a copy of the look with a new, empty sample list of its own.
    explicit LiveScope(const Scope& look);

    /// True when the feed's window changed since the last copy (always on the first call).
    bool update(EditorState& state) override;
    void draw(raster::Pixmap& pixmap, const Rect& rect, const raster::Transform& transform,
              const WidgetState& state) const override {
        scope_.draw(pixmap, rect, transform, state);
    }

    const Scope& scope() const { return scope_; }

private:
    std::optional<std::uint64_t> last_copied_;  // the feed's window generation last copied
    mutable Scope scope_;                       // its draw is not const, but changes nothing of it
};

}  // namespace skeinframe
