// Cuts a printed text into lines and colour runs of code points.
#include "sim/paint/text_runs.h"

namespace standin {

namespace {

int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "{RRGGBB}" at p: the colour (without alpha), or -1. Stops at the terminating zero.
int64_t colourCode(const unsigned char* p) {
    if (p[0] != '{') return -1;
    uint32_t rgb = 0;
    for (int i = 1; i <= 6; ++i) {
        int v = hexValue(p[i]);
        if (v < 0) return -1;
        rgb = (rgb << 4) | static_cast<uint32_t>(v);
    }
    return p[7] == '}' ? static_cast<int64_t>(rgb) : -1;
}

// Decodes one UTF-8 sequence at p (not at the terminator). Returns its length; a byte that does
// not start a well-formed sequence (overlong, surrogate, above U+10FFFF, cut short) gives
// U+FFFD and length 1.
int decodeUtf8(const unsigned char* p, uint32_t* cp) {
    unsigned char b = p[0];
    if (b < 0x80) {
        *cp = b;
        return 1;
    }
    int n;
    uint32_t v;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        v = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        v = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        v = b & 0x07;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        *cp = 0xFFFD;
        return 1;
    }
    for (int i = 1; i < n; ++i) {
        unsigned char c = p[i];
        unsigned char l = i == 1 ? lo : 0x80, h = i == 1 ? hi : 0xBF;
        if (c < l || c > h) {  // also catches the terminator
            *cp = 0xFFFD;
            return 1;
        }
        v = (v << 6) | (c & 0x3F);
    }
    *cp = v;
    return n;
}

}  // namespace

std::vector<TextLine> textLines(const char* text, uint32_t argb) {
    std::vector<TextLine> lines(1);
    const uint32_t alpha = argb & 0xFF000000u;
    uint32_t colour = argb;
    auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        int64_t code = colourCode(p);
        if (code >= 0) {
            colour = alpha | static_cast<uint32_t>(code);
            p += 8;
            continue;
        }
        if (*p == '\n') {
            lines.emplace_back();
            ++p;
            continue;
        }
        uint32_t cp;
        p += decodeUtf8(p, &cp);
        TextLine& line = lines.back();
        if (line.empty() || line.back().argb != colour) line.push_back({colour, {}});
        line.back().codepoints.push_back(cp);
    }
    return lines;
}

}  // namespace standin
