// Reads any bytes as a plug-in state: the reader never crashes, never reads past the input,
// and whatever it accepts writes back to a blob that reads back the same.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "skeinframe_clap/param_ids.hpp"
#include "skeinframe_clap/state.hpp"

namespace {

constexpr std::string_view LABELS[3] = {"A", "B", "C"};
const skeinframe::ParamSpec TABLE[4] = {
    skeinframe::ParamSpec::toggle("One").with_id(1),
    skeinframe::ParamSpec::stepped("Two", LABELS, 0).with_id(7),
    skeinframe::ParamSpec::toggle("Three").with_id(3),
    skeinframe::ParamSpec::toggle("Four").with_id(0xFFFFFFFEu),
};

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const skeinframe::ParamIds ids = *skeinframe::ParamIds::make(TABLE);
    const auto decoded = skeinframe::state::decode(std::span(data, size), ids);
    if (!decoded) return 0;

    // Every value lands on its position; write them back in table order with the decoded zoom.
    float values[4] = {0, 0, 0, 0};
    for (const auto& [index, value] : decoded->values) {
        if (skeinframe::index_of(index) >= 4) std::abort();
        values[skeinframe::index_of(index)] = value;
    }
    const float zoom = decoded->zoom.value_or(1.0f);
    const auto blob = skeinframe::state::encode(TABLE, values, zoom, decoded->ui);
    // Repaired texts grow (one byte to three); echoing every pair can pass the load limit, which
    // the editor state, keeping a few pairs of cut texts, never does.
    if (blob.size() > skeinframe::state::MAX_BLOB) return 0;
    const auto again = skeinframe::state::decode(blob, ids);
    if (!again || again->values.size() != 4 || again->ui.size() != decoded->ui.size() || again->zoom != zoom)
        std::abort();
    // Repaired texts may grow past what a blob keeps; those come back cut, the rest the same.
    const auto kept = [](const std::string& back, const std::string& text) {
        return text.size() <= skeinframe::state::MAX_TEXT ? back == text : text.compare(0, back.size(), back) == 0;
    };
    for (std::size_t i = 0; i < decoded->ui.size(); ++i)
        if (!kept(again->ui[i].first, decoded->ui[i].first) || !kept(again->ui[i].second, decoded->ui[i].second))
            std::abort();
    for (std::size_t i = 0; i < 4; ++i)
        if (again->values[i].first != skeinframe::param_index(i) || !same_bits(again->values[i].second, values[i]))
            std::abort();
    return 0;
}
