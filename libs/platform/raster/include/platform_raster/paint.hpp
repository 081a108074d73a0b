#pragma once
// How drawing operations colour what they cover.

#include <cstdint>
#include <variant>

#include "platform_raster/colour.hpp"
#include "platform_raster/transform.hpp"

namespace skeinframe::raster {

class Pixmap;

/// Which areas of a self-overlapping outline are inside.
enum class FillRule : std::uint8_t { Winding, EvenOdd };

/// How new paint meets the pixels below it.
enum class BlendMode : std::uint8_t {
    SourceOver,  ///< the paint goes over the old pixels
    Source,      ///< the paint replaces the old pixels (partial coverage and opacity mix in proportion)
};

/// How a picture is sampled between its pixels.
enum class FilterQuality : std::uint8_t { Nearest, Bilinear, Bicubic };

/// A picture used as paint. Outside the picture its edge pixels repeat, so resampling never fades
/// its border.
struct Pattern {
    const Pixmap* pixmap = nullptr;  ///< the picture; must outlive the drawing call
    Transform transform{};           ///< from picture pixels to the drawing's own space
    FilterQuality quality = FilterQuality::Bilinear;
    float opacity = 1;  ///< 0..1, multiplies the picture
};

/// What a fill or stroke paints with.
struct Paint {
    std::variant<Colour, Pattern> shader{Colour{}};
    bool anti_alias = true;
    BlendMode blend = BlendMode::SourceOver;

    static Paint colour(Colour c, bool anti_alias = true, BlendMode blend = BlendMode::SourceOver) {
        return {c, anti_alias, blend};
    }
    static Paint pattern(Pattern p, bool anti_alias = true, BlendMode blend = BlendMode::SourceOver) {
        return {p, anti_alias, blend};
    }
};

/// The shape of a stroke's open ends.
enum class LineCap : std::uint8_t { Butt, Round, Square };
/// The shape of a stroke's corners.
enum class LineJoin : std::uint8_t { Miter, Round, Bevel };

/// How a path is stroked. The miter limit is applied on every stroke (a corner whose miter is
/// longer than limit × width is bevelled).
struct Stroke {
    float width = 1;  ///< in the drawing's own units; not positive or not finite: nothing drawn
    float miter_limit = 4;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
};

/// How a whole picture is drawn onto a pixmap.
struct PixmapPaint {
    float opacity = 1;  ///< 0..1
    BlendMode blend = BlendMode::SourceOver;
    FilterQuality quality = FilterQuality::Bilinear;
};

}  // namespace skeinframe::raster
