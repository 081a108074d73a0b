#pragma once
// Draws a panel into a frame of physical pixels and redraws only what changed: the faceplate,
// the shown pages of page groups, one widget per control, the version badge and the overlays.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform_raster/pixmap.hpp"
#include "skeinframe_core/embedded_raster.hpp"
#include "skeinframe_core/layout.hpp"
#include "skeinframe_core/overlay.hpp"
#include "skeinframe_core/raster_source.hpp"
#include "skeinframe_core/rect.hpp"
#include "skeinframe_core/widget.hpp"
#include "skeinframe_core/widget_state.hpp"
#include "skeinframe_model/control_id.hpp"

namespace skeinframe {

/// A fingerprint of the pending damage: how many rectangles, and a hash of them in order.
struct DamageMark {
    std::size_t count = 0;
    std::uint64_t hash = 0;
    friend constexpr bool operator==(const DamageMark&, const DamageMark&) = default;
};

/// The logical rectangle of a version badge in the bottom-left corner of a panel `panel_h` high.
Rect badge_rect(std::string_view badge, float panel_h);

/// The panel's frame and its damage. Lives in the editor view; editor thread only. Faults of the
/// caller or of the product's definition (a widget or state count that does not fit, an unknown
/// control, page group or page, a page group's region off the frame) stop the program.
class Compositor {
public:
    /// One widget per control of the layout, in layout order; the layout must outlive the
    /// compositor. Scale 1, page 0 shown in every group, the whole frame damaged.
    static Compositor with_widgets(const Layout& layout, std::vector<std::unique_ptr<Widget>> widgets);
    /// `with_widgets` with each control's core widget (`widget_for` over one fresh skin cache).
    static Compositor make(const Layout& layout);

    /// The frame in pixels: the layout's size times the scale, rounded, at least 1 × 1.
    PixelSize frame_size() const { return frame_; }
    float scale() const { return scale_; }
    /// The damage not yet drawn, no rectangle inside another.
    std::span<const IRect> pending() const { return pending_; }
    /// The page each page group shows.
    std::span<const std::uint16_t> shown() const { return shown_; }
    const std::optional<std::string>& badge() const { return badge_; }
    std::size_t overlay_count() const { return overlays_.size(); }

    /// Adds physical damage, clipped to the frame: nothing when it lies off the frame or inside a
    /// pending rectangle; pending rectangles inside it are folded into it.
    void damage(const IRect& rect);
    /// Damages the whole frame, replacing every pending rectangle.
    void damage_all();
    /// Damages a control's rectangle unless an overlay's opaque area hides it.
    void damage_control(ControlId id);
    /// The fingerprint that tells the editor view whether damage was added.
    DamageMark damage_mark() const;

    /// Pushes an overlay on top of the stack and damages its area.
    void push_overlay(std::unique_ptr<Overlay> overlay);
    /// Removes the top overlay of the stack, damaging its area; nothing on an empty stack.
    void pop_overlay();
    /// Replaces the stack, damaging the areas of the old overlays and of the new ones.
    void set_overlays(std::vector<std::unique_ptr<Overlay>> overlays);
    /// Replaces the overlay drawn above the stack (the tooltip; null for none), damaging both areas.
    void set_top(std::unique_ptr<Overlay> top);
    /// Sets or clears the badge text, damaging the old and new badge; nothing when it is unchanged.
    void set_badge(std::optional<std::string_view> badge);
    /// Changes the scale: a new frame size, the page pictures cut again, the whole frame damaged.
    void set_scale(float scale);
    /// Shows a page of a page group, damaging the group's region; nothing when it shows already.
    void show_page(std::uint16_t group, std::uint16_t page);

    /// True when the control is shown and its rectangle meets pending damage: the editor view
    /// asks its binding for a state only then.
    bool will_draw(ControlId id) const;
    /// Folds the pending damage before a render: page pictures made while an asset was missing are
    /// dropped once it arrives (their region damaged), and rectangles under one overlay become one.
    void prepare();
    /// Draws all pending damage into `target` (frame-sized) over the faceplate from `raster`, with
    /// one widget state per control, and returns the rectangles drawn (valid until the next call).
    std::span<const IRect> render(raster::Pixmap& target, RasterSource& raster, std::span<const WidgetState> states);

    /// "Compositor { scale: 1, frame: (1290, 150), pending: [IRect { … }], .. }"
    friend std::ostream& operator<<(std::ostream& out, const Compositor& c);

private:
    struct CachedPage {
        raster::Pixmap pixmap;                    // the group's crop cut from the page's picture
        std::optional<std::uint64_t> generation;  // made from a placeholder at this asset generation
    };

    Compositor(const Layout& layout, std::vector<std::unique_ptr<Widget>> widgets);

    IRect physical(const Rect& rect) const { return rect.to_physical(scale_); }
    IRect frame_rect() const;
    void compute_crops();
    void damage_overlay(const Overlay* overlay);
    bool hidden(const IRect& r) const;
    void merge_under_overlays();
    void cut_pages();
    void draw_rect(const IRect& d, raster::Pixmap& buffer, raster::Pixmap& target, const raster::Pixmap& faceplate,
                   std::span<const WidgetState> states);
    // Draws a widget faded over what the buffer shows in `area`: the pixels there are kept
    // before it draws, unless `below` (the faceplate) shows them as they are at the same place.
    void draw_dimmed(raster::Pixmap& buffer, const IRect& area, Widget& widget, const Rect& rect,
                     const raster::Transform& transform, const WidgetState& state, const raster::Pixmap* below);

    std::vector<std::unique_ptr<Widget>> widgets_;
    std::vector<IRect> pending_;
    std::vector<IRect> drawn_;
    std::vector<std::uint8_t> buffer_;                // the frame being drawn, kept between renders
    std::vector<std::uint32_t> kept_;                 // a dimmed control's background, kept between renders (when
                                                      // it is not the faceplate's)
    std::vector<std::unique_ptr<Overlay>> overlays_;  // bottom first
    std::vector<std::uint16_t> shown_;
    std::vector<std::optional<IRect>> crops_;
    std::vector<std::vector<std::optional<CachedPage>>> pages_;
    std::optional<std::string> badge_;
    const Layout* layout_;
    PixelSize frame_;
    std::unique_ptr<Overlay> top_;
    float scale_ = 1;
};

}  // namespace skeinframe
