// Any bytes given to the preset reader: it answers a preset or a message and never crashes;
// whatever it reads writes back to a text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "skeinframe_model/preset.hpp"

namespace {

constexpr std::string_view LABELS[3] = {"Mono", "Separate", "Linked"};

skeinframe::ParamSpec continuous() {
    skeinframe::ParamSpec s;
    s.name = "Gain";
    s.max = 20.0f;
    s.id = skeinframe::ParamId{1};
    return s;
}

const skeinframe::ParamSpec PARAMS[] = {
    continuous(),
    skeinframe::ParamSpec::toggle("Auto Gain").with_id(2),
    skeinframe::ParamSpec::stepped("Stereo", LABELS, 0).with_id(3),
};

bool same_values(const skeinframe::Preset& a, const skeinframe::Preset& b) {
    if (a.values.size() != b.values.size()) return false;
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        const auto x = a.values[i], y = b.values[i];
        if (x.id != y.id) return false;
        if (!(x.value == y.value) && !(x.value != x.value && y.value != y.value)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = skeinframe::Preset::parse(text);
    if (!parsed) return 0;
    (void)parsed->values_for(PARAMS);
    auto& p = *parsed;
    // Texts with line breaks fold on writing; compare against the folded form.
    p.name = skeinframe::one_line(p.name);
    for (auto* f : {&p.product, &p.version, &p.category, &p.author, &p.comment}) {
        if (*f) {
            **f = skeinframe::one_line(**f);
            if ((*f)->empty()) f->reset();
        }
    }
    const auto back = skeinframe::Preset::parse(p.to_text(PARAMS));
    if (!back || back->name != p.name || back->product != p.product || back->version != p.version ||
        back->category != p.category || back->author != p.author || back->comment != p.comment ||
        !same_values(*back, p)) {
        std::abort();
    }
    return 0;
}
