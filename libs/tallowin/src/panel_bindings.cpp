/*
 * Builds the front panel's bindings and the two Auto Gain predicates that grey controls. Both
 * predicates read Auto Gain through auto_gain, and dimmed wraps a binding with one of them, naming
 * Auto Gain as the parameter it reads.
 */
#include "tallowin/panel_bindings.hpp"

#include <initializer_list>
#include <limits>
#include <utility>

#include "skeinframe_core/dimmed_binding.hpp"
#include "skeinframe_core/knob_binding.hpp"
#include "skeinframe_core/selector_binding.hpp"
#include "skeinframe_core/toggle_binding.hpp"
#include "skeinframe_core/unbound_binding.hpp"
#include "tallowin/params.hpp"

namespace tallowin {

namespace {

using Predicate = bool (*)(std::span<const float>);

// Auto Gain's value; a table without it reads as NaN.
float auto_gain(std::span<const float> values) {
    const std::size_t i = skeinframe::index_of(param::AUTO_GAIN);
    // A values span shorter than Auto Gain's position yields NaN instead of a read past its end.
    return i < values.size() ? values[i] : std::numeric_limits<float>::quiet_NaN();
}

template <class B>
std::unique_ptr<skeinframe::Binding> dimmed(B inner, Predicate when) {
    return std::make_unique<skeinframe::Dimmed<B, Predicate>>(
        std::move(inner), when, std::initializer_list<skeinframe::ParamIndex>{param::AUTO_GAIN});
}

template <class B>
std::unique_ptr<skeinframe::Binding> plain(B inner) {
    return std::make_unique<B>(std::move(inner));
}

}  // namespace

// The negated comparison makes NaN count as on. Together with auto_off, exactly one of the two is
// true for any value.
bool auto_on(std::span<const float> values) { return !(auto_gain(values) < 0.5f); }

bool auto_off(std::span<const float> values) { return auto_gain(values) < 0.5f; }

std::vector<std::unique_ptr<skeinframe::Binding>> panel_bindings() {
    using skeinframe::ParamKnob;
    using skeinframe::ParamSelector;
    using skeinframe::ParamToggle;
    // The order of the pushes gives each binding its control position, so it must follow
    // faceplate::control's ids. The display canvas gets an unbound slot at the end.
    std::vector<std::unique_ptr<skeinframe::Binding>> out;
    out.push_back(dimmed(ParamKnob(param::GAIN), &auto_on));
    out.push_back(dimmed(ParamKnob(param::DECAY), &auto_off));
    out.push_back(plain(ParamKnob(param::GAMMA)));
    out.push_back(plain(ParamKnob(param::BIT_DEPTH)));
    out.push_back(plain(ParamKnob(param::SMOOTHING)));
    out.push_back(plain(ParamKnob(param::MIX)));
    out.push_back(plain(ParamToggle(param::AUTO_GAIN)));
    out.push_back(dimmed(ParamToggle(param::DETECT), &auto_off));
    out.push_back(plain(ParamToggle(param::CRUSH_MODE)));
    out.push_back(plain(ParamSelector(param::STEREO)));
    out.push_back(plain(skeinframe::Unbound()));
    return out;
}

}  // namespace tallowin
