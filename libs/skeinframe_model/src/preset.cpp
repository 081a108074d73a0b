/*
 * Reads and writes presets as UTF-8 text of `key = value` lines, maps their values onto a
 * parameter table, and checks the built-in factory presets. parse accepts a format line,
 * descriptive text fields, a required name and p<id> values in any order; to_text writes them back
 * with a header, adding each parameter's name as a trailing comment. values_for picks a value per
 * parameter, and check_factory runs every factory preset through parse, the parameter table and a
 * write-and-reread round trip.
 */
#include "skeinframe_model/preset.hpp"

#include <algorithm>
#include <cmath>

#include "skeinframe_base/number_text.hpp"
#include "skeinframe_base/utf8.hpp"
#include "skeinframe_model/text_lines.hpp"

namespace skeinframe {

namespace {

std::string quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.append(1, '"').append(s).append(1, '"');
    return out;
}

std::string line_prefix(std::size_t number) { return "line " + std::to_string(number) + ": "; }

// The descriptive text fields by key, in the order the writer puts them.
std::optional<std::string>* text_field(Preset& p, std::string_view key) {
    // Keys are matched exactly, so case differs from the product check: "Author" is an unknown
    // key.
    if (key == "product") return &p.product;
    if (key == "version") return &p.version;
    if (key == "category") return &p.category;
    if (key == "author") return &p.author;
    if (key == "comment") return &p.comment;
    return nullptr;
}

// The id of a "p<id>" key: an unsigned 32-bit decimal number, optionally after a "+".
std::optional<ParamId> param_key(std::string_view key) {
    if (key.empty() || key[0] != 'p') return std::nullopt;
    const std::optional<std::uint32_t> n = text::parse_u32(key.substr(1), true);
    if (!n) return std::nullopt;
    return ParamId{*n};
}

// Linear search for the first spec with this id; null when none has it.
const ParamSpec* spec_with_id(std::span<const ParamSpec> params, ParamId id) {
    for (const ParamSpec& s : params) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

void put_text_line(std::string& out, std::string_view key, const std::optional<std::string>& value) {
    // An absent field, or one that folds to empty text, writes no line at all.
    if (!value) return;
    const std::string folded = one_line(*value);
    if (folded.empty()) return;
    out.append(key).append(" = ").append(folded).append("\n");
}

}  // namespace

Result<Preset> Preset::parse(std::string_view text) {
    // Ill-formed UTF-8 rejects the whole text before any line is read.
    if (!is_utf8(text)) return fail("it isn't UTF-8 text");
    Preset preset;
    bool named = false;
    TextLines lines(text);
    while (const auto line = lines.next()) {
        const std::string_view whole = line->text;
        // For finding the key, '#' starts a comment anywhere on the line, and blank or
        // comment-only lines are skipped.
        const std::string_view content = text::trim_unicode(whole.substr(0, whole.find('#')));
        if (content.empty()) continue;
        const auto eq = content.find('=');
        if (eq == std::string_view::npos) {
            return fail(line_prefix(line->number) + "expected `key = value`, found " + quoted(content));
        }
        const std::string_view key = text::trim_unicode(content.substr(0, eq));
        const std::string_view value = text::trim_unicode(content.substr(eq + 1));
        if (key == "format") {
            // Only a format line that is present must match; a text without one is read as the
            // current format.
            if (text::parse_u32(value, true) != PRESET_FORMAT) {
                return fail(line_prefix(line->number) + "preset format " + quoted(value) +
                            " is not supported (this build reads format " + std::to_string(PRESET_FORMAT) + ")");
            }
            continue;
        }
        // Text lines take their value from the whole line, so "#" may appear in them.
        const std::string_view line_value = text::trim_unicode(whole.substr(whole.find('=') + 1));
        // Repeated name or text-field lines overwrite earlier ones, so the last wins.
        if (key == "name") {
            preset.name = std::string(line_value);
            named = true;
            continue;
        }
        if (auto* field = text_field(preset, key)) {
            *field = std::string(line_value);
            continue;
        }
        if (const auto id = param_key(key)) {
            // Value lines read only the text before '#'; a repeated p<id> is kept as another
            // entry, and values_for uses the first one that is not NaN.
            const auto v = text::parse_f32(value);
            if (!v) return fail(line_prefix(line->number) + quoted(value) + " is not a number");
            preset.values.push_back({*id, *v});
            continue;
        }
        return fail(line_prefix(line->number) + "unknown key " + quoted(key) +
                    " (expected `format`, `product`, `version`, `name`, `category`, `author`, `comment` or `p<id>`)");
    }
    // The name is the only line a preset must have; values may be missing entirely.
    if (!named) return fail("no `name = ...` line");
    return preset;
}

// Pairs specs and values by position, stopping at the shorter list; text fields stay empty.
Preset Preset::capture(std::string name, std::span<const ParamSpec> params, std::span<const float> values) {
    Preset p;
    p.name = std::move(name);
    const std::size_t n = std::min(params.size(), values.size());
    p.values.reserve(n);
    for (std::size_t i = 0; i < n; ++i) p.values.push_back({params[i].id, values[i]});
    return p;
}

std::string Preset::to_text(std::span<const ParamSpec> params) const {
    std::string out;
    out.append(PRESET_HEADER).append("\n");
    out.append("format = ").append(std::to_string(PRESET_FORMAT)).append("\n");
    put_text_line(out, "product", product);
    put_text_line(out, "version", version);
    // The name line is always written, even when the name is empty, because parse requires it.
    out.append("name = ").append(one_line(name)).append("\n");
    put_text_line(out, "category", category);
    put_text_line(out, "author", author);
    put_text_line(out, "comment", comment);
    for (const PresetValue& pv : values) {
        out.append("p").append(std::to_string(id_value(pv.id))).append(" = ").append(text::shortest(pv.value));
        // The trailing "# name" is read back as a comment, so it never changes the stored value;
        // discrete parameters also show their formatted label.
        if (const ParamSpec* spec = spec_with_id(params, pv.id)) {
            out.append("  # ").append(spec->name);
            if (spec->kind.is_discrete()) out.append(": ").append(spec->format(pv.value));
        }
        out.append("\n");
    }
    return out;
}

std::vector<float> Preset::values_for(std::span<const ParamSpec> params) const {
    std::vector<float> out;
    out.reserve(params.size());
    for (const ParamSpec& spec : params) {
        // Example: default 0.5, range 0 to 1, stored entries NaN then 2.0 for this id: the NaN is
        // skipped and 2.0 clamps to 1.0.
        float v = spec.default_value;
        for (const PresetValue& pv : values) {
            // Not-a-number says nothing about the parameter: treated as absent. The infinities
            // clamp to the ends of the range like any other value.
            if (pv.id == spec.id && !std::isnan(pv.value)) {
                v = spec.clamp(pv.value);
                break;
            }
        }
        out.push_back(v);
    }
    return out;
}

// Splits at each CR or LF, trims the pieces, drops empty ones and joins the rest with one space: "
// a \r\n b " becomes "a b".
std::string one_line(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    // The loop runs even on empty text and on a text ending in a line end; the last piece is then
    // empty and dropped.
    while (start <= text.size()) {
        const auto cut = text.find_first_of("\r\n", start);
        const std::size_t end = cut == std::string_view::npos ? text.size() : cut;
        const std::string_view piece = text::trim_unicode(text.substr(start, end - start));
        if (!piece.empty()) {
            if (!out.empty()) out += ' ';
            out.append(piece);
        }
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    return out;
}

// Answers one message per problem found; an empty list means every preset passed.
std::vector<std::string> check_factory(std::span<const FactoryPreset> presets, std::span<const ParamSpec> params) {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const FactoryPreset& fp = presets[i];
        const std::string label = "factory preset " + std::string(fp.folder) + "/" + std::string(fp.name);
        // Only earlier presets are compared, ASCII case-insensitively, so a clash is reported
        // once, on the later preset.
        for (std::size_t k = 0; k < i; ++k) {
            if (text::equal_ascii_nocase(presets[k].name, fp.name)) {
                problems.push_back(label + ": another preset has this name");
                break;
            }
        }
        auto parsed = Preset::parse(fp.text);
        if (!parsed) {
            problems.push_back(label + ": " + parsed.error().message);
            // A preset that does not parse gets no further checks.
            continue;
        }
        const Preset& p = *parsed;
        if (p.name != fp.name) {
            problems.push_back(label + ": its `name` is " + quoted(p.name) + "; make it the file's name");
        }
        if (p.category && *p.category != fp.folder) {
            problems.push_back(label + ": its `category` is " + quoted(*p.category) + " but it is in the " +
                               quoted(fp.folder) + " folder");
        }
        for (const PresetValue& pv : p.values) {
            const ParamSpec* spec = spec_with_id(params, pv.id);
            if (!spec) {
                problems.push_back(label + ": p" + std::to_string(id_value(pv.id)) + " is not a param id");
            } else if (!(spec->clamp(pv.value) == pv.value)) {
                problems.push_back(label + ": p" + std::to_string(id_value(pv.id)) + " (" + std::string(spec->name) +
                                   ") = " + text::shortest(pv.value) + " is outside " + text::shortest(spec->min) +
                                   "..=" + text::shortest(spec->max));
            }
        }
        // Writes the parsed preset back to text and parses that again; a result that is not equal
        // to the first parse, or a failure, is reported.
        const auto again = Preset::parse(p.to_text(params));
        if (!again || !(*again == p)) problems.push_back(label + ": does not survive a round trip through text");
    }
    return problems;
}

}  // namespace skeinframe
