// The drawing operations of Pixmap, replayed onto cairo.
#include <cairo.h>

#include <cmath>

#include "platform_raster/pixmap.hpp"
#include "unit_range.hpp"

namespace skeinframe::raster {

namespace {

// cairo_matrix_init takes xx, yx, xy, yy, x0, y0, which is the order of Transform's sx, ky, kx,
// sy, tx, ty, so the map is x' = sx·x + kx·y + tx, y' = ky·x + sy·y + ty.
cairo_matrix_t matrix_of(const Transform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.sx, t.ky, t.kx, t.sy, t.tx, t.ty);
    return m;
}

// Walks the verbs and takes their points in order: one each for Move and Line, two for Quad, three
// for Cubic and none for Close. This relies on a finished Path holding exactly those points. The
// current point is tracked because a quad's cubic needs its start, and Close sets it back to the
// contour's start, as cairo_close_path does.
void append(cairo_t* cr, const Path& path) {
    const auto& pts = path.points();
    std::size_t i = 0;
    double cx = 0, cy = 0, sx = 0, sy = 0;  // current point and contour start
    for (Path::Verb v : path.verbs()) {
        switch (v) {
            case Path::Verb::Move:
                cx = sx = pts[i].x;
                cy = sy = pts[i].y;
                cairo_move_to(cr, cx, cy);
                i += 1;
                break;
            case Path::Verb::Line:
                cx = pts[i].x;
                cy = pts[i].y;
                cairo_line_to(cr, cx, cy);
                i += 1;
                break;
            case Path::Verb::Quad: {
                // Degree elevation: the cubic with these control points is the same curve.
                const double qx = pts[i].x, qy = pts[i].y, ex = pts[i + 1].x, ey = pts[i + 1].y;
                // The control points are p0 + ⅔(q − p0) and e + ⅔(q − e). For example, p0 (0, 0),
                // q (3, 3) and e (6, 0) give (2, 2) and (4, 2).
                cairo_curve_to(cr, cx + 2.0 / 3.0 * (qx - cx), cy + 2.0 / 3.0 * (qy - cy), ex + 2.0 / 3.0 * (qx - ex),
                               ey + 2.0 / 3.0 * (qy - ey), ex, ey);
                cx = ex;
                cy = ey;
                i += 2;
                break;
            }
            case Path::Verb::Cubic:
                cairo_curve_to(cr, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x, pts[i + 2].y);
                cx = pts[i + 2].x;
                cy = pts[i + 2].y;
                i += 3;
                break;
            case Path::Verb::Close:
                cairo_close_path(cr);
                cx = sx;
                cy = sy;
                break;
        }
    }
}

cairo_filter_t filter_of(FilterQuality q) {
    switch (q) {
        case FilterQuality::Nearest: return CAIRO_FILTER_NEAREST;
        case FilterQuality::Bilinear: return CAIRO_FILTER_BILINEAR;
        case FilterQuality::Bicubic: return CAIRO_FILTER_BEST;  // cairo's cubic (Catmull-Rom) resampling
    }
    // Reached only for a value outside the enum, which then samples bilinearly.
    return CAIRO_FILTER_BILINEAR;
}

using detail::unit;

}  // namespace

// Sets the paint's source on the context; false when there is nothing to paint. `opacity`
// receives the pattern's opacity (1 for colours).
bool Pixmap::set_source(cairo_t* cr, const Paint& paint, double& opacity) {
    // Anti-aliasing, operator and source are context state; every caller wraps this call in
    // cairo_save and cairo_restore, so nothing carries over to the next drawing call.
    cairo_set_antialias(cr, paint.anti_alias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, paint.blend == BlendMode::Source ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    if (const Colour* c = std::get_if<Colour>(&paint.shader)) {
        // Colour components are put in range here; the colour's own alpha carries its opacity, so
        // opacity stays 1.
        cairo_set_source_rgba(cr, unit(c->r), unit(c->g), unit(c->b), unit(c->a));
        opacity = 1;
        return true;
    }
    const Pattern& p = std::get<Pattern>(paint.shader);
    opacity = unit(p.opacity);
    // Without a picture, or at opacity 0 or below, there is nothing to paint, so the caller skips
    // the fill and the context stays untouched.
    if (!p.pixmap || opacity <= 0) return false;
    const auto inverse = p.transform.invert();  // cairo's pattern matrix maps drawing space to the picture
    if (!inverse) return false;
    // The pattern takes its own reference to the picture's surface and cairo_set_source takes one
    // to the pattern, so destroying the pattern below drops only this function's reference.
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(p.pixmap->surface_);
    const cairo_matrix_t m = matrix_of(*inverse);
    cairo_pattern_set_matrix(pat, &m);
    cairo_pattern_set_filter(pat, filter_of(p.quality));
    // PAD extends the edge pixels outward, so sampling past the picture's border never fades to
    // transparent.
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pat);
    cairo_pattern_destroy(pat);
    return true;
}

