/*
 * Checks that scale_from_resources reads the Xft.dpi entry from X resource text and answers dpi /
 * 96. For example, 144 gives 1.5 and 120.0 gives 1.25; text with no usable entry gives no value.
 */
#include "../src/x_resources.hpp"

#include <gtest/gtest.h>

namespace skeinframe::window {
namespace {

TEST(XResources, DisplayScaleIsXftDpiOver96) {
    struct Case {
        const char* name;
        const char* resources;
        std::optional<double> scale;
    };
    const Case cases[] = {
        {"none", "", std::nullopt},
        {"other resources only", "Xcursor.size:\t24\nXft.antialias:\t1\n", std::nullopt},
        {"96 dpi", "Xft.dpi:\t96\n", 1.0},
        {"144 dpi among others", "Xcursor.theme:\tAdwaita\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5},
        {"fractional dpi, spaces", "  Xft.dpi :  120.0  \r\n", 1.25},
        {"last entry wins", "Xft.dpi: 96\nXft.dpi: 192\n", 2.0},
        {"a later bad entry unsets", "Xft.dpi: 192\nXft.dpi: lots\n", std::nullopt},
        {"zero", "Xft.dpi: 0\n", std::nullopt},
        {"negative", "Xft.dpi: -96\n", std::nullopt},
        {"infinite", "Xft.dpi: inf\n", std::nullopt},
        {"trailing text", "Xft.dpi: 96dpi\n", std::nullopt},
        {"another name with the same end", "*Xft.dpi: 144\nmyXft.dpi: 144\n", std::nullopt},
        {"no line end", "Xft.dpi: 192", 2.0},
    };
    // A row expecting std::nullopt fails if any scale comes back, which covers zero, negative,
    // infinite, trailing text, prefixed names and a later bad entry.
    for (const Case& c : cases) EXPECT_EQ(scale_from_resources(c.resources), c.scale) << c.name;
}

}  // namespace
}  // namespace skeinframe::window
