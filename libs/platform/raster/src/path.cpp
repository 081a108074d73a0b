/*
 * Builds paths as two parallel lists, verbs and points: each Move and Line adds one point, Quad
 * two, Cubic three and Close none. PathBuilder keeps start_ as the last move's point and open_ for
 * whether a contour is under way, so a segment drawn after close() first restarts at start_ with a
 * new Move. A non-finite coordinate anywhere clears finite_, and finish() then returns nothing.
 * Path::rect and Path::circle refuse bad input up front and build through the same builder.
 */
#include "platform_raster/path.hpp"

#include <cmath>

namespace skeinframe::raster {

namespace {
bool finite(std::initializer_list<float> vs) {
    for (float v : vs)
        if (!std::isfinite(v)) return false;
    return true;
}
// Control distance of a quarter circle drawn as one cubic: 4/3 · tan(π/8).
constexpr float KAPPA = 0.5522847498307936f;
}  // namespace

std::optional<Path> Path::rect(float x, float y, float w, float h) {
    // Zero or negative sizes give no path at all rather than an empty one.
    if (!finite({x, y, w, h}) || !(w > 0) || !(h > 0)) return std::nullopt;
    PathBuilder b;
    b.push_rect(x, y, w, h);
    return std::move(b).finish();
}

std::optional<Path> Path::circle(float cx, float cy, float r) {
    if (!finite({cx, cy, r}) || !(r > 0)) return std::nullopt;
    PathBuilder b;
    b.push_circle(cx, cy, r);
    return std::move(b).finish();
}

void PathBuilder::move_to(float x, float y) {
    finite_ = finite_ && finite({x, y});
    // Two moves in a row keep only the later point, so an unused move leaves no stray contour
    // start.
    if (open_ && !verbs_.empty() && verbs_.back() == Path::Verb::Move) {
        points_.back() = {x, y};
    } else {
        verbs_.push_back(Path::Verb::Move);
        points_.push_back({x, y});
    }
    open_ = true;
    start_ = {x, y};
}

// Called before each drawn segment: after close() (open_ false), the next segment starts again
// from the last move point, as a new Move with that point.
void PathBuilder::segment_start() {
    if (open_) return;
    verbs_.push_back(Path::Verb::Move);
    points_.push_back(start_);
    open_ = true;
}

void PathBuilder::line_to(float x, float y) {
    // A line with nothing before it only moves the pen, and no segment is added.
    if (verbs_.empty()) {
        move_to(x, y);
        return;
    }
    finite_ = finite_ && finite({x, y});
    segment_start();
    verbs_.push_back(Path::Verb::Line);
    points_.push_back({x, y});
}

void PathBuilder::quad_to(float cx, float cy, float x, float y) {
    // With nothing before it, the first control point becomes the start, and the curve is still
    // added.
    if (verbs_.empty()) move_to(cx, cy);
    finite_ = finite_ && finite({cx, cy, x, y});
    segment_start();
    verbs_.push_back(Path::Verb::Quad);
    points_.push_back({cx, cy});
    points_.push_back({x, y});
}

void PathBuilder::cubic_to(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    if (verbs_.empty()) move_to(c1x, c1y);
    finite_ = finite_ && finite({c1x, c1y, c2x, c2y, x, y});
    segment_start();
    verbs_.push_back(Path::Verb::Cubic);
    points_.push_back({c1x, c1y});
    points_.push_back({c2x, c2y});
    points_.push_back({x, y});
}

void PathBuilder::close() {
    // A close right after a move adds nothing: the lone move remains, and finish() drops it if it
    // ends the path.
    if (open_ && verbs_.back() != Path::Verb::Move) verbs_.push_back(Path::Verb::Close);
    open_ = false;
}

void PathBuilder::push_circle(float cx, float cy, float r) {
    if (!finite({cx, cy, r})) {
        finite_ = false;
        return;
    }
    // A non-positive radius adds nothing and leaves the builder usable, unlike a non-finite value,
    // which spoils finish().
    if (!(r > 0)) return;
    const float k = KAPPA * r;
    open_ = false;  // an open contour stays as it is
    move_to(cx + r, cy);
    // Four quarter arcs run from (cx + r, cy) through (cx, cy + r), (cx − r, cy) and (cx, cy − r)
    // back to the start, each with controls KAPPA·r along the tangents.
    cubic_to(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    cubic_to(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    cubic_to(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    cubic_to(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    close();
}

void PathBuilder::push_rect(float x, float y, float w, float h) {
    if (!finite({x, y, w, h})) {
        finite_ = false;
        return;
    }
    if (!(w > 0) || !(h > 0)) return;
    open_ = false;
    move_to(x, y);
    line_to(x + w, y);
    line_to(x + w, y + h);
    line_to(x, y + h);
    close();
}

// Callable only on an rvalue builder, because its lists are moved into the Path.
std::optional<Path> PathBuilder::finish() && {
    if (!finite_) return std::nullopt;
    // A lone move at the end draws nothing.
    if (!verbs_.empty() && verbs_.back() == Path::Verb::Move) {
        verbs_.pop_back();
        points_.pop_back();
    }
    bool has_segment = false;
    for (auto v : verbs_) has_segment = has_segment || (v != Path::Verb::Move && v != Path::Verb::Close);
    // Only Line, Quad and Cubic count here, since moves and closes alone draw nothing.
    if (!has_segment) return std::nullopt;

    // The bounds cover every point, control points included, so a curve's box can be looser than
    // its ink.
    Bounds b{points_[0].x, points_[0].y, points_[0].x, points_[0].y};
    for (const PointF& p : points_) {
        b.left = std::fmin(b.left, p.x);
        b.top = std::fmin(b.top, p.y);
        b.right = std::fmax(b.right, p.x);
        b.bottom = std::fmax(b.bottom, p.y);
    }
    const float w = b.right - b.left, h = b.bottom - b.top;
    // Finite points can still give an infinite span, for example x = −3e38 and 3e38, and such a
    // path is refused.
    if (!std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
    // A line along one axis has zero area but is kept: (2, 10) to (18, 10) gives w = 16 and h = 0.
    // Only a path of one repeated point is refused.
    if (w == 0 && h == 0) return std::nullopt;

    Path path;
    path.verbs_ = std::move(verbs_);
    path.points_ = std::move(points_);
    path.bounds_ = b;
    return path;
}

}  // namespace skeinframe::raster
