// zorvex.ini's lines: the section, the keys and their values, and the first problem for the notice.
// Nothing here allocates, and no byte of the file reaches a format: file text is only ever an
// argument of "%s", cut short and with anything but printable ASCII replaced.
#include "shell/config.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// The longest piece of file text a notice repeats.
constexpr std::size_t quotedBytes = 32;
constexpr double smallestScale = 0.5;
constexpr double largestScale = 3.0;

struct Text {
    const char* begin;
    const char* end;
    std::size_t size() const { return static_cast<std::size_t>(end - begin); }
    bool empty() const { return begin == end; }
};

// A carriage return counts as blank, so lines ending in CRLF read as lines ending in LF.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

Text trimmed(Text text) {
    while (!text.empty() && isBlank(*text.begin)) ++text.begin;
    while (!text.empty() && isBlank(text.end[-1])) --text.end;
    return text;
}

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Keys, values and the section name are read without regard to case, as Windows reads INI files.
bool sameWord(Text text, const char* word) {
    const std::size_t length = std::strlen(word);
    if (text.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (lowerCase(text.begin[i]) != word[i]) return false;
    }
    return true;
}

// What a text file does not hold: control bytes other than tab, line feed and carriage return.
bool isControl(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

struct Quoted {
    char text[quotedBytes + sizeof "..."];
};

// File text as a notice repeats it: printable ASCII only, a double quote as a single one.
Quoted quoted(Text text) {
    Quoted out{};
    const std::size_t kept = text.size() < quotedBytes ? text.size() : quotedBytes;
    for (std::size_t i = 0; i < kept; ++i) {
        const auto c = static_cast<unsigned char>(text.begin[i]);
        out.text[i] = c == '"' ? '\'' : (c < 0x20 || c > 0x7E) ? '?' : static_cast<char>(c);
    }
    if (kept < text.size()) std::memcpy(out.text + kept, "...", sizeof "...");
    return out;
}

// The first bad line is named; the others are counted.
struct BadLines {
    ConfigProblem& problem;
    unsigned long count = 0;

    void add(unsigned long line, const char* what, Text text, const char* after) {
        if (count++ > 0) return;
        std::snprintf(problem.text, sizeof problem.text, "zorvex.ini line %lu: %s\"%s\"%s", line,
                      what, quoted(text).text, after);
    }

    void finish() {
        if (count < 2) return;
        const std::size_t used = std::strlen(problem.text);
        std::snprintf(problem.text + used, sizeof problem.text - used, " (and %lu more bad line%s)",
                      count - 1, count == 2 ? "" : "s");
    }
};

bool readScale(Text value, double& scale) {
    double read = 0;
    const auto parsed = std::from_chars(value.begin, value.end, read, std::chars_format::fixed);
    if (value.empty() || parsed.ec != std::errc() || parsed.ptr != value.end) return false;
    // Written so that NaN fails the test too.
    if (!(read >= smallestScale && read <= largestScale)) return false;
    scale = read;
    return true;
}

void readSetting(Text key, Text value, unsigned long line, Config& config, BadLines& bad) {
    if (sameWord(key, "layout")) {
        if (sameWord(value, "canvas")) {
            config.layout = Layout::canvas;
        } else if (sameWord(value, "fit")) {
            config.layout = Layout::fit;
        } else {
            bad.add(line, "bad value ", value, " for layout (canvas or fit)");
        }
    } else if (sameWord(key, "scale")) {
        if (!readScale(value, config.scale)) {
            bad.add(line, "bad value ", value, " for scale (0.5 to 3)");
        }
    } else {
        bad.add(line, "unknown key ", key, "");
    }
}

// The file is text when no line holds a control byte; otherwise names the first one.
bool isText(const char* data, std::size_t size, ConfigProblem& problem) {
    unsigned long line = 1;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '\n') ++line;
        if (!isControl(c)) continue;
        std::snprintf(problem.text, sizeof problem.text,
                      "zorvex.ini is not text (byte 0x%02X on line %lu); ignored", c, line);
        return false;
    }
    return true;
}

}  // namespace

Config parseConfig(const char* data, std::size_t size, ConfigProblem& problem) {
    problem = ConfigProblem{};
    Config config;
    if (size > maxConfigBytes) {
        std::snprintf(problem.text, sizeof problem.text, "zorvex.ini is over 64 KiB; ignored");
        return config;
    }
    if (!isText(data, size, problem)) return config;

    const char* next = data;
    const char* const end = data + size;
    // The byte order mark Windows editors write at the start of UTF-8.
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) next += 3;
    BadLines bad{problem};
    bool inOurSection = true;  // keys before any section belong to it
    for (unsigned long line = 1; next < end; ++line) {
        const auto* newline =
            static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
        const char* lineEnd = newline != nullptr ? newline : end;
        const Text text = trimmed({next, lineEnd});
        next = lineEnd < end ? lineEnd + 1 : end;

        if (text.empty() || *text.begin == ';' || *text.begin == '#') continue;
        if (*text.begin == '[') {
            inOurSection =
                text.end[-1] == ']' && sameWord(trimmed({text.begin + 1, text.end - 1}), "zorvex");
            if (!inOurSection) bad.add(line, "unknown section ", text, "");
            continue;
        }
        // The keys of another section are its own, not ours.
        if (!inOurSection) continue;
        const auto* equals = static_cast<const char*>(std::memchr(text.begin, '=', text.size()));
        const Text key = trimmed({text.begin, equals != nullptr ? equals : text.begin});
        if (equals == nullptr || key.empty()) {
            bad.add(line, "expected key = value, not ", text, "");
            continue;
        }
        readSetting(key, trimmed({equals + 1, text.end}), line, config, bad);
    }
    bad.finish();
    return config;
}
