#pragma once
// Test fonts made from a real one: tables of an sfnt file read, replaced or added, so tests
// can give a face a kerning table or take its line metrics away.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace skeinframe::sfnt_edit {

using Bytes = std::vector<std::uint8_t>;

inline std::uint32_t read_u32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}
inline std::uint16_t read_u16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t(b[at] << 8 | b[at + 1]);
}
inline void put_u16(Bytes& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}
inline void put_u32(Bytes& out, std::uint32_t v) {
    put_u16(out, v >> 16);
    put_u16(out, v & 0xFFFF);
}

/// The binary-search fields of a table of n entries of `unit` bytes: search range, entry
/// selector, range shift.
inline void put_search_fields(Bytes& out, std::uint16_t n, std::uint16_t unit) {
    std::uint16_t pow2 = 1, log2 = 0;
    while (pow2 * 2 <= n) pow2 *= 2, ++log2;
    put_u16(out, pow2 * unit);
    put_u16(out, log2);
    put_u16(out, n * unit - pow2 * unit);
}

/// The file's tables by tag.
inline std::map<std::string, Bytes> tables(std::span<const std::uint8_t> font) {
    std::map<std::string, Bytes> out;
    const std::uint16_t n = read_u16(font, 4);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t entry = 12 + 16 * i;
        const std::string tag(font.begin() + entry, font.begin() + entry + 4);
        const std::uint32_t offset = read_u32(font, entry + 8), length = read_u32(font, entry + 12);
        out[tag] = Bytes(font.begin() + offset, font.begin() + offset + length);
    }
    return out;
}

/// An sfnt file of TrueType outlines holding exactly these tables.
inline Bytes assemble(const std::map<std::string, Bytes>& tables) {
    const auto n = std::uint16_t(tables.size());
    Bytes out;
    put_u32(out, 0x00010000);
    put_u16(out, n);
    put_search_fields(out, n, 16);
    std::uint32_t offset = 12 + 16 * std::uint32_t(n);
    for (const auto& [tag, data] : tables) {
        std::uint32_t sum = 0;
        for (std::size_t k = 0; k < data.size(); k += 4) {
            std::array<std::uint8_t, 4> w{};
            std::copy_n(data.begin() + std::ptrdiff_t(k), std::min<std::size_t>(4, data.size() - k), w.begin());
            sum += read_u32(w, 0);
        }
        out.insert(out.end(), tag.begin(), tag.end());
        put_u32(out, sum);
        put_u32(out, offset);
        put_u32(out, std::uint32_t(data.size()));
        offset += (std::uint32_t(data.size()) + 3) & ~3u;
    }
    for (const auto& entry : tables) {
        const Bytes& data = entry.second;
        out.insert(out.end(), data.begin(), data.end());
        out.resize((out.size() + 3) & ~std::size_t(3));
    }
    return out;
}

struct KernPair {
    std::uint16_t left;
    std::uint16_t right;
    std::int16_t value;  // font units
};

/// A 'kern' table with one horizontal format-0 subtable of the pairs.
inline Bytes kern_table(std::vector<KernPair> pairs) {
    std::ranges::sort(pairs, [](const KernPair& a, const KernPair& b) {
        return (std::uint32_t(a.left) << 16 | a.right) < (std::uint32_t(b.left) << 16 | b.right);
    });
    const auto n = std::uint16_t(pairs.size());
    Bytes out;
    put_u16(out, 0);  // version
    put_u16(out, 1);  // subtables
    put_u16(out, 0);  // subtable version
    put_u16(out, 14 + 6 * n);
    put_u16(out, 0x0001);  // horizontal, format 0
    put_u16(out, n);
    put_search_fields(out, n, 6);
    for (const KernPair& p : pairs) {
        put_u16(out, p.left);
        put_u16(out, p.right);
        put_u16(out, std::uint16_t(p.value));
    }
    return out;
}

/// The font with a kerning table of the pairs added.
inline Bytes with_kerning(std::span<const std::uint8_t> font, std::vector<KernPair> pairs) {
    auto t = tables(font);
    t["kern"] = kern_table(std::move(pairs));
    return assemble(t);
}

/// The font with its horizontal header's ascender and descender set to 0.
inline Bytes without_line_metrics(std::span<const std::uint8_t> font) {
    auto t = tables(font);
    std::fill_n(t["hhea"].begin() + 4, 4, 0);
    return assemble(t);
}

/// The committed Jost Medium file (assets/fonts), read from the source tree; empty when it cannot
/// be read.
Bytes committed_jost();

}  // namespace skeinframe::sfnt_edit
