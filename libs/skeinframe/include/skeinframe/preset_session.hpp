#pragma once
// The editor's knowledge of the current preset, and what its preset operations work with.
//
// The operations (load, init, step, save, import, export, randomise) are members of
// `EditorState`, which holds the session; see editor_state.hpp.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "skeinframe/place.hpp"
#include "skeinframe/random.hpp"
#include "skeinframe/shared_store.hpp"
#include "skeinframe_base/cell.hpp"
#include "skeinframe_model/app_version.hpp"
#include "skeinframe_model/preset.hpp"

namespace skeinframe {

class PresetIo;
class TextPrompt;

/// What a product's randomiser makes: values in table order, a name, an optional folder to
/// suggest for saving, an optional label for the comment.
struct RandomPreset {
    std::vector<float> values;
    std::string name;
    std::optional<std::string> folder;
    std::optional<std::string> label;
};

/// A product's randomiser: (generator, current values, defaults) → preset.
using Randomiser = std::function<RandomPreset(Rng&, std::span<const float>, std::span<const float>)>;
/// A product's classifier of random seeds, so that two random presets in a row differ in kind.
using ClassHook = std::function<unsigned(Seed)>;

/// The current preset and the preset services. Main thread only, under the editor state's borrow.
struct PresetSession {
    std::optional<unsigned> last_class;  ///< the class the hook gave the last random preset
    std::optional<std::string> name;     ///< none before any load and after `init_preset`
    std::optional<std::string> notice;   ///< the last preset message for the user
    bool modified = false;               ///< a value changed since the last load or save
    std::optional<std::string> comment;
    std::optional<std::string> random_extra;  ///< the folder the randomiser suggested; every load clears it
    std::optional<Place> place;               ///< where the current preset lives
    std::optional<PresetStoreCell> store;     ///< the user presets
    std::span<const FactoryPreset> factory;   ///< the product's built-in presets (static storage)
    std::optional<Shared<PresetIo>> io;       ///< import, export and sharing service
    std::optional<Shared<TextPrompt>> prompt;
    std::optional<AppVersion> app_version;  ///< decides which presets and libraries are accepted
    Randomiser randomiser;                  ///< empty: uniform values named "Random"
    ClassHook class_hook;                   ///< empty: no class balancing
    std::uint64_t rng_state = 0;            ///< seeds each random draw
    bool loading = false;                   ///< true only while `load_preset` applies its values
};

}  // namespace skeinframe
