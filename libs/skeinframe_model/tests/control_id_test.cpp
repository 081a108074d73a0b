#include "skeinframe_model/control_id.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <type_traits>

#include "skeinframe_model/param_index.hpp"

namespace {

using skeinframe::ControlId;
using skeinframe::ParamIndex;

// Control numbers and parameter positions count in different orders: neither may stand for the
// other, nor come from a bare number without saying so.
static_assert(!std::is_convertible_v<ControlId, ParamIndex> && !std::is_convertible_v<ParamIndex, ControlId>);
static_assert(!std::is_constructible_v<ParamIndex, ControlId> && !std::is_constructible_v<ControlId, ParamIndex>);
static_assert(!std::is_convertible_v<int, ControlId> && !std::is_convertible_v<std::size_t, ControlId>);
static_assert(!std::is_convertible_v<ControlId, std::size_t> && !std::is_convertible_v<ControlId, std::uint16_t>);
static_assert(skeinframe::control_number(skeinframe::control_id(65535)) == 65535);

TEST(ControlId, PrintsItsNumber) {
    std::ostringstream os;
    os << ControlId{1} << " " << skeinframe::control_id(65535);
    EXPECT_EQ(os.str(), "ControlId(1) ControlId(65535)");
}

}  // namespace
