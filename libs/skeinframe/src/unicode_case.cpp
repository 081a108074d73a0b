/*
 * Lower-cases UTF-8 text with an ICU case map that is opened once for the process and shared.
 * Failing to open it is fatal. Text too long for int32 lengths, or a conversion error other than
 * overflow, returns the input unchanged.
 */
#include "skeinframe/unicode_case.hpp"

#include <unicode/ucasemap.h>
#include <unicode/utypes.h>

#include <climits>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe {

namespace {

const UCaseMap* root_case_map() {
    static const UCaseMap* const map = [] {
        UErrorCode err = U_ZERO_ERROR;
        UCaseMap* m = ucasemap_open("", U_FOLD_CASE_DEFAULT, &err);
        if (U_FAILURE(err) || !m) fatal("ICU case mapping is unavailable");
        return m;
    }();
    return map;
}

}  // namespace

std::string unicode_lower(std::string_view text) {
    if (text.empty()) return {};
    // The INT_MAX/4 cap keeps the length, and any grown buffer size, within int32_t.
    if (text.size() > static_cast<std::size_t>(INT_MAX / 4)) return std::string(text);
    const auto len = static_cast<int32_t>(text.size());
    // A few spare bytes, since lower-casing can lengthen UTF-8. If that is still short, ICU
    // reports the needed length n, and the loop retries with n + 1 bytes.
    std::string out(text.size() + 8, '\0');
    for (;;) {
        UErrorCode err = U_ZERO_ERROR;
        const int32_t n =
            ucasemap_utf8ToLower(root_case_map(), out.data(), static_cast<int32_t>(out.size()), text.data(), len, &err);
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<std::size_t>(n) + 1, '\0');
            continue;
        }
        if (U_FAILURE(err)) return std::string(text);
        // Trim to the bytes ICU wrote.
        out.resize(static_cast<std::size_t>(n));
        return out;
    }
}

}  // namespace skeinframe
