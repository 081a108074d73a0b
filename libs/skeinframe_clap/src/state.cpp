/*
 * Reads and writes the plug-in state as little-endian bytes. The layout is MAGIC, a u32 version
 * and a u32 record count, then one (u32 id, f32 value) record per parameter. Version 2 adds an f32
 * zoom. Version 3 adds a u32 count of UI pairs, each pair being two texts with a u16 length
 * prefix. encode always writes VERSION. decode accepts versions 1 up to VERSION, maps the ids
 * through ParamIds, snaps the zoom to a step and hands any remaining bytes to decode_ui. Reader
 * bounds-checks every field it reads.
 */
#include "skeinframe_clap/state.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "skeinframe_base/utf8.hpp"
#include "skeinframe_host_native/zoom.hpp"

namespace skeinframe::state {

namespace {

// Low byte first.
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Little-endian: 0x01020304 is written as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The raw bit pattern is stored, so NaN and −0 round-trip unchanged.
void put_f32(std::vector<std::uint8_t>& out, float v) { put_u32(out, std::bit_cast<std::uint32_t>(v)); }

// The text cut to MAX_TEXT bytes without splitting a UTF-8 sequence.
std::string_view cut(std::string_view text) {
    if (text.size() <= MAX_TEXT) return text;
    std::size_t n = MAX_TEXT;
    // Back up over continuation bytes to the start of the character the cut would split.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

void put_text(std::vector<std::uint8_t>& out, std::string_view text) {
    const std::string_view t = cut(text);
    // The prefix is the cut length, so the reader takes exactly the bytes written after it.
    put_u16(out, static_cast<std::uint16_t>(t.size()));
    out.insert(out.end(), t.begin(), t.end());
}

// Reads little-endian fields; every read checks the bytes that remain first.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool u16(std::uint16_t& v) {
        if (remaining() < 2) return false;
        // The first byte is the low byte, matching put_u16.
        v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool u32(std::uint32_t& v) {
        if (remaining() < 4) return false;
        v = 0;
        // Builds the value from the highest byte, i = 3, down to the lowest, the reverse of
        // put_u32.
        for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
        pos_ += 4;
        return true;
    }
    bool f32(float& v) {
        std::uint32_t bits = 0;
        if (!u32(bits)) return false;
        v = std::bit_cast<float>(bits);
        return true;
    }
    bool text(std::string& out) {
        std::uint16_t n = 0;
        // The length prefix is checked against the bytes left before any text byte is viewed.
        if (!u16(n) || remaining() < n) return false;
        // Invalid UTF-8 is repaired lossily here rather than failing the decode.
        out = utf8_lossy(std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), n));
        pos_ += n;
        return true;
    }
    std::span<const std::uint8_t> rest() const { return bytes_.subspan(pos_); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// found defaults to 0 for kinds whose message does not print it.
Failure failure(DecodeError::Kind kind, std::uint32_t found = 0) { return fail(DecodeError{kind, found}.text()); }

}  // namespace

std::string DecodeError::text() const {
    switch (kind) {
        case Kind::BadMagic: return "not skeinframe state (bad magic)";
        case Kind::UnsupportedVersion:
            return "state version " + std::to_string(found) + " is newer than this build supports (" +
                   std::to_string(VERSION) + ")";
        case Kind::TooLarge: return "state is larger than " + std::to_string(MAX_BLOB) + " bytes";
        case Kind::TooManyPairs:
            return "state has " + std::to_string(found) + " UI-state pairs, more than " + std::to_string(MAX_UI_PAIRS);
        // Truncated breaks out of the switch and takes the shared message below.
        case Kind::Truncated: break;
    }
    return "state is truncated";
}

std::vector<std::uint8_t> encode(std::span<const ParamSpec> params, std::span<const float> values, float zoom,
                                 std::span<const UiPair> ui) {
    std::vector<std::uint8_t> out;
    // 20 bytes cover the magic, version, count, zoom and UI count fields, and each parameter
    // record takes 8.
    out.reserve(20 + 8 * params.size());
    for (const char c : MAGIC) out.push_back(static_cast<std::uint8_t>(c));
    put_u32(out, VERSION);
    put_u32(out, static_cast<std::uint32_t>(params.size()));
    for (std::size_t i = 0; i < params.size(); ++i) {
        put_u32(out, id_value(params[i].id));
        // A parameter without a value in the span is saved at its spec default.
        put_f32(out, i < values.size() ? values[i] : params[i].default_value);
    }
    put_f32(out, zoom);
    // The count is capped so it fits its u32 field; pairs beyond the cap are not written.
    const std::size_t count = std::min<std::size_t>(ui.size(), UINT32_MAX);
    put_u32(out, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        put_text(out, ui[i].first);
        put_text(out, ui[i].second);
    }
    return out;
}

Result<DecodedState> decode(std::span<const std::uint8_t> bytes, const ParamIds& ids) {
    // The size cap is checked before the magic, so an oversized blob reports TooLarge even if it
    // is not state at all.
    if (bytes.size() > MAX_BLOB) return failure(DecodeError::Kind::TooLarge);
    if (bytes.size() < 4 || std::memcmp(bytes.data(), MAGIC, 4) != 0) return failure(DecodeError::Kind::BadMagic);
    // 12 bytes are the magic, version and count, so the two reads that follow cannot fail.
    if (bytes.size() < 12) return failure(DecodeError::Kind::Truncated);
    Reader r(bytes.subspan(4));
    std::uint32_t version = 0, count = 0;
    r.u32(version);
    r.u32(count);
    // Version 0 and versions newer than VERSION are refused, and the version found goes into the
    // message.
    if (version < 1 || version > VERSION) return failure(DecodeError::Kind::UnsupportedVersion, version);
    // The records (and the zoom from version 2 on) must all be there before any is read.
    const std::size_t zoom_bytes = version >= 2 ? 4 : 0;
    // Dividing instead of multiplying count by 8 avoids overflow. For example, version 2 with 3
    // records needs 4 + 24 = 28 bytes after the header.
    if (r.remaining() < zoom_bytes || (r.remaining() - zoom_bytes) / 8 < count)
        return failure(DecodeError::Kind::Truncated);

    DecodedState state;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t id = 0;
        float value = 0.0f;
        r.u32(id);
        r.f32(value);
        // Records with ids this build does not know are skipped, and the others keep their saved
        // values; they are not clamped here.
        if (const auto index = ids.index(ParamId{id})) state.values.emplace_back(*index, value);
    }
    if (version >= 2) {
        float zoom = 0.0f;
        r.f32(zoom);
        // A non-finite zoom leaves state.zoom as it was; a finite one is replaced by the nearest
        // zoom step.
        if (std::isfinite(zoom)) state.zoom = zoom::nearest_zoom(zoom);
    }
    if (version >= 3) {
        // Only version 3 and later read UI pairs; for older versions any trailing bytes are
        // ignored.
        auto ui = decode_ui(r.rest());
        if (!ui) return fail(std::move(ui).error());
        state.ui = std::move(*ui);
    }
    return state;
}

Result<std::vector<UiPair>> decode_ui(std::span<const std::uint8_t> rest) {
    Reader r(rest);
    std::uint32_t count = 0;
    if (!r.u32(count)) return failure(DecodeError::Kind::Truncated);
    // The count is checked against the limit before anything is allocated.
    if (count > MAX_UI_PAIRS) return failure(DecodeError::Kind::TooManyPairs, count);
    std::vector<UiPair> pairs;
    // Each pair takes at least four bytes: reserve no more than the bytes can hold.
    pairs.reserve(std::min<std::size_t>(count, r.remaining() / 4));
    for (std::uint32_t i = 0; i < count; ++i) {
        UiPair pair;
        // A short text in either half of any pair fails the whole decode; pairs already read are
        // discarded.
        if (!r.text(pair.first) || !r.text(pair.second)) return failure(DecodeError::Kind::Truncated);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

}  // namespace skeinframe::state
