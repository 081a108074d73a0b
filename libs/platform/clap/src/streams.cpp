#include "platform_clap/streams.hpp"

#include <array>

namespace skeinframe::clap {

std::optional<std::vector<std::uint8_t>> InStream::read_all(std::size_t limit) const {
    if (!stream_ || !stream_->read) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
        const std::int64_t n = stream_->read(stream_, chunk.data(), chunk.size());
        if (n == 0) return bytes;
        if (n < 0 || static_cast<std::uint64_t>(n) > chunk.size()) return std::nullopt;
        if (static_cast<std::size_t>(n) > limit - bytes.size()) return std::nullopt;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
}

bool OutStream::write_all(std::span<const std::uint8_t> bytes) const noexcept {
    if (!stream_ || !stream_->write) return false;
    while (!bytes.empty()) {
        const std::int64_t n = stream_->write(stream_, bytes.data(), bytes.size());
        if (n <= 0 || static_cast<std::uint64_t>(n) > bytes.size()) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace skeinframe::clap
