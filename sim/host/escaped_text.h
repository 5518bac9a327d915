// The trace's quoted strings, written here (appendQuoted) for the trace, the layout report and
// whatever else quotes a text as the trace does, and read back here (readQuoted); the bytes are
// escaped as host/escaped_text.h escapes them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/escaped_text.h"

namespace standin {

// Appends text as the trace quotes it: in double quotes, with \ and " after a backslash and every
// byte outside 0x20 to 0x7E as \xHH.
inline void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    appendEscaped(out, text, KeptBytes::ascii, "\\\"");
    out += '"';
}

inline std::string quoted(std::string_view text) {
    std::string out;
    appendQuoted(out, text);
    return out;
}

// Reads the quoted string whose opening quote is text[at], undoing appendQuoted's escapes (a
// backslash before any other byte stands for that byte): its bytes in out, and the index just
// past its closing quote; std::string_view::npos when it does not close or an escape is cut.
inline std::size_t readQuoted(std::string_view text, std::size_t at, std::string& out) {
    out.clear();
    if (at >= text.size() || text[at] != '"') return std::string_view::npos;
    const auto hexDigit = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') return i + 1;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size()) break;
        if (text[i] != 'x') {
            out += text[i];
            continue;
        }
        const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) break;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return std::string_view::npos;
}

}  // namespace standin
