/*
 * Writes the message and a newline to stderr, flushes it, then aborts the process.
 */
#include "skeinframe_base/fatal.hpp"

#include <cstdio>
#include <cstdlib>

namespace skeinframe {

void fatal(std::string_view message) noexcept {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

}  // namespace skeinframe
