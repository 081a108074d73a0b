/*
 * Makes outside texts fit to be a single file name by replacing characters, without dropping any.
 */
#include "platform_dialogs/file_name.hpp"

namespace skeinframe::dialogs {

std::string safe_file_name(std::string_view name) {
    std::string out(name);
    bool leading = true;
    for (char& c : out) {
        // Stays true only while every character so far is '.', so "..a.b" becomes "__a.b".
        leading = leading && c == '.';
        if (leading || c == '/' || c == '\0') c = '_';
    }
    return out;
}

}  // namespace skeinframe::dialogs