// The context is made on first use. When cairo cannot make one, this gives null and the caller
// draws nothing; the next call tries again.
cairo_t* Pixmap::context() {
    if (!cr_) {
        cr_ = cairo_create(surface_);
        if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
            cairo_destroy(cr_);
            cr_ = nullptr;
        }
    }
    return cr_;
}

void Pixmap::done_drawing() {
    // An error sticks to a cairo context for good: start afresh next time.
    if (cr_ && cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
}

// Works on cr_ with the path already appended, so context() must have succeeded first. The fill
// rule is set first because both cairo_fill and cairo_clip use it.
void Pixmap::fill_current(const Paint& paint, FillRule rule) {
    cairo_set_fill_rule(cr_, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    double opacity = 1;
    if (!set_source(cr_, paint, opacity)) return;
    if (opacity >= 1) {
        cairo_fill(cr_);
    } else {
        // Below full opacity the path becomes a clip, and the source is painted through it scaled
        // by the opacity, e.g. 0.5 at full coverage adds half the pattern. The clip lasts until
        // the caller's cairo_restore.
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, opacity);
    }
}

void Pixmap::fill_path(const Path& path, const Paint& paint, FillRule rule, const Transform& transform) {
    // Checked before touching cairo: a non-invertible matrix would put the context into an error
    // state.
    if (!transform.is_invertible()) return;
    cairo_t* cr = context();
    if (!cr) return;
    cairo_save(cr);
    const cairo_matrix_t m = matrix_of(transform);
    cairo_set_matrix(cr, &m);
    // cairo_save and cairo_restore do not keep the path, so it is cleared here and again after the
    // fill. A fill skipped by set_source would otherwise leave it behind for the next call.
    cairo_new_path(cr);
    append(cr, path);
    fill_current(paint, rule);
    cairo_new_path(cr);
    cairo_restore(cr);
    done_drawing();
}

void Pixmap::stroke_path(const Path& path, const Paint& paint, const Stroke& stroke, const Transform& transform) {
    // !(width > 0) also turns away NaN; a zero, negative or non-finite width draws nothing.
    if (!transform.is_invertible() || !std::isfinite(stroke.width) || !(stroke.width > 0)) return;
    cairo_t* cr = context();
    if (!cr) return;
    cairo_save(cr);
    const cairo_matrix_t m = matrix_of(transform);
    cairo_set_matrix(cr, &m);
    cairo_set_line_width(cr, stroke.width);
    // A non-finite miter limit falls back to 4, the Stroke default.
    cairo_set_miter_limit(cr, std::isfinite(stroke.miter_limit) ? stroke.miter_limit : 4.0);
    cairo_set_line_cap(cr, stroke.cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                           : stroke.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                           : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, stroke.join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                            : stroke.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                             : CAIRO_LINE_JOIN_MITER);
    cairo_new_path(cr);
    append(cr, path);
    double opacity = 1;
    if (set_source(cr, paint, opacity)) {
        if (opacity >= 1) {
            cairo_stroke(cr);
        } else {
            // The stroke's coverage times the opacity becomes a mask, through which the source is
            // painted: both blends then mix as a fill does (see fill_current).
            const cairo_operator_t op = cairo_get_operator(cr);
            cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            // The group records only coverage, scaled by the opacity: a fully covered pixel at
            // opacity 0.5 gets mask 0.5.
            cairo_set_source_rgba(cr, 0, 0, 0, opacity);
            cairo_stroke(cr);
            cairo_pattern_t* coverage = cairo_pop_group(cr);  // restores the source and operator
            cairo_set_operator(cr, op);
            // The source restored by cairo_pop_group is painted through the mask with the paint's
            // own operator.
            cairo_mask(cr, coverage);
            cairo_pattern_destroy(coverage);
        }
    }
    cairo_new_path(cr);
    cairo_restore(cr);
    done_drawing();
}

void Pixmap::fill_rect(float x, float y, float w, float h, const Paint& paint, const Transform& transform) {
    // Zero, negative, NaN and infinite sizes are turned away before any cairo call.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0))
        return;
    if (!transform.is_invertible()) return;
    cairo_t* cr = context();
    if (!cr) return;
    cairo_save(cr);
    const cairo_matrix_t m = matrix_of(transform);
    cairo_set_matrix(cr, &m);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    // A lone rectangle never crosses itself, so the fill rule makes no difference.
    fill_current(paint, FillRule::Winding);
    cairo_new_path(cr);
    cairo_restore(cr);
    done_drawing();
}

void Pixmap::draw_pixmap(float x, float y, const Pixmap& src, const PixmapPaint& paint, const Transform& transform) {
    // The pattern's own transform places the picture's pixel (0, 0) at (x, y), and the rectangle
    // covers its size there. For example, x 10, y 5 and a 4 × 3 picture fill (10, 5, 4, 3).
    // `transform` then maps both onto this pixmap.
    const Pattern pattern{&src, Transform::from_translate(x, y), paint.quality, paint.opacity};
    // The opacity travels in the pattern: set_source puts it in range, and at 0 or below nothing
    // is drawn.
    fill_rect(x, y, float(src.width_), float(src.height_), Paint::pattern(pattern, true, paint.blend), transform);
}

}  // namespace skeinframe::raster
