#include "platform_clap/streams.hpp"

#include <algorithm>

namespace skeinframe::clap {

StreamRead InStream::read_all(std::size_t limit) const {
    StreamRead got;
    if (!stream_ || !stream_->read) return got;
    std::size_t size = 0;  // bytes read; `got.bytes` may run ahead with room for the next read
    for (;;) {
        // The asks grow with what came so far, so a small state costs no large buffer; one
        // byte past the limit tells a stream that holds more from one that ends there.
        const std::size_t chunk = std::clamp(size, FIRST_READ, READ_CHUNK);
        const std::size_t room = limit - size;
        const std::size_t want = room >= chunk ? chunk : room + 1;
        if (got.bytes.size() < size + want) got.bytes.resize(size + want);
        const std::int64_t n = stream_->read(stream_, got.bytes.data() + size, want);
        if (n < 0 || static_cast<std::uint64_t>(n) > want) {
            got.bytes.clear();
            return got;
        }
        size += static_cast<std::size_t>(n);
        if (n == 0 || size > limit) {
            got.bytes.resize(size);
            got.outcome = n == 0 ? StreamRead::Outcome::Complete : StreamRead::Outcome::TooLong;
            return got;
        }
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

}  // namespace skeinframe::clap
