// Text from outside (a file, a player, the plug-in) written on one line and harmless to a
// terminal: every byte below 0x20, 0x7F, and each byte above 0x7E that is not kept, as \xHH.
// The trace keeps no byte above 0x7E; zorvex-check keeps well-formed UTF-8 but for the C1
// controls (U+0080 to U+009F), which terminals take as commands as they do ESC; the chat line
// keeps every byte above 0x7F. It stands in host/, the floor every other may include, since the
// stand-in and zorvex-check both write with it; the trace's quoting is sim/host/escaped_text.h.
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

}  // namespace standin
