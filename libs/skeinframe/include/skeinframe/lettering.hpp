#pragma once
// The one typeface and glyph cache per thread that all editor text uses.

#include <memory>

#include "skeinframe_base/cell.hpp"
#include "skeinframe_text/face.hpp"
#include "skeinframe_text/text.hpp"

namespace skeinframe {

/// Shared handles on the editor's face (the built-in typeface, id 0) and its glyph cache. Every
/// measure and draw fills the cache, so callers take it with an exclusive borrow for the call.
/// Editor thread only.
struct Lettering {
    std::shared_ptr<const Face> face;
    Shared<Text> text;

    /// New handles on this thread's face and cache, both made on the thread's first call.
    static Lettering shared();
};

}  // namespace skeinframe
