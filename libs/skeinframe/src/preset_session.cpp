// The editor state's preset operations: load, init, step, save, import, export, randomise.

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "in_quotes.hpp"
#include "skeinframe/editor_state.hpp"
#include "skeinframe/preset_file.hpp"
#include "skeinframe/preset_io.hpp"
#include "skeinframe/preset_library.hpp"
#include "skeinframe/preset_names.hpp"
#include "skeinframe/random.hpp"
#include "skeinframe/shared_store.hpp"
#include "skeinframe_base/utf8.hpp"
#include "skeinframe_bridge/engine_event.hpp"

namespace skeinframe {

// The store goes into a shared cell, so preset_setup can build further SharedStore handles from
// it. The factory span does not own its presets, so they must outlive this editor state.
void EditorState::set_presets(std::unique_ptr<PresetStore> store, std::span<const FactoryPreset> factory) {
    session_.store = PresetStoreCell::make(std::move(store));
    session_.factory = factory;
}

// Gives nothing until set_presets has run. Otherwise it builds a fresh SharedStore from the stored
// cell and returns it with the same factory span.
std::optional<std::pair<std::unique_ptr<PresetStore>, std::span<const FactoryPreset>>> EditorState::preset_setup()
    const {
    if (!session_.store) return std::nullopt;
    return std::make_pair(std::unique_ptr<PresetStore>(std::make_unique<SharedStore>(*session_.store)),
                          session_.factory);
}

// Applies a preset through the same edit path the UI uses, so the model and the engine both end up
// on the preset's values.
void EditorState::load_preset(const Preset& preset) {
    // Any extra kept by the last randomise belongs to that preset only, so it is dropped here;
    // randomise_preset_seeded sets it again after this call returns.
    session_.random_extra.reset();
    session_.comment = preset.comment;
    const std::vector<float> targets = preset.values_for(model_.specs());

    // Pending engine traffic is flushed before the load event is sent, so it lands ahead of the
    // load; the second flush after the edits sends the new values.
    flush_engine();
    link_->send(EngineEvent::preset_load());
    params_changed_ = true;

    session_.loading = true;
    {
        Edit e(model_, Origin::Ui);
        e.group([&](Edit& g) {
            for (std::size_t i = 0; i < targets.size(); ++i) {
                const ParamIndex p = param_index(i);
                // Only parameters that actually change get a begin/set/end. The test compares bit
                // patterns, so 0.0 and -0.0 count as different and an identical NaN counts as
                // unchanged.
                if (std::bit_cast<std::uint32_t>(targets[i]) == std::bit_cast<std::uint32_t>(model_.value(p))) {
                    continue;
                }
                g.begin(p);
                g.set(p, targets[i]);
                g.end(p);
            }
        });
    }
    flush_engine();
    session_.loading = false;
    // The name and the clean flag are set only after the edits and the second flush, so the
    // session ends named after the preset and unmodified, whatever the edits did on the way.
    session_.name = preset.name;
    session_.modified = false;
}

// Loads an empty preset called Init, then clears the name and the place, so the session belongs to
// no stored preset.
void EditorState::init_preset() {
    Preset init;
    init.name = "Init";
    load_preset(init);
    session_.name.reset();
    session_.place.reset();
}

Result<void> EditorState::step_preset(bool forward) {
    if (!session_.store) return fail("No presets yet");

    // The stepping order puts every factory preset first, then each user folder's presets in tree
    // order.
    std::vector<std::pair<Place, std::string>> entries;
    for (const FactoryPreset& f : session_.factory) {
        entries.emplace_back(Place::factory(std::string(f.folder)), std::string(f.name));
    }
    {
        const std::vector<Folder> tree = (*session_.store->borrow())->tree();
        for (const Folder& folder : tree) {
            for (const std::string& name : folder.presets) entries.emplace_back(Place::user(folder.name), name);
        }
    }
    if (entries.empty()) return fail("No presets yet");

    // A position in the list is known only when both a place and a name are set, so after init, an
    // import or a randomise the step starts at one end.
    std::optional<std::size_t> current;
    if (session_.place && session_.name) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].first == *session_.place && entries[i].second == *session_.name) {
                current = i;
                break;
            }
        }
    }
    // An entry's preset under the name it is listed under, or why it can't be loaded.
    const auto preset_of = [&](const Place& place, const std::string& name) -> Result<Preset> {
        std::optional<std::string> text;
        if (place.kind == Place::Kind::User) {
            text = (*session_.store->borrow())->read(PresetPath{place.folder, name});
        } else {
            for (const FactoryPreset& f : session_.factory) {
                if (f.folder == *place.folder && f.name == name) {
                    text = std::string(f.text);
                    break;
                }
            }
        }
        if (!text) return fail(in_quotes(name) + " has gone");
        Result<Preset> parsed = Preset::parse(*text);
        if (!parsed) return fail(in_quotes(name) + ": " + parsed.error().message);
        // The listed name replaces whatever name the text holds, so the next step finds this entry
        // again when it searches for the current one.
        parsed->name = name;
        return parsed;
    };

    // From the next entry on, in the step's direction and round to the current one (which is
    // not tried again, unless it is the only entry), the first that loads: an entry that can't
    // be read or isn't a preset is passed over, so that it never stops the stepping.
    const std::size_t n = entries.size();
    // With n = 5: from current 4 going forward, first = 0; from current 0 going back, first = (0 +
    // 5 - 1) % 5 = 4; with no current entry it is 0 forward and 4 back.
    const std::size_t first = !current ? (forward ? 0 : n - 1) : forward ? (*current + 1) % n : (*current + n - 1) % n;
    // A known current entry is left out of the tries when there are others. With a single entry
    // there is one try, which reloads that entry.
    const std::size_t tries = current && n > 1 ? n - 1 : n;
    std::optional<Error> passed_over;
    for (std::size_t k = 0; k < tries; ++k) {
        // Going back with first = 4, n = 5 and k = 1 gives (4 + 5 - 1) % 5 = 3. Since k < n,
        // adding n keeps the sum from going below zero.
        const std::size_t i = forward ? (first + k) % n : (first + n - k) % n;
        const auto& [place, name] = entries[i];
        Result<Preset> preset = preset_of(place, name);
        if (!preset) {
            // Only the first failure is kept, and it is reported if no entry loads.
            if (!passed_over) passed_over = std::move(preset).error();
            continue;
        }
        load_preset(*preset);
        session_.place = place;
        return ok();
    }
    // Reached only when every try failed. There is at least one try, because entries is not empty,
    // so passed_over is set.
    return fail(std::move(*passed_over));
}

