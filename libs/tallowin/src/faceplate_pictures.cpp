/*
 * Assembles the faceplate and the four control skins from embedded PNG data. Each layer's pictures
 * are grouped by display scale. layers turns a skin's groups into raster specs that share one
 * logical size, and the exported objects wrap those arrays. All of it is constant-initialised, so
 * the exported objects are ready before any start-up code elsewhere reads them.
 */
#include "tallowin/faceplate_pictures.hpp"

#include <array>

#include "tallowin/faceplate_pngs.hpp"

namespace tallowin::faceplate {

namespace {

using skeinframe::BuiltInPng;
using skeinframe::EmbeddedPngs;
using skeinframe::RasterSpec;
using skeinframe::Size;

// The three pictures of one layer, for display scales 1, 1.5 and 2.
using Scales = std::array<BuiltInPng, 3>;
constexpr Scales scales(std::span<const std::uint8_t> at1, std::span<const std::uint8_t> at15,
                        std::span<const std::uint8_t> at2) {
    // Each entry pairs a scale with its picture bytes, in the order 1, 1.5, 2.
    return {{{1.0f, at1}, {1.5f, at15}, {2.0f, at2}}};
}

constexpr Scales FACEPLATE_PNGS = scales(png::FACEPLATE_100, png::FACEPLATE_150, png::FACEPLATE_200);

// An entry's array position is its layer number, so the order of these rows is the order of the
// skin's layers.
constexpr std::array<Scales, 7> KNOB_PNGS{{
    scales(png::KNOB_0_100, png::KNOB_0_150, png::KNOB_0_200),
    scales(png::KNOB_1_100, png::KNOB_1_150, png::KNOB_1_200),
    scales(png::KNOB_2_100, png::KNOB_2_150, png::KNOB_2_200),
    scales(png::KNOB_3_100, png::KNOB_3_150, png::KNOB_3_200),
    scales(png::KNOB_4_100, png::KNOB_4_150, png::KNOB_4_200),
    scales(png::KNOB_5_100, png::KNOB_5_150, png::KNOB_5_200),
    scales(png::KNOB_6_100, png::KNOB_6_150, png::KNOB_6_200),
}};
constexpr std::array<Scales, 2> BUTTON_PNGS{{
    scales(png::BUTTON_0_100, png::BUTTON_0_150, png::BUTTON_0_200),
    scales(png::BUTTON_1_100, png::BUTTON_1_150, png::BUTTON_1_200),
}};
constexpr std::array<Scales, 2> TOGGLE2_PNGS{{
    scales(png::TOGGLE2_0_100, png::TOGGLE2_0_150, png::TOGGLE2_0_200),
    scales(png::TOGGLE2_1_100, png::TOGGLE2_1_150, png::TOGGLE2_1_200),
}};
constexpr std::array<Scales, 3> TOGGLE3_PNGS{{
    scales(png::TOGGLE3_0_100, png::TOGGLE3_0_150, png::TOGGLE3_0_200),
    scales(png::TOGGLE3_1_100, png::TOGGLE3_1_150, png::TOGGLE3_1_200),
    scales(png::TOGGLE3_2_100, png::TOGGLE3_2_150, png::TOGGLE3_2_200),
}};

// Every layer of one skin: the same logical size over its own three pictures.
template <std::size_t N>
constexpr std::array<RasterSpec, N> layers(const std::array<Scales, N>& pngs, Size size) {
    // The value-initialised array lets the loop assign each entry inside a constant expression.
    std::array<RasterSpec, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = {EmbeddedPngs::built_in(pngs[i]), size};
    return out;
}

// Each size matches the rectangles in faceplate.hpp of the controls drawn with that skin, and each
// layer count follows from its PNG array.
constexpr auto KNOB_LAYERS = layers(KNOB_PNGS, {64, 64});
constexpr auto BUTTON_LAYERS = layers(BUTTON_PNGS, {30, 30});
constexpr auto TOGGLE2_LAYERS = layers(TOGGLE2_PNGS, {46, 46});
constexpr auto TOGGLE3_LAYERS = layers(TOGGLE3_PNGS, {46, 46});

}  // namespace

// Its logical size matches the 1290 × 150 of the panel layout.
constinit const RasterSpec FACEPLATE{EmbeddedPngs::built_in(FACEPLATE_PNGS), {1290, 150}};
constinit const skeinframe::Skin KNOB{"knob", KNOB_LAYERS, 270, 15};
constinit const skeinframe::Skin BUTTON{"button", BUTTON_LAYERS, 270, 0};
constinit const skeinframe::Skin TOGGLE2{"toggle2", TOGGLE2_LAYERS, 270, 0};
constinit const skeinframe::Skin TOGGLE3{"toggle3", TOGGLE3_LAYERS, 270, 0};

}  // namespace tallowin::faceplate
