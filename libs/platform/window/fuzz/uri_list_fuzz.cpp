// Dropped text/uri-lists come from any client of the display.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../src/uri_list.hpp"

// Feeds arbitrary bytes to local_files and traps if any returned path is empty, not absolute, or
// contains a NUL byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& path : skeinframe::window::local_files(text, "studio")) {
        if (path.empty() || path.native().front() != '/') __builtin_trap();
        if (path.native().find('\0') != std::string::npos) __builtin_trap();
    }
    return 0;
}
