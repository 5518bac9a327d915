// UTF-16 decoded by hand: the systems' converters (WideCharToMultiByte, iconv) differ at the
// edges and std::codecvt is deprecated; these few lines read the same on every build.
#include "settings/utf16.h"

#include <cstdint>

namespace {

constexpr uint32_t replacement = 0xFFFD;

bool isHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Each byte goes through unsigned char because plain char may be signed, and 0xFF would then widen
// with its upper bits set. It reads two bytes, so the caller checks that both are there.
uint32_t unitAt(const char* data, ByteOrder order) {
    const auto first = static_cast<unsigned char>(data[0]);
    const auto second = static_cast<unsigned char>(data[1]);
    return order == ByteOrder::littleEndian ? uint32_t{second} << 8 | first
                                            : uint32_t{first} << 8 | second;
}

// Returns the position after the last byte written, so calls chain. U+20AC takes the three-byte
// branch and gives E2 82 AC.
char* writeUtf8(uint32_t code, char* out) {
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | code >> 6);
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | code >> 12);
        *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | code >> 18);
        *out++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

}  // namespace

// When it returns false, order keeps the value the caller gave it.
bool utf16ByteOrder(const char* data, std::size_t size, ByteOrder& order) {
    if (size < 2) return false;
    const auto first = static_cast<unsigned char>(data[0]);
    const auto second = static_cast<unsigned char>(data[1]);
    if (first == 0xFF && second == 0xFE) {
        order = ByteOrder::littleEndian;
        return true;
    }
    if (first == 0xFE && second == 0xFF) {
        order = ByteOrder::bigEndian;
        return true;
    }
    return false;
}

// utf8Room is enough: a lone unit gives at most 3 bytes for its 2, and a surrogate pair gives 4
// for its 4.
std::size_t utf8FromUtf16(const char* data, std::size_t size, ByteOrder order, char* out) {
    char* const start = out;
    std::size_t at = 0;
    for (; at + 2 <= size; at += 2) {
        uint32_t code = unitAt(data + at, order);
        // The size test comes first, so a high surrogate in the last unit is not followed by a
        // read past the end.
        if (isHighSurrogate(code) && at + 4 <= size &&
            isLowSurrogate(unitAt(data + at + 2, order))) {
            // D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10 | (unitAt(data + at + 2, order) - 0xDC00));
            at += 2;
        } else if (isHighSurrogate(code) || isLowSurrogate(code)) {
            // Only this unit is consumed; the one after it is decoded on its own.
            code = replacement;
        }
        out = writeUtf8(code, out);
    }
    if (at < size) out = writeUtf8(replacement, out);
    return static_cast<std::size_t>(out - start);
}
