#pragma once
// What the shell seeds a freshly built engine from.

#include <cstddef>

#include "skeinframe_model/param_index.hpp"

namespace skeinframe {

/// The engine side of a bridge, as far as seeding an engine goes.
class EngineSide {
public:
    virtual ~EngineSide() = default;
    /// The value a new engine starts parameter `index` from.
    virtual float seed(ParamIndex index) const noexcept = 0;
    virtual std::size_t param_count() const noexcept = 0;

    /// `set_param` (i, `seed` (i)) for every parameter i, then the engine's `reset`.
    template <class Engine>
    void seed_engine(Engine& engine) const {
        for (std::size_t i = 0; i < param_count(); ++i) {
            const ParamIndex index = param_index(i);
            engine.set_param(index, seed(index));
        }
        engine.reset();
    }
};

}  // namespace skeinframe
