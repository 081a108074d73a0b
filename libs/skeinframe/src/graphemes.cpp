#include "skeinframe/graphemes.hpp"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <climits>
#include <memory>

#include "skeinframe_base/fatal.hpp"

namespace skeinframe::graphemes {

namespace {

struct CloseBreak {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};
struct CloseText {
    void operator()(UText* t) const { utext_close(t); }
};

}  // namespace

std::vector<std::size_t> boundaries(std::string_view text) {
    std::vector<std::size_t> out{0};
    if (text.empty()) return out;
    // Editor texts are short names; a text past ICU's index range is a program fault.
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) fatal("text too long to split into characters");

    UErrorCode err = U_ZERO_ERROR;
    const std::unique_ptr<UText, CloseText> ut(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &err));
    const std::unique_ptr<UBreakIterator, CloseBreak> it(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &err));
    if (U_SUCCESS(err)) ubrk_setUText(it.get(), ut.get(), &err);
    if (U_FAILURE(err)) fatal("ICU character breaking is unavailable");

    // The iterator reports native indices, which for UTF-8 text are byte offsets.
    for (int32_t b = ubrk_next(it.get()); b != UBRK_DONE; b = ubrk_next(it.get())) {
        out.push_back(static_cast<std::size_t>(b));
    }
    if (out.back() != text.size()) out.push_back(text.size());
    return out;
}

std::size_t count(std::string_view text) { return boundaries(text).size() - 1; }

}  // namespace skeinframe::graphemes
