// Text from outside (a file, a player, the plug-in) written on one line and harmless to a
// terminal: every byte below 0x20, 0x7F, and each byte above 0x7E that is not kept, as \xHH.
// The trace keeps no byte above 0x7E; zorvex-check keeps well-formed UTF-8 but for the C1
// controls (U+0080 to U+009F), which terminals take as commands as they do ESC; the chat line
// keeps every byte above 0x7F.
//
// The trace's quoted strings are written here (appendQuoted), for the trace, the layout report
// and whatever else quotes a text as the trace does, and read back here (readQuoted).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace standin {

enum class KeptBytes { ascii, utf8, high };

// The length of the well-formed UTF-8 character that starts text[at] (2 to 4 bytes, no overlong
// form, no surrogate, at most U+10FFFF), or 0.
inline std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const unsigned lead = byte(0);
    const auto tail = [&](std::size_t i) { return byte(i) >= 0x80 && byte(i) <= 0xBF; };
    if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned lo = lead == 0xE0 ? 0xA0 : 0x80, hi = lead == 0xED ? 0x9F : 0xBF;
        return byte(1) >= lo && byte(1) <= hi && tail(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned lo = lead == 0xF0 ? 0x90 : 0x80, hi = lead == 0xF4 ? 0x8F : 0xBF;
        return byte(1) >= lo && byte(1) <= hi && tail(2) && tail(3) ? 4 : 0;
    }
    return 0;
}

// Appends text as above; the characters of `backslashed` are written after a backslash.
inline void appendEscaped(std::string& out, std::string_view text, KeptBytes kept,
                          std::string_view backslashed = {}) {
    const auto escape = [&](unsigned char byte) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
        out += escaped;
    };
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            if (backslashed.find(char(byte)) != std::string_view::npos) out += '\\';
            out += char(byte);
            ++at;
            continue;
        }
        const std::size_t length = kept == KeptBytes::utf8                  ? utf8Length(text, at)
                                   : kept == KeptBytes::high && byte > 0x7F ? 1
                                                                            : 0;
        const bool c1 =
            length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        if (length == 0 || c1) {
            escape(byte);
            if (c1) escape(static_cast<unsigned char>(text[at + 1]));
            at += c1 ? 2 : 1;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
}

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
