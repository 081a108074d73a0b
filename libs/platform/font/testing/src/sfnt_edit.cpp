/*
 * Loads the file at COMMITTED_JOST_PATH whole as bytes; a file that cannot be opened gives none.
 */
#include "platform_font_testing/sfnt_edit.hpp"

#include <fstream>
#include <iterator>

namespace skeinframe::sfnt_edit {

Bytes committed_jost() {
    std::ifstream in(COMMITTED_JOST_PATH, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), {}};
}

}  // namespace skeinframe::sfnt_edit
