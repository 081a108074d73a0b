#pragma once
// A program-stop message built on the stack, for checks on paths that may run on the audio
// thread (which allocates nothing, not even on its way out).

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "skeinframe_base/fatal.hpp"

namespace qtz_free_dsp::detail {

class StopText {
public:
    StopText& operator<<(std::string_view s) noexcept {
        const std::size_t n = s.size() < room() ? s.size() : room();
        std::memcpy(end_, s.data(), n);
        end_ += n;
        return *this;
    }
    StopText& operator<<(unsigned long long v) noexcept {
        end_ = std::to_chars(end_, buf_ + sizeof buf_, v).ptr;
        return *this;
    }
    [[noreturn]] void stop() const noexcept {
        skeinframe::fatal(std::string_view(buf_, static_cast<std::size_t>(end_ - buf_)));
    }

private:
    std::size_t room() const noexcept { return static_cast<std::size_t>(buf_ + sizeof buf_ - end_); }

    char buf_[256];
    char* end_ = buf_;
};

}  // namespace qtz_free_dsp::detail