Preset EditorState::capture_preset(std::string name) const {
    Preset preset = Preset::capture(std::move(name), model_.specs(), model_.values());
    // The product and version are stamped only when an app version is known; otherwise the
    // captured preset carries none.
    if (session_.app_version) {
        preset.product = std::string(session_.app_version->product);
        preset.version = std::string(session_.app_version->version);
    }
    preset.comment = session_.comment;
    return preset;
}

Result<void> EditorState::write_user_preset(std::string name, std::optional<std::string> folder) {
    if (!session_.store) return fail("no presets");
    // The text is built before the store is borrowed mutably, and that borrow ends at the inner
    // brace, before the session is touched.
    const std::string text = capture_preset(name).to_text(model_.specs());
    {
        auto store = session_.store->borrow_mut();
        // When the write fails, the name, the place and the modified flag stay as they were.
        if (Result<void> written = (*store)->write(PresetPath{folder, name}, text); !written) return written;
    }
    session_.name = std::move(name);
    session_.place = Place::user(std::move(folder));
    session_.modified = false;
    return ok();
}

std::optional<Result<void>> EditorState::save_preset_in_place() {
    // Gives nothing when there is no user preset to write back to: no place, a factory place, or
    // no name.
    if (!session_.place || session_.place->kind != Place::Kind::User || !session_.name) return std::nullopt;
    return write_user_preset(*session_.name, session_.place->folder);
}

Result<std::string> EditorState::import_preset_text(std::string_view text) {
    Result<Preset> parsed = Preset::parse(text);
    if (!parsed) return fail(std::move(parsed).error());
    if (session_.app_version) {
        // A preset is checked against the app's product and version only when an app version is
        // known. A rejection stops the import before anything is loaded.
        if (Result<void> accepted = session_.app_version->accepts(parsed->product, parsed->version); !accepted) {
            return fail(std::move(accepted).error());
        }
    }
    load_preset(*parsed);
    // An imported preset has no stored place, so a save in place won't write over whatever it came
    // from.
    session_.place.reset();
    return parsed->name;
}

