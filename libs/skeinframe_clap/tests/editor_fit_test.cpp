// The framework's editor state offers everything the shell uses of it.

#include <gtest/gtest.h>

#include "skeinframe/editor_state.hpp"
#include "skeinframe_clap/skeinframe_plugin.hpp"

namespace skeinframe {
namespace {

static_assert(ShellEditorState<EditorState>);

TEST(ShellEditorState, TheFrameworksEditorStateFits) { SUCCEED(); }

}  // namespace
}  // namespace skeinframe
