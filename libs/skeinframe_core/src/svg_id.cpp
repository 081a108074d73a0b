/*
 * Names a control for the SVG: radio buttons by group and number, such as "radio.<group>.2", and
 * every other kind by kind name and key.
 */
#include "skeinframe_core/svg_id.hpp"

#include "skeinframe_core/binding_checks.hpp"

namespace skeinframe {

std::string svg_id(const Control& control) {
    if (control.kind.tag == ControlKind::Radio) {
        return "radio." + std::string(control.kind.group) + "." + std::to_string(control.kind.number);
    }
    return std::string(kind_name(control.kind)) + "." + std::string(control.key);
}

}  // namespace skeinframe
