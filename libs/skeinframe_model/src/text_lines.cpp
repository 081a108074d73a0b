/*
 * Splits a text buffer into lines numbered from 1 on each LF. It strips one trailing CR from each
 * LF-ended line, so CRLF and LF input give the same lines, and a last piece with no final LF is
 * still returned.
 */
#include "skeinframe_model/text_lines.hpp"

namespace skeinframe {

std::optional<TextLine> TextLines::next() noexcept {
    // Text ending in LF leaves rest_ empty after its last line, so no empty final line is
    // produced; done_ stays set once iteration ends.
    if (done_ || rest_.empty()) {
        done_ = true;
        return std::nullopt;
    }
    std::string_view line;
    const auto lf = rest_.find('\n');
    if (lf == std::string_view::npos) {
        line = rest_;
        rest_ = {};
        done_ = true;
    } else {
        line = rest_.substr(0, lf);
        rest_.remove_prefix(lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    return TextLine{++number_, line};
}

}  // namespace skeinframe
