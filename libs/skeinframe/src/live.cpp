#include "skeinframe/live.hpp"

namespace skeinframe {

Live::Live(const Layout& layout) {
    for (const Control& control : layout.controls) {
        if (control.kind.tag == ControlKind::Meter) meters.push_back(MeterState{{}, {}, 0, control.id});
    }
}

const MeterState* Live::meter(ControlId control) const {
    for (const MeterState& m : meters) {
        if (m.control == control) return &m;
    }
    return nullptr;
}

MeterState* Live::meter(ControlId control) {
    return const_cast<MeterState*>(static_cast<const Live&>(*this).meter(control));
}

}  // namespace skeinframe
