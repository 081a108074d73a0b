// Outside bytes through the readers of a shared-buffer host target: an engine event record
// decodes only when well formed and then re-encodes to a record that decodes to the same event;
// a buffer of any length and contents is either refused or read as a layout that fits it.
// Inputs are copied into buffers of exactly their length, so a read past the end is caught.

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <variant>
#include <vector>

#include "skeinframe_bridge/codec.hpp"
#include "skeinframe_bridge/sab.hpp"

namespace {

using namespace skeinframe;

void check(bool holds) {
    if (!holds) std::abort();
}

void fuzz_record(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const Result<EngineEvent> event = codec::decode(bytes);
    if (!event) {
        check(!event.error().message.empty());
        return;
    }
    check(size == codec::RECORD_SIZE);
    const codec::Record record = codec::encode(*event);
    const Result<EngineEvent> again = codec::decode(record);
    check(again.has_value());
    check(again->tag == event->tag && again->group == event->group && again->param == event->param &&
          std::bit_cast<std::uint32_t>(again->value) == std::bit_cast<std::uint32_t>(event->value));
    check(codec::encode(*again) == record);
}

// The first word picks the buffer's length (up to 2^14 words: room for a small bridge, and
// quick enough to try thousands a second); the rest of the input fills it from word 0, zeros after.
void fuzz_buffer(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return;
    std::uint32_t len = 0;
    std::memcpy(&len, data, 4);
    len %= 1u << 14;
    AtomicWords buffer(len);
    for (std::size_t i = 0; i < len && 4 + 4 * i + 4 <= size; ++i) {
        std::uint32_t word = 0;
        std::memcpy(&word, data + 4 + 4 * i, 4);
        buffer.store(i, word);
    }
    const sab::Checked read = sab::read(buffer);
    if (const auto* error = std::get_if<sab::LayoutError>(&read)) {
        check(!error->text().empty());
        return;
    }
    const sab::Layout& layout = std::get<sab::Layout>(read);
    check(layout.words() <= buffer.len());
    check(std::holds_alternative<sab::Layout>(sab::Layout::plan(layout.params(), layout.capacity(), layout.frame())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_record(data, size);
    fuzz_buffer(data, size);
    return 0;
}
