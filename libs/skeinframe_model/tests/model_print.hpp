/*
 * Gives gtest readable printers for LogEvent and UndoEntry. Declared in namespace skeinframe so
 * gtest finds PrintTo by argument-dependent lookup, failed comparisons show records such as
 * Changed(p0, 5, Ui) and {p0: 0 -> 5}.
 */
#pragma once
// Readable gtest output for the model's records.

#include <ostream>

#include "skeinframe_model/log_event.hpp"
#include "skeinframe_model/undo_entry.hpp"

namespace skeinframe {

inline const char* origin_name(Origin o) {
    switch (o) {
        case Origin::Ui: return "Ui";
        case Origin::Host: return "Host";
        case Origin::Undo: return "Undo";
    }
    // Reached only for a value outside the three named origins.
    return "?";
}

inline void PrintTo(const LogEvent& e, std::ostream* os) {
    // Indexed directly by e.tag, so the tag must be 0, 1 or 2.
    static const char* const TAGS[] = {"Changed", "Begin", "End"};
    *os << TAGS[e.tag] << "(p" << index_of(e.param);
    // Only change events carry a value worth printing; begin and end events omit it.
    if (e.tag == LogEvent::ParamChanged) *os << ", " << e.value;
    *os << ", " << origin_name(e.origin) << ")";
}

inline void PrintTo(const UndoEntry& e, std::ostream* os) {
    *os << "{p" << index_of(e.param) << ": " << e.before << " -> " << e.after << "}";
}

}  // namespace skeinframe
