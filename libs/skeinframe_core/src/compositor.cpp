/*
 * Composes the editor frame: one widget per layout control, drawn over the faceplate and the shown
 * page of each page group, then the badge and the overlays. Callers report damage as rectangles in
 * frame pixels through the damage methods. render checks the target and the states, drops page
 * pictures made before a missing asset arrived, cuts the shown pages, and redraws each pending
 * rectangle in a frame-sized scratch buffer before copying it to the target. A scale change drops
 * every cut page and damages the whole frame.
 */
#include "skeinframe_core/compositor.hpp"

#include <algorithm>
#include <ostream>
#include <utility>

#include "fade.hpp"
#include "index_fault.hpp"
#include "platform_raster/colour.hpp"
#include "platform_raster/paint.hpp"
#include "skeinframe_base/fatal.hpp"
#include "skeinframe_base/number_text.hpp"
#include "skeinframe_core/assets.hpp"
#include "skeinframe_core/pixel_font.hpp"
#include "skeinframe_core/skin_raster.hpp"
#include "skeinframe_core/widget_choice.hpp"

namespace skeinframe {

namespace {

constexpr float BADGE_PX = 1.5f;  // the pixel font's cell square, logical units
constexpr float BADGE_H = 13.5f;
constexpr float BADGE_MARGIN = 4;
const raster::Colour BADGE_BACK = raster::Colour::rgba8(0, 0, 0, 200);
const raster::Colour BADGE_TEXT = raster::Colour::rgba8(230, 230, 230);
// What a page shows while none of its pictures is there.
const raster::Colour PAGE_PLACEHOLDER = raster::Colour::rgba8(32, 32, 36);

// True when `inner` lies inside `outer` (their intersection is `inner`); never for an empty inner.
bool contains(const IRect& outer, const IRect& inner) { return outer.intersect(inner) == inner; }

}  // namespace

// The badge sits BADGE_MARGIN from the panel's left and bottom edges, and its width is the text's
// width plus 3 units on each side. For example, text 30 units wide gives a 36-unit box, and render
// draws the text at x 7, that is 4 plus 3.
Rect badge_rect(std::string_view badge, float panel_h) {
    const float tw = text::width(badge, BADGE_PX);
    return {BADGE_MARGIN, panel_h - BADGE_MARGIN - BADGE_H, tw + 6.0f, BADGE_H};
}

// The count check is fatal because widgets are matched to controls by their position in the
// layout.
Compositor Compositor::with_widgets(const Layout& layout, std::vector<std::unique_ptr<Widget>> widgets) {
    if (widgets.size() != layout.controls.size()) {
        fatal("one widget per control is required: " + std::to_string(widgets.size()) + " widgets for " +
              std::to_string(layout.controls.size()) + " controls");
    }
    return Compositor(layout, std::move(widgets));
}

// One SkinCache spans all controls, so controls naming the same skin record share one SkinRaster.
Compositor Compositor::make(const Layout& layout) {
    SkinCache skins;
    std::vector<std::unique_ptr<Widget>> widgets;
    widgets.reserve(layout.controls.size());
    for (const Control& control : layout.controls) widgets.push_back(widget_for(control, skins));
    return with_widgets(layout, std::move(widgets));
}

// The frame starts sized at scale 1 with page 0 of every group shown and no page cut. The whole
// frame is damaged, so the first render draws everything.
Compositor::Compositor(const Layout& layout, std::vector<std::unique_ptr<Widget>> widgets)
    : widgets_(std::move(widgets)),
      shown_(layout.page_groups.size(), 0),
      layout_(&layout),
      frame_(pixel_size(layout.size, 1.0f)) {
    pages_.reserve(layout.page_groups.size());
    for (const PageGroup& group : layout.page_groups) pages_.emplace_back(group.pages.size());
    compute_crops();
    damage_all();
}

IRect Compositor::frame_rect() const { return {0, 0, frame_.w, frame_.h}; }

// A group's crop is its region in frame pixels clipped to the frame, and it is absent when nothing
// of the region is on the frame. crops_ has one entry per page group, in group order.
void Compositor::compute_crops() {
    crops_.clear();
    for (const PageGroup& group : layout_->page_groups)
        crops_.push_back(physical(group.region).intersect(frame_rect()));
}

// Keeps pending rectangles from nesting. A rectangle inside a pending one adds nothing, and
// pending ones inside the new rectangle are dropped. For example, with (0,0,100,100) pending,
// damaging (10,10,5,5) changes nothing, while damaging (0,0,200,200) on a frame that large
// replaces it. Overlapping rectangles that do not nest are both kept.
void Compositor::damage(const IRect& r) {
    const auto c = r.intersect(frame_rect());  // edges summed in 64 bits: none wraps
    if (!c) return;
    if (std::ranges::any_of(pending_, [&](const IRect& p) { return contains(p, *c); })) return;
    std::erase_if(pending_, [&](const IRect& p) { return contains(*c, p); });
    pending_.push_back(*c);
}

// The whole frame contains every other rectangle, so the list becomes just that one.
void Compositor::damage_all() {
    pending_.clear();
    pending_.push_back(frame_rect());
}

// A rectangle is hidden only when it fits inside some overlay's opaque area shrunk by one pixel on
// every side. For example, an opaque (10,10,50,20) hides only what fits in (11,11,48,18). Areas 2
// pixels or less across hide nothing.
bool Compositor::hidden(const IRect& r) const {
    auto hides = [&](const Overlay* overlay) {
        if (!overlay) return false;
        const auto area = overlay->opaque();
        if (!area) return false;
        const IRect a = physical(*area);
        if (a.w <= 2 || a.h <= 2) return false;
        return contains(IRect{a.x + 1, a.y + 1, a.w - 2, a.h - 2}, r);
    };
    return std::ranges::any_of(overlays_, [&](const auto& o) { return hides(o.get()); }) || hides(top_.get());
}

// An id beyond the layout stops the program through index_fault. A control lying under an opaque
// overlay adds no damage.
void Compositor::damage_control(ControlId id) {
    if (control_number(id) >= layout_->controls.size()) index_fault(layout_->controls.size(), control_number(id));
    const IRect r = physical(layout_->controls[control_number(id)].rect);
    if (!hidden(r)) damage(r);
}

// Combines the pending count with an order-sensitive hash. Each rectangle's x, y, w and h are
// packed at shifts of 0, 16, 32 and 48, and the value so far is multiplied by 31 before each is
// added.
DamageMark Compositor::damage_mark() const {
    std::uint64_t hash = 0;
    for (const IRect& r : pending_) {
        const std::uint64_t v = static_cast<std::uint64_t>(std::int64_t{r.x}) ^
                                (static_cast<std::uint64_t>(std::int64_t{r.y}) << 16) ^ (std::uint64_t{r.w} << 32) ^
                                (std::uint64_t{r.h} << 48);
        hash = hash * 31 + v;
    }
    return {pending_.size(), hash};
}

// Damages the overlay's whole rectangle; a null overlay adds nothing.
void Compositor::damage_overlay(const Overlay* overlay) {
    if (overlay) damage(physical(overlay->rect()));
}

void Compositor::push_overlay(std::unique_ptr<Overlay> overlay) {
    overlays_.push_back(std::move(overlay));
    damage_overlay(overlays_.back().get());
}

// Popping an empty stack does nothing. The popped overlay is kept alive until its rectangle has
// been read for damage.
void Compositor::pop_overlay() {
    if (overlays_.empty()) return;
    const std::unique_ptr<Overlay> top = std::move(overlays_.back());
    overlays_.pop_back();
    damage_overlay(top.get());
}

// Both the outgoing and the incoming overlays are damaged, so vanished and new ones are both
// redrawn. After the swap the argument holds the old overlays, which are destroyed with it.
void Compositor::set_overlays(std::vector<std::unique_ptr<Overlay>> overlays) {
    for (const auto& o : overlays_) damage_overlay(o.get());
    for (const auto& o : overlays) damage_overlay(o.get());
    std::swap(overlays_, overlays);  // the old ones go with the argument
}

// As with set_overlays, the old and the new top overlay are both damaged, and the old one leaves
// with the argument.
void Compositor::set_top(std::unique_ptr<Overlay> top) {
    damage_overlay(top_.get());
    damage_overlay(top.get());
    std::swap(top_, top);
}

// Nothing happens when both the old and the new badge are absent or the texts are equal. Otherwise
// the old box and the new one are both damaged, since their widths follow the text.
void Compositor::set_badge(std::optional<std::string_view> badge) {
    if (!badge_ && !badge) return;
    if (badge_ && badge && *badge_ == *badge) return;
    if (badge_) damage(physical(badge_rect(*badge_, layout_->size.h)));
    badge_ = badge ? std::optional<std::string>(*badge) : std::nullopt;
    if (badge_) damage(physical(badge_rect(*badge_, layout_->size.h)));
}

// Cut pages belong to the old scale, so all of them are dropped for cut_pages to redo. The frame
// size and the crops follow the new scale before the whole frame is damaged.
void Compositor::set_scale(float scale) {
    scale_ = scale;
    for (auto& group : pages_) std::ranges::fill(group, std::nullopt);
    frame_ = pixel_size(layout_->size, scale);
    compute_crops();
    damage_all();
}

// A bad group stops the program through index_fault and a bad page through fatal. Showing the page
// already shown damages nothing; otherwise the group's whole region is redrawn.
void Compositor::show_page(std::uint16_t group, std::uint16_t page) {
    if (group >= layout_->page_groups.size()) index_fault(layout_->page_groups.size(), group);
    const PageGroup& g = layout_->page_groups[group];
    if (page >= g.pages.size()) fatal("page group " + std::to_string(group) + " has no page " + std::to_string(page));
    if (shown_[group] == page) return;
    shown_[group] = page;
    damage(physical(g.region));
}

// True only when the control is on a shown page and its rectangle in frame pixels meets some
// pending rectangle.
bool Compositor::will_draw(ControlId id) const {
    if (control_number(id) >= layout_->controls.size()) index_fault(layout_->controls.size(), control_number(id));
    const Control& control = layout_->controls[control_number(id)];
    if (!is_shown(control, shown_)) return false;
    const IRect r = physical(control.rect);
    return std::ranges::any_of(pending_, [&](const IRect& p) { return p.intersects(r); });
}

// A page carries a generation only when it was cut while its picture reported is_stand_in. Once
// assets::generation has moved past that value, the page is dropped, and if it is the shown one
// its crop goes straight onto the pending list. Pages without a generation stay cached.
void Compositor::prepare() {
    const std::uint64_t generation = assets::generation();
    for (std::size_t g = 0; g < pages_.size(); ++g) {
        for (std::size_t page = 0; page < pages_[g].size(); ++page) {
            auto& cached = pages_[g][page];
            if (!cached || !cached->generation || *cached->generation == generation) continue;
            cached.reset();  // made while an asset was missing, which has arrived since
            if (page == shown_[g] && crops_[g]) pending_.push_back(*crops_[g]);
        }
    }
    merge_under_overlays();
}

// Each overlay's pending rectangles are merged into one bounding box, so the overlay is drawn for
// one rectangle rather than several. Passes repeat while any merge happened, because a merged box
// can reach under another overlay. They stop once fewer than two rectangles remain.
void Compositor::merge_under_overlays() {
    if (overlays_.empty() && !top_) return;
    // Merges the pending rectangles under one overlay into their bounding box; false when
    // fewer than two lie under it.
    auto merge_under = [&](const Overlay& overlay) {
        const IRect o = physical(overlay.rect());
        auto under = [&](const IRect& p) { return p.intersects(o); };
        if (std::ranges::count_if(pending_, under) < 2) return false;
        IRect box{};
        for (const IRect& p : pending_)
            if (under(p)) box = box.union_with(p);
        std::erase_if(pending_, under);
        damage(box);
        return true;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (const auto& overlay : overlays_) {
            if (pending_.size() < 2) return;
            merged |= merge_under(*overlay);
        }
        if (top_) {
            if (pending_.size() < 2) return;
            merged |= merge_under(*top_);
        }
    }
}

// For each group whose shown page has no cut picture, copies the group's crop out of that page's
// frame-sized picture at the current scale and caches it. Taking the smallest of the three sizes
// keeps every index within all three vectors.
void Compositor::cut_pages() {
    const std::size_t groups = std::min({layout_->page_groups.size(), shown_.size(), pages_.size()});
    for (std::size_t g = 0; g < groups; ++g) {
        const PageGroup& group = layout_->page_groups[g];
        const std::uint16_t page = shown_[g];
        if (page >= pages_[g].size() || pages_[g][page]) continue;
        // Every page's preferred picture is asked for at once, so that they arrive together.
        for (const RasterSpec& spec : group.pages) EmbeddedRaster(spec, PAGE_PLACEHOLDER).want(scale_);
        if (!crops_[g]) fatal("a page group's region is on the faceplate");
        const IRect c = *crops_[g];
        auto cut = raster::Pixmap::make(c.w, c.h);
        if (!cut) fatal("a page group's region is not empty");
        EmbeddedRaster picture(group.pages[page], PAGE_PLACEHOLDER);
        cut->copy_from(picture.faceplate(scale_), c.x, c.y, c.w, c.h, 0, 0);
        // Recording the generation lets prepare drop this page once newer assets arrive. A page
        // cut from a complete picture stays until the scale changes.
        const auto generation = picture.is_stand_in(scale_) ? std::optional(assets::generation()) : std::nullopt;
        pages_[g][page] = CachedPage{std::move(*cut), generation};
    }
}

// Both checks are fatal: the target must be frame-sized, and there must be one state per widget.
// With nothing pending after prepare, the target is untouched. The returned span views drawn_ and
// holds until the next render clears it.
std::span<const IRect> Compositor::render(raster::Pixmap& target, RasterSource& raster,
                                          std::span<const WidgetState> states) {
    if (target.width() != frame_.w || target.height() != frame_.h) {
        fatal("render target must match Compositor::frame_size(): a target of " + std::to_string(target.width()) +
              " × " + std::to_string(target.height()) + " for a frame of " + std::to_string(frame_.w) + " × " +
              std::to_string(frame_.h));
    }
    if (states.size() != widgets_.size()) {
        fatal("one state per control: " + std::to_string(states.size()) + " states for " +
              std::to_string(widgets_.size()) + " widgets");
    }
    drawn_.clear();
    prepare();
    if (pending_.empty()) return drawn_;
    cut_pages();
    const raster::Pixmap& faceplate = raster.faceplate(scale_);

    // Everything is drawn in frame coordinates into one frame-sized scratch picture, then each
    // damaged rectangle is copied to the target. The rasteriser resamples a turned picture
    // differently at another position of the pixmap, so only drawing at the frame's own pixel
    // positions, on a pixmap of the frame's size, makes a partial redraw equal a full one.
    buffer_.resize(std::size_t{frame_.w} * frame_.h * 4);
    auto wrapped = raster::Pixmap::wrap(buffer_, frame_.w, frame_.h);
    if (!wrapped) fatal("damage rects are non-empty");
    // From here pending_ is an empty list, so damage reported during or after this render waits
    // for the next one.
    std::swap(pending_, drawn_);  // both keep their storage for the next renders
    for (const IRect& d : drawn_) draw_rect(d, *wrapped, target, faceplate, states);
    return drawn_;
}

// Rebuilds the grown area back to front in the scratch buffer: faceplate, shown page crops, shown
// controls, badge, overlays and top overlay. Only d itself is copied to the target.
void Compositor::draw_rect(const IRect& d, raster::Pixmap& buffer, raster::Pixmap& target,
                           const raster::Pixmap& faceplate, std::span<const WidgetState> states) {
    // One pixel more on every side than the damage, within the frame (d lies on the frame, so
    // growing it overflows nothing).
    const auto grown = IRect{d.x - 1, d.y - 1, d.w + 2, d.h + 2}.intersect(frame_rect());
    if (!grown) fatal("damage is on the frame");
    const IRect e = *grown;
    const raster::Transform transform = raster::Transform::from_scale(scale_, scale_);

    if (faceplate.width() < frame_.w || faceplate.height() < frame_.h) {  // no pixels left from before
        for (std::uint32_t y = 0; y < e.h; ++y)
            std::ranges::fill(
                buffer.row_mut(static_cast<std::uint32_t>(e.y) + y).subspan(static_cast<std::size_t>(e.x), e.w), 0u);
    }
    buffer.copy_from(faceplate, e.x, e.y, e.w, e.h, e.x, e.y);

    const std::size_t groups = std::min({crops_.size(), shown_.size(), pages_.size()});
    auto page_shown = [&](std::size_t g) { return crops_[g] && shown_[g] < pages_[g].size() && pages_[g][shown_[g]]; };
    for (std::size_t g = 0; g < groups; ++g) {
        if (!page_shown(g)) continue;
        const IRect crop = *crops_[g];
        // A page picture starts at its crop's corner, so frame positions shift by the crop origin.
        // For example, crop (100,50) and part (120,60) read the page from (20,10).
        if (const auto part = crop.intersect(e)) {
            buffer.copy_from(pages_[g][shown_[g]]->pixmap, part->x - crop.x, part->y - crop.y, part->w, part->h,
                             part->x, part->y);
        }
    }

    const std::size_t controls = std::min(layout_->controls.size(), widgets_.size());
    // True when the buffer shows the faceplate as it is throughout `area`: no page and none of
    // the controls drawn before control `i` meets it.
    auto only_faceplate = [&](const IRect& area, std::size_t i) {
        // A faceplate smaller than the frame leaves cleared pixels in the buffer, so it cannot
        // stand for what lies below.
        if (faceplate.width() < frame_.w || faceplate.height() < frame_.h) return false;
        for (std::size_t g = 0; g < groups; ++g)
            if (page_shown(g) && crops_[g]->intersects(area)) return false;
        for (std::size_t j = 0; j < i; ++j) {
            const Control& before = layout_->controls[j];
            if (is_shown(before, shown_) && physical(before.rect).intersects(area)) return false;
        }
        return true;
    };
    // Controls are drawn in layout order, so later ones cover earlier ones. A widget draws its
    // whole rectangle into the buffer, but only d reaches the target, and each later rectangle
    // first repaints its own area from the faceplate.
    for (std::size_t i = 0; i < controls; ++i) {
        const Control& control = layout_->controls[i];
        if (!is_shown(control, shown_)) continue;
        const auto part = physical(control.rect).intersect(e);
        if (!part) continue;
        // The state is picked by the control's id number, not by its position in the layout.
        const std::size_t slot = control_number(control.id);
        if (slot >= states.size()) index_fault(states.size(), slot);
        const WidgetState& state = states[slot];
        Widget& widget = *widgets_[i];
        // A dimmed control whose widget does not dim itself is faded by draw_dimmed. When only the
        // faceplate lies under the part, the faceplate serves as the background instead of a saved
        // copy of the buffer.
        if (state.dimmed && !widget.draws_dimmed()) {
            draw_dimmed(buffer, *part, widget, control.rect, transform, state,
                        only_faceplate(*part, i) ? &faceplate : nullptr);
        } else {
            widget.draw(buffer, control.rect, transform, state);
        }
    }

    if (badge_) {
        const Rect b = badge_rect(*badge_, layout_->size.h);
        if (physical(b).intersects(e)) {
            buffer.fill_rect(b.x, b.y, b.w, b.h, raster::Paint::colour(BADGE_BACK), transform);
            text::draw(buffer, *badge_, BADGE_TEXT, transform, 7, b.y + 3, BADGE_PX);
        }
    }

    auto draw_overlay = [&](Overlay& overlay) {
        if (physical(overlay.rect()).intersects(e)) overlay.draw(buffer, transform);
    };
    for (const auto& overlay : overlays_) draw_overlay(*overlay);
    if (top_) draw_overlay(*top_);

    target.copy_from(buffer, d.x, d.y, d.w, d.h, d.x, d.y);
}

// Fades a freshly drawn widget against what lay beneath its area. That is either the given
// faceplate or, when below is null, the buffer's pixels saved into kept_ before drawing. Each
// drawn row goes to detail::fade with the matching row beneath.
void Compositor::draw_dimmed(raster::Pixmap& buffer, const IRect& area, Widget& widget, const Rect& rect,
                             const raster::Transform& transform, const WidgetState& state,
                             const raster::Pixmap* below) {
    const auto x0 = static_cast<std::size_t>(area.x);
    const auto y0 = static_cast<std::uint32_t>(area.y);
    if (!below) {
        kept_.resize(std::size_t{area.w} * area.h);
        for (std::uint32_t y = 0; y < area.h; ++y) {
            const auto row = buffer.row(y0 + y).subspan(x0, area.w);
            std::ranges::copy(row, kept_.begin() + std::ptrdiff_t{y} * area.w);
        }
    }
    widget.draw(buffer, rect, transform, state);
    for (std::uint32_t y = 0; y < area.h; ++y) {
        // Faceplate rows are read at frame coordinates; kept_ rows are packed area.w pixels apiece
        // from the area's corner.
        const std::uint32_t* kept = below ? below->row(y0 + y).data() + x0 : kept_.data() + std::size_t{y} * area.w;
        detail::fade(buffer.row_mut(y0 + y).subspan(x0, area.w), kept);
    }
}

// Prints the scale, the frame size and the pending rectangles, with the remaining state shown as
// "..".
std::ostream& operator<<(std::ostream& out, const Compositor& c) {
    out << "Compositor { scale: " << text::shortest(c.scale_) << ", frame: (" << c.frame_.w << ", " << c.frame_.h
        << "), pending: [";
    for (std::size_t i = 0; i < c.pending_.size(); ++i) out << (i ? ", " : "") << c.pending_[i];
    return out << "], .. }";
}

}  // namespace skeinframe
