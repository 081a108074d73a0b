/*
 * Shows a preset path as its folder, a slash and its name, or as the bare name when it has no
 * folder.
 */
#include "skeinframe/preset_path.hpp"

namespace skeinframe {

std::string PresetPath::display() const {
    if (!folder) return name;
    std::string out;
    out.reserve(folder->size() + 1 + name.size());
    out.append(*folder).append("/").append(name);
    return out;
}

}  // namespace skeinframe
