/*
 * Checks version parsing and the preset check. major_minor must read the first two numbers of a
 * three-part version. AppVersion::accepts must take a preset whose product matches the app's name,
 * ignoring ASCII case and outer spaces, and whose major and minor parts equal the app's. Otherwise
 * it returns an error whose message names the cause.
 */
#include "skeinframe_model/app_version.hpp"

#include <gtest/gtest.h>

namespace {

using skeinframe::AppVersion;

// The app whose checks these tests run: product Tallowin, version 0.3.1, so presets of 0.3.x are
// expected to pass.
constexpr AppVersion TALLOWIN{"Tallowin", "0.3.1"};

// The table expects '.', '-' or '+' between pieces and trims outer whitespace. The largest 64-bit
// value must still parse, while one more than it, a missing third piece, an empty piece, a sign or
// a leading letter must all yield nothing.
TEST(MajorMinor, ReadsTheFirstThreePieces) {
    using MM = std::optional<std::pair<std::uint64_t, std::uint64_t>>;
    struct Case {
        std::string_view text;
        MM want;
    };
    // clang-format off
    const Case cases[] = {
        {"0.3.1", MM{{0, 3}}}, {"1.2.3-beta.4", MM{{1, 2}}}, {"1-2-3", MM{{1, 2}}}, {"1+2+3", MM{{1, 2}}},
        {"  4.5.6 \n", MM{{4, 5}}}, {"18446744073709551615.0.0", MM{{18446744073709551615u, 0}}},
        {"1.2", std::nullopt}, {"1.2.x", std::nullopt}, {"", std::nullopt}, {"1..3", std::nullopt},
        {"1.2.", std::nullopt}, {"v1.2.3", std::nullopt}, {"18446744073709551616.0.0", std::nullopt},
        {"1.-2.3", std::nullopt}, {"\xd9\xa1.2.3", std::nullopt},  // only ASCII digits count
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(skeinframe::major_minor(c.text), c.want) << c.text;
}

TEST(AppVersion, AcceptsTheSameProductAndMinorOnly) {
    using O = std::optional<std::string_view>;
    struct Case {
        O product, version;
        std::string_view message;
    };  // empty message: accepted
    // A missing product is taken as the app's own, but a missing version shows in the message as
    // 0.1.0. A blank version is reported as empty, so the text is trimmed before it is checked.
    const Case cases[] = {
        {"Tallowin", "0.3.1", ""},
        {" TALLOWIN ", "0.3.9", ""},
        {std::nullopt, "0.3.0-rc1", ""},
        {"tallowin", " 0.3.1 ", ""},
        {"Other", "0.3.1", "it is a Other preset, not Tallowin"},
        {"  Other  ", std::nullopt, "it is a Other preset, not Tallowin"},
        {"Tallowín", "0.3.1", "it is a Tallowín preset, not Tallowin"},  // ASCII case only
        {"Tallowin", std::nullopt, "it was made by Tallowin 0.1.0; this is 0.3.1, which reads 0.3.x"},
        {std::nullopt, std::nullopt, "it was made by Tallowin 0.1.0; this is 0.3.1, which reads 0.3.x"},
        {"Tallowin", "0.2.9", "it was made by Tallowin 0.2.9; this is 0.3.1, which reads 0.3.x"},
        {"Tallowin", "0.4.0", "it was made by Tallowin 0.4.0; this is 0.3.1, which reads 0.3.x"},
        {"Tallowin", "1.3.1", "it was made by Tallowin 1.3.1; this is 0.3.1, which reads 0.3.x"},
        {"Tallowin", "0.3", "its version \u201C0.3\u201D isn't major.minor.patch"},
        {"Tallowin", "  ", "its version \u201C\u201D isn't major.minor.patch"},
    };
    for (const auto& c : cases) {
        const auto r = TALLOWIN.accepts(c.product, c.version);
        // An accepted result maps to the empty string, so one column holds both the pass and the
        // expected message.
        EXPECT_EQ(r ? std::string() : r.error().message, c.message)
            << c.product.value_or("<none>") << " " << c.version.value_or("<none>");
    }
}

// An app version that has no major.minor.patch form is compared as 0.0. The refusal message still
// shows the raw text "dev" next to the range 0.0.x.
TEST(AppVersion, AnAppWithoutMajorMinorReadsAsZeroZero) {
    const AppVersion odd{"Tallowin", "dev"};
    const auto r = odd.accepts("Tallowin", "0.0.1");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "it was made by Tallowin 0.0.1; this is dev, which reads 0.0.x");
}

}  // namespace
