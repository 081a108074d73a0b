#include "skeinframe/preset_io.hpp"

#include <gtest/gtest.h>

namespace {

using skeinframe::IoEvent;

// A service that gives only what it must: export, import and its outcomes.
class MinimalIo final : public skeinframe::PresetIo {
public:
    void export_text(std::string_view, std::string_view, std::size_t) override {}
    void import_file() override {}
    std::optional<IoEvent> take_event() override { return std::nullopt; }
};

TEST(PresetIo, DefaultsDeclineDropsAndSharing) {
    MinimalIo io;
    EXPECT_FALSE(io.import_dropped(skeinframe::DropPayload::values({1, 2})));
    EXPECT_FALSE(io.can_share());
    const auto shared = io.share("name = x\n");
    ASSERT_FALSE(shared);
    EXPECT_EQ(shared.error().message, "sharing isn't available here");
}

}  // namespace
