#include "skeinframe_model/host_update.hpp"

#include <cmath>
#include <vector>

#include "skeinframe_model/edit.hpp"

namespace skeinframe {

namespace {

void apply_state(Model& model, const HostState& state) {
    const auto specs = model.specs();
    // Every parameter the state does not name (or names with a value that is not finite) goes
    // back to its default; later pairs win.
    std::vector<float> wanted;
    wanted.reserve(specs.size());
    for (const ParamSpec& spec : specs) wanted.push_back(spec.default_value);
    for (const HostValue& pair : state.pairs) {
        if (index_of(pair.param) < specs.size() && std::isfinite(pair.value)) wanted[index_of(pair.param)] = pair.value;
    }
    Edit edit(model, Origin::Host);
    for (std::size_t i = 0; i < specs.size(); ++i) edit.set(param_index(i), wanted[i]);
    // A drag in progress when the state arrived records only what it changes after the load.
    model.clear_history();
}

}  // namespace

void apply_host_update(Model& model, const HostUpdate& update) {
    if (const HostValue* one = std::get_if<HostValue>(&update)) {
        Edit(model, Origin::Host).set(one->param, one->value);
    } else {
        apply_state(model, std::get<HostState>(update));
    }
}

}  // namespace skeinframe
