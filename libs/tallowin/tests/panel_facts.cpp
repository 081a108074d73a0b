// Prints what the faceplate's pictures are drawn from, as the product's tables have it, in JSON:
// the panel's size, each control's key, rectangle and skin with its parameter's name and range
// ends (as shown) or labels, the screen's colour and every picture's size, layer count, sweep
// and step. assets/check.py compares the picture generator's own copy with it.

#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qtz_free_ui/crush_view.hpp"
#include "skeinframe_base/number_text.hpp"
#include "tallowin/faceplate.hpp"
#include "tallowin/panel_bindings.hpp"
#include "tallowin/params.hpp"
#include "tallowin/state.hpp"

namespace {

using skeinframe::text::shortest;

// A JSON string; the tables' texts are plain ASCII.
std::string json_string(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string numbers(std::initializer_list<float> values) {
    std::string out = "[";
    for (float v : values) out += (out.size() > 1 ? ", " : "") + shortest(v);
    return out + "]";
}

std::string texts(std::span<const std::string> values) {
    std::string out = "[";
    for (const std::string& v : values) out += (out.size() > 1 ? ", " : "") + json_string(v);
    return out + "]";
}

// A value as the user reads it: through the display mapping, when there is one.
float shown(const skeinframe::ParamSpec& spec, float value) {
    return spec.display ? spec.display->to_display(value) : value;
}

std::string picture(std::string_view name, const skeinframe::RasterSpec& raster, std::size_t layers, float sweep,
                    float step) {
    return "{\"name\": " + json_string(name) + ", \"size\": " + numbers({raster.size.w, raster.size.h}) +
           ", \"layers\": " + std::to_string(layers) + ", \"sweep\": " + shortest(sweep) +
           ", \"step\": " + shortest(step) + "}";
}

std::string picture(const skeinframe::Skin& skin) {
    return picture(skin.name, skin.layers[0], skin.layers.size(), skin.sweep, skin.step);
}

}  // namespace

int main() {
    namespace faceplate = tallowin::faceplate;
    const auto bindings = tallowin::panel_bindings();
    std::string out =
        "{\n  \"panel\": " + numbers({faceplate::LAYOUT.size.w, faceplate::LAYOUT.size.h}) + ",\n  \"controls\": [";
    const char* comma = "";
    for (const skeinframe::Control& c : faceplate::CONTROLS) {
        out += std::string(comma) + "\n    {\"key\": " + json_string(c.key) +
               ", \"rect\": " + numbers({c.rect.x, c.rect.y, c.rect.w, c.rect.h}) +
               ", \"skin\": " + (c.skin ? json_string(c.skin->name) : "null");
        const auto params = bindings[skeinframe::control_number(c.id)]->params();
        if (!params.empty()) {
            const skeinframe::ParamSpec& spec = tallowin::PARAMS[skeinframe::index_of(params[0])];
            out += ", \"name\": " + json_string(spec.name);
            std::vector<std::string> words;
            if (spec.kind.is_discrete()) {
                for (std::string_view label : spec.value_labels()) words.emplace_back(label);
                out += ", \"labels\": " + texts(words);
            } else {
                words = {shortest(shown(spec, spec.min)), shortest(shown(spec, spec.max))};
                out += ", \"ends\": " + texts(words);
            }
        }
        out += "}";
        comma = ",";
    }
    const qtz_free_ui::crush_view::Rgb screen = qtz_free_ui::crush_view::CrushView(tallowin::SCREEN_PARAMS).screen;
    out += "\n  ],\n  \"screen_rgb\": " + numbers({float(screen.r), float(screen.g), float(screen.b)}) +
           ",\n  \"pictures\": [\n    " + picture("faceplate", faceplate::FACEPLATE, 1, 0, 0);
    for (const skeinframe::Skin* skin :
         {&faceplate::KNOB, &faceplate::BUTTON, &faceplate::TOGGLE2, &faceplate::TOGGLE3})
        out += ",\n    " + picture(*skin);
    out += "\n  ]\n}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}
