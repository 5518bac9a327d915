// The floating-point std::to_chars and std::from_chars that Emscripten's C++ library (3.1.6)
// declares but does not have, for the web build only: it is included ahead of every source
// there (cmake/web.cmake). They follow the standard's rules for the forms the code uses: the
// shortest text that reads back to the same float, and reading a float or double in the
// general or fixed format. Built on the C library's printf and strtod in the "C" locale, which is
// the only one the web build has.
#pragma once

#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

namespace zorvex_web {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline bool startsWithWord(const char* first, const char* last, const char* word) {
    for (; *word != '\0'; ++word, ++first) {
        if (first == last || (*first | 0x20) != *word) return false;
    }
    return true;
}

// The end of the longest prefix of [first, last) in strtod's decimal form without a leading
// '+' or white space (and without an exponent unless allowed); first when there is none.
inline const char* numberEnd(const char* first, const char* last, bool exponent) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (startsWithWord(p, last, "infinity")) return p + 8;
    if (startsWithWord(p, last, "inf")) return p + 3;
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        // nan(n-char-sequence)
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last &&
                   (isDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_'))
                ++q;
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    const char* digits = p;
    while (p != last && isDigit(*p)) ++p;
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && isDigit(*p)) ++p;
        any = any || p != fraction;
    }
    if (!any) return first;
    if (exponent && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* power = q;
        while (q != last && isDigit(*q)) ++q;
        if (q != power) p = q;
    }
    return p;
}

template <typename T>
from_chars_result readFloat(const char* first, const char* last, T& value, chars_format fmt) {
    const char* end = numberEnd(first, last, fmt != chars_format::fixed);
    if (end == first) return {first, errc::invalid_argument};
    const string text(first, end);
    errno = 0;
    char* stop = nullptr;
    const T read = sizeof(T) == sizeof(float) ? static_cast<T>(strtof(text.c_str(), &stop))
                                              : static_cast<T>(strtod(text.c_str(), &stop));
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return {end, errc::result_out_of_range};
    value = read;
    return {end, errc()};
}

// The shortest round-trip form: the fewest significant digits that read back to the value, as
// fixed or scientific notation, whichever is shorter (fixed on a tie).
template <typename T>
to_chars_result writeShortest(char* first, char* last, T value) {
    constexpr bool single = sizeof(T) == sizeof(float);
    constexpr int maxPrecision = single ? 9 : 17;
    const auto readBack = [](const char* text) {
        return single ? static_cast<T>(std::strtof(text, nullptr))
                      : static_cast<T>(std::strtod(text, nullptr));
    };
    char text[64];
    if (std::isnan(value)) {
        std::snprintf(text, sizeof text, "%snan", std::signbit(value) ? "-" : "");
    } else if (std::isinf(value)) {
        std::snprintf(text, sizeof text, "%sinf", value < 0 ? "-" : "");
    } else if (value == 0) {
        std::snprintf(text, sizeof text, "%s0", std::signbit(value) ? "-" : "");
    } else {
        // The nearest decimal of each length first; at a power of two the nearest may miss where
        // a neighbour in its last digit reads back, so those are tried too.
        char digits[24] = {};
        int exponent = 0;
        for (int precision = 1; precision <= maxPrecision && digits[0] == '\0'; ++precision) {
            char scientific[40];
            std::snprintf(scientific, sizeof scientific, "%.*e", precision - 1,
                          static_cast<double>(std::fabs(value)));
            const char* e = std::strchr(scientific, 'e');
            long long mantissa = 0;
            for (const char* p = scientific; p != e; ++p)
                if (isdigit(static_cast<unsigned char>(*p))) mantissa = mantissa * 10 + (*p - '0');
            const int power = std::atoi(e + 1);
            for (long long candidate : {mantissa, mantissa - 1, mantissa + 1}) {
                char formed[40];
                std::snprintf(formed, sizeof formed, "%llde%d", candidate, power - (precision - 1));
                if (candidate > 0 && readBack(formed) == std::fabs(value)) {
                    std::snprintf(digits, sizeof digits, "%lld", candidate);
                    exponent = power + static_cast<int>(std::strlen(digits)) - precision;
                    break;
                }
            }
        }
        const int count = static_cast<int>(std::strlen(digits));
        const char* sign = value < 0 ? "-" : "";
        char scientific[48], fixed[400];
        // d[.ddd]e±XX
        std::snprintf(scientific, sizeof scientific, "%s%c%s%.*se%c%02d", sign, digits[0],
                      count > 1 ? "." : "", count - 1, digits + 1, exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        if (exponent >= count - 1) {
            std::snprintf(fixed, sizeof fixed, "%s%s%0*d", sign, digits, exponent - (count - 1), 0);
            if (exponent == count - 1) std::snprintf(fixed, sizeof fixed, "%s%s", sign, digits);
        } else if (exponent >= 0) {
            std::snprintf(fixed, sizeof fixed, "%s%.*s.%s", sign, exponent + 1, digits,
                          digits + exponent + 1);
        } else {
            std::snprintf(fixed, sizeof fixed, "%s0.%0*d%s", sign, -exponent - 1, 0, digits);
            if (exponent == -1) std::snprintf(fixed, sizeof fixed, "%s0.%s", sign, digits);
        }
        std::snprintf(text, sizeof text, "%s",
                      std::strlen(scientific) < std::strlen(fixed) ? scientific : fixed);
    }
    const size_t length = std::strlen(text);
    if (static_cast<size_t>(last - first) < length) return {last, errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, errc()};
}

}  // namespace zorvex_web

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return zorvex_web::readFloat(first, last, value, fmt);
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return zorvex_web::readFloat(first, last, value, fmt);
}

inline to_chars_result to_chars(char* first, char* last, float value) {
    return zorvex_web::writeShortest(first, last, value);
}

inline to_chars_result to_chars(char* first, char* last, double value) {
    return zorvex_web::writeShortest(first, last, value);
}

}  // namespace std
#endif
