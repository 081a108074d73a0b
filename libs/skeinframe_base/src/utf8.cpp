/*
 * Validates and repairs UTF-8 by walking the bytes with utf8::decode_at in EachByte mode and
 * stepping by each returned length. is_utf8 stops at the first malformed unit. utf8_lossy copies
 * well-formed units and writes the same fixed three-byte sequence for each malformed one.
 */
#include "skeinframe_base/utf8.hpp"

namespace skeinframe {

bool is_utf8(std::string_view bytes) noexcept {
    for (std::size_t i = 0; i < bytes.size();) {
        const utf8::Scalar c = utf8::decode_at(bytes, i, utf8::Broken::EachByte);
        if (!c.well_formed) return false;
        i += c.length;
    }
    return true;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const utf8::Scalar c = utf8::decode_at(bytes, i, utf8::Broken::EachByte);
        if (c.well_formed) {
            out.append(bytes.substr(i, c.length));
        } else {
            out += "\xEF\xBF\xBD";
        }
        i += c.length;
    }
    return out;
}

}  // namespace skeinframe
