/*
 * Owns an editor state together with the view made over it, moving the state in and handing the
 * raster source to the view.
 */
#include "skeinframe/editor.hpp"

#include <utility>

namespace skeinframe {

Editor::Editor(EditorState state, std::unique_ptr<RasterSource> raster)
    : state_(std::move(state)), view_(EditorView::make(state_, std::move(raster))) {}

Editor Editor::make(EditorState state, std::unique_ptr<RasterSource> raster) {
    return Editor(std::move(state), std::move(raster));
}

}  // namespace skeinframe
