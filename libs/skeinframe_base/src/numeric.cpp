#include "skeinframe_base/numeric.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe::num {

namespace {

// Writes a bound as the fault message shows it ("0", "-1.5", "NaN", "inf") at out.
template <std::floating_point F>
char* write_bound(char* out, char* end, F v) noexcept {
    const char* word = std::isnan(v) ? "NaN" : std::isinf(v) ? (v > 0 ? "inf" : "-inf") : nullptr;
    if (word) {
        const std::size_t n = std::strlen(word);
        std::memcpy(out, word, n);
        return out + n;
    }
    return std::to_chars(out, end, v, std::chars_format::fixed).ptr;
}

template <std::floating_point F>
[[noreturn]] void fault(F min, F max) noexcept {
    // A double in fixed notation takes at most 330 characters.
    char buf[800];
    char* const end = buf + sizeof buf;
    char* p = buf;
    const auto put = [&](std::string_view s) {
        std::memcpy(p, s.data(), s.size());
        p += s.size();
    };
    put("min > max, or either was NaN. min = ");
    p = write_bound(p, end, min);
    put(", max = ");
    p = write_bound(p, end, max);
    fatal(std::string_view(buf, static_cast<std::size_t>(p - buf)));
}

}  // namespace

void range_fault(float min, float max) noexcept { fault(min, max); }
void range_fault(double min, double max) noexcept { fault(min, max); }

}  // namespace skeinframe::num
