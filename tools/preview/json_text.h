// JSON's texts for the tables and results the tools write: a string in double quotes and the
// shortest number that reads back as the same value.
#pragma once

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace preview {

// In double quotes, with " and \ after a backslash and every byte below 0x20 as \u00XX; the other
// bytes as they are.
inline std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The shortest text that reads back as the same value, as the preview's flags take it.
template <typename Number>
std::string jsonNumber(Number value) {
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

}  // namespace preview