void EditorState::import_and_flash(std::string_view text) {
    // Single presets and libraries take different paths. Each outcome ends up as a notice, never
    // as a return value.
    if (!is_library(text)) {
        Result<std::string> imported = import_preset_text(text);
        session_.notice = imported ? "Imported " + in_quotes(*imported) : import_failed(imported.error().message);
        return;
    }
    Result<Library> library = parse_library(text);
    if (!library) {
        session_.notice = import_failed(library.error().message);
        return;
    }
    if (session_.app_version) {
        if (Result<void> accepted = check_library(*session_.app_version, *library); !accepted) {
            session_.notice = import_failed(accepted.error().message);
            return;
        }
    }
    // A library can only be imported into a user store. Without one, the import stops after
    // parsing and the version check.
    if (!session_.store) {
        session_.notice = import_failed("this editor keeps no user presets");
        return;
    }
    LibraryImport done;
    {
        auto store = session_.store->borrow_mut();
        done = import_library(**store, *library, session_.app_version);
    }
    session_.notice = done.summary();
}

std::pair<std::string, std::string> EditorState::current_preset_text() const {
    // With no session name, both the text and the returned name use Init.
    std::string name = session_.name.value_or("Init");
    std::string text = capture_preset(name).to_text(model_.specs());
    return {std::move(name), std::move(text)};
}

std::optional<LibraryExport> EditorState::export_library_text() const {
    if (!session_.store) return std::nullopt;
    auto store = session_.store->borrow();
    return export_library(**store, session_.app_version);
}

void EditorState::randomise_preset() {
    // The first output becomes the next stored state, so each call draws from a new stream. The
    // second output becomes the seed.
    Rng rng = Rng::make(session_.rng_state);
    session_.rng_state = rng.next_u64();
    Seed seed = Seed::from_output(rng.next_u64());
    if (session_.class_hook) {
        // When the new seed falls in the same class as the last one, it is redrawn once with
        // probability one half. A repeat class is made less likely, but it can still happen.
        if (session_.last_class && *session_.last_class == session_.class_hook(seed) && rng.next_unit() < 0.5f) {
            seed = Seed::from_output(rng.next_u64());
        }
        // The class hook is asked again for the seed that was finally kept, and that class becomes
        // the one the next call compares against.
        session_.last_class = session_.class_hook(seed);
    }
    randomise_preset_seeded(seed);
}

void EditorState::randomise_preset_seeded(Seed seed) {
    Rng rng = seed.rng();
    std::vector<float> values;
    std::string name = "Random";
    std::optional<std::string> folder;
    std::string label = "Random";
    if (session_.randomiser) {
        std::vector<float> defaults;
        defaults.reserve(model_.specs().size());
        for (const ParamSpec& spec : model_.specs()) defaults.push_back(spec.default_value);
        // The randomiser gets the current values and each parameter's default, in spec order, and
        // may also name the preset and give a folder and a label.
        RandomPreset made = session_.randomiser(rng, model_.values(), defaults);
        values = std::move(made.values);
        name = std::move(made.name);
        folder = std::move(made.folder);
        if (made.label) label = std::move(*made.label);
    } else {
        values = uniform(rng, model_.specs());
    }

    Preset preset;
    preset.name = std::move(name);
    // The comment records the seed's five-character text, which Seed::parse reads back, so the
    // same values can be drawn again.
    preset.comment = label + ", seed " + seed.text();
    // Values beyond the spec count are dropped. If fewer values come back, the remaining
    // parameters get no entry in the preset.
    const std::size_t n = std::min(values.size(), model_.specs().size());
    for (std::size_t i = 0; i < n; ++i) preset.values.push_back({model_.specs()[i].id, values[i]});
    load_preset(preset);
    session_.place.reset();
    // Set after load_preset, because load_preset clears it.
    session_.random_extra = std::move(folder);
}

bool EditorState::import_drop(const DropPayload& payload) {
    const std::vector<std::filesystem::path>* files = payload.file_list();
    // A drop with no file list goes to the io handler when there is one; otherwise the drop is
    // refused.
    if (!files) return session_.io ? session_.io->borrow_mut()->import_dropped(payload) : false;
    bool taken = false;
    for (const std::filesystem::path& path : *files) {
        // Files are filtered by name only. Once any name matches, the drop counts as taken, even
        // if every read or import then fails.
        if (!is_import_file(utf8_lossy(path.filename().native()))) continue;
        taken = true;
        Result<std::string> text = read_preset_file(path);
        if (!text) {
            // Each file overwrites the notice, so after several files only the last outcome is
            // shown.
            session_.notice = import_failed(text.error().message);
        } else {
            import_and_flash(*text);
        }
    }
    return taken;
}

}  // namespace skeinframe
