// zorvex.ini's lines: the sections, the keys and their values, the first problem for the notice,
// and every bad line for those who list them. Each key is one row of a table: where it is, how its
// value reads and is written, where it lands. Nothing here allocates but the UTF-8 copy of a
// UTF-16 file, and no byte of the file reaches a format: file text is only ever an argument of
// "%s", cut short and with anything but printable ASCII replaced.
#include "settings/config.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>

#include "settings/config_keys.h"
#include "settings/utf16.h"

namespace {

using namespace configkeys;

// The longest piece of file text a notice repeats.
constexpr std::size_t quotedBytes = 32;

Text trimmed(Text text) {
    while (!text.empty() && isBlank(*text.begin)) ++text.begin;
    while (!text.empty() && isBlank(text.end[-1])) --text.end;
    return text;
}

// Lines end in LF, CRLF, or CR alone as old editors wrote them: where the line from "from" ends.
const char* lineEndFrom(const char* from, const char* end) {
    while (from < end && *from != '\n' && *from != '\r') ++from;
    return from;
}

// Where the next line starts, past the line end at lineEnd; CRLF is one line end.
const char* nextLineFrom(const char* lineEnd, const char* end) {
    if (lineEnd == end) return end;
    const bool crlf = *lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n';
    return lineEnd + (crlf ? 2 : 1);
}

// A value in double quotes is read without them, as Windows' GetPrivateProfileString reads it.
Text unquoted(Text value) {
    if (value.size() >= 2 && *value.begin == '"' && value.end[-1] == '"') {
        return {value.begin + 1, value.end - 1};
    }
    return value;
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

void tell(BadLineSink sink, unsigned long number, const char* text) {
    if (sink.take != nullptr) sink.take(sink.context, BadLine{number, text});
}

// The first bad line is named in the notice and the others counted; each goes to the sink.
struct BadLines {
    ConfigProblem& problem;
    BadLineSink sink;
    unsigned long count = 0;
    unsigned long first = 0;

    // Lines come in order, but for the one found once the whole file is read. The pieces after
    // the quoted text are the program's own.
    void add(unsigned long line, const char* what, Text text,
             std::initializer_list<const char*> after) {
        const bool named = count++ == 0 || line < first;
        // Without a sink, a line the notice only counts costs nothing more.
        if (!named && sink.take == nullptr) return;
        char number[24];
        *std::to_chars(number, number + sizeof number - 1, line).ptr = '\0';
        const Quoted repeated = quoted(text);
        const std::initializer_list<const char*> start = {
            "zorvex.ini line ", number, ": ", what, "\"", repeated.text, "\""};
        ConfigProblem alone;
        Writer out{alone.text, sizeof alone.text};
        for (const char* piece : start) out.add(piece);
        for (const char* piece : after) out.add(piece);
        tell(sink, line, alone.text);
        if (!named) return;
        first = line;
        problem = alone;
    }

    void finish() {
        if (count < 2) return;
        const std::size_t used = std::strlen(problem.text);
        std::snprintf(problem.text + used, sizeof problem.text - used, " (and %lu more bad line%s)",
                      count - 1, count == 2 ? "" : "s");
    }
};

Section sectionNamed(Text name) {
    if (sameWord(name, "colors")) return Section::colours;
    for (int i = 0; i < static_cast<int>(Section::other); ++i) {
        const auto section = static_cast<Section>(i);
        if (sameWord(name, sectionWord(section))) return section;
    }
    return Section::other;
}

void tellLine(const KeyLineSink& sink, const ConfigLine& line) {
    if (sink.take != nullptr) sink.take(sink.context, line);
}

const Key* keyNamed(Section section, Text name) {
    for (const Key* key = keys; key != keys + keyCount; ++key) {
        if (key->section == section && sameWord(name, key->name)) return key;
    }
    return nullptr;
}

// The file is text when no line holds a control byte; otherwise names the first one.
bool isText(const char* data, std::size_t size, ConfigProblem& problem, BadLineSink sink) {
    const char* const end = data + size;
    unsigned long line = 1;
    for (const char* next = data; next < end; ++line) {
        const char* const lineEnd = lineEndFrom(next, end);
        for (; next < lineEnd; ++next) {
            const auto c = static_cast<unsigned char>(*next);
            if (!isControl(c)) continue;
            std::snprintf(problem.text, sizeof problem.text,
                          "zorvex.ini is not text (byte 0x%02X on line %lu); ignored", c, line);
            tell(sink, line, problem.text);
            return false;
        }
        next = nextLineFrom(lineEnd, end);
    }
    return true;
}

// The canvas layout keeps its corner and has no offsets, places or area: such a setting goes back
// to its default, and the first line that made one is named.
struct FitOnly {
    unsigned long line = 0;  // the first line that set a fit-only key away from its default
    const Key* key = nullptr;

    void read(unsigned long at, const Key& read, const Config& config) {
        if (key == nullptr && read.needsFit && !isDefault(read, config)) line = at, key = &read;
    }

    // Named with its section, as a bad value names it: "corner", "[place] money".
    void name(BadLines& bad) const {
        char named[48] = {};
        Writer out{named, sizeof named};
        for (const char* piece :
             {sectionName(key->section), afterSectionName(key->section), key->name}) {
            out.add(piece);
        }
        bad.add(line, "", {named, named + out.used}, {" needs layout = fit"});
    }

    // Named once the whole file is read, when the layout it ends with is known.
    void drop(Config& config, BadLines& bad) const {
        if (config.layout == Layout::fit) return;
        config.corner = defaults.corner;
        config.offsetX = defaults.offsetX;
        config.offsetY = defaults.offsetY;
        config.place = defaults.place;
        config.area = defaults.area;
        if (key != nullptr) name(bad);
    }
};

// A section header without its "]": its keys are ignored, and the notice names it, with how many
// keys that were, once the section is over.
struct UnclosedSection {
    unsigned long line = 0;  // 0 while the section being read is not such a one
    Text header{};
    unsigned long keys = 0;

    void close(BadLines& bad) {
        if (line == 0) return;
        char count[48] = "";
        if (keys > 0) {
            std::snprintf(count, sizeof count, "; its %lu key%s ignored", keys,
                          keys == 1 ? " is" : "s are");
        }
        bad.add(line, "section ", header, {" lacks its closing ]", count});
        *this = UnclosedSection{};
    }
};

// The file's lines read into a config, once. Each bad line goes to the sink as it is met, but for
// the line whose fit-only key the end of the file drops, which is known only then; each header
// and key line goes to keyLines.
void readLines(const char* data, std::size_t size, Config& config, BadLines& bad,
               const KeyLineSink& keyLines) {
    const char* next = data;
    const char* const end = data + size;
    // The byte order mark Windows editors write at the start of UTF-8; a tool that added its own
    // to a file that had one leaves two.
    while (end - next >= 3 && std::memcmp(next, "\xEF\xBB\xBF", 3) == 0) next += 3;
    FitOnly fitOnly;
    UnclosedSection unclosed;
    Section section = Section::zorvex;  // keys before any section belong to [zorvex]
    for (unsigned long line = 1; next < end; ++line) {
        const char* const lineEnd = lineEndFrom(next, end);
        const Text text = trimmed({next, lineEnd});
        next = nextLineFrom(lineEnd, end);

        if (text.empty() || *text.begin == ';' || *text.begin == '#') continue;
        if (*text.begin == '[') {
            unclosed.close(bad);
            if (std::memchr(text.begin, ']', text.size()) == nullptr) {
                section = Section::other;
                unclosed = UnclosedSection{line, text};
                continue;
            }
            section = text.end[-1] == ']' ? sectionNamed(trimmed({text.begin + 1, text.end - 1}))
                                          : Section::other;
            if (section == Section::other) bad.add(line, "unknown section ", text, {});
            tellLine(keyLines, {line, sectionWord(section), -1, 0, 0, true});
            continue;
        }
        const auto* equals = static_cast<const char*>(std::memchr(text.begin, '=', text.size()));
        const Text name = trimmed({text.begin, equals != nullptr ? equals : text.begin});
        const bool keyLine = equals != nullptr && !name.empty();
        // The keys of another section are its own, not ours.
        if (section == Section::other) {
            if (unclosed.line != 0 && keyLine) ++unclosed.keys;
            continue;
        }
        if (!keyLine) {
            bad.add(line, "expected key = value, not ", text, {});
            continue;
        }
        const Key* key = keyNamed(section, name);
        if (key == nullptr) {
            const char* const named = sectionName(section);
            bad.add(line, "unknown key ", name, {*named != '\0' ? " in " : "", named});
            continue;
        }
        const Text value = unquoted(trimmed({equals + 1, text.end}));
        const bool taken = key->reading.read(key->reading, value, key->field(config));
        tellLine(keyLines, {line, sectionWord(section), static_cast<int>(key - keys),
                            static_cast<std::size_t>(value.begin - data),
                            static_cast<std::size_t>(value.end - data), taken});
        if (!taken) {
            bad.add(line, "bad value ", value,
                    {" for ", sectionName(key->section), afterSectionName(key->section), key->name,
                     " (", allowedText(key->reading).text, ")"});
            continue;
        }
        fitOnly.read(line, *key, config);
    }
    unclosed.close(bad);
    fitOnly.drop(config, bad);
}

}  // namespace

Config configkeys::readConfig(const char* data, std::size_t size, ConfigProblem& problem,
                              BadLineSink told, KeyLineSink keyLines) {
    problem = ConfigProblem{};
    Config config;
    if (size > maxConfigBytes) {
        std::snprintf(problem.text, sizeof problem.text, "zorvex.ini is over 64 KiB; ignored");
        problem.wholeFile = true;
        tell(told, 0, problem.text);
        return config;
    }
    // Notepad's "Unicode" files, read as the UTF-8 they stand for from a copy.
    ByteOrder order{};
    std::unique_ptr<char[]> utf8;
    if (utf16ByteOrder(data, size, order)) {
        utf8.reset(new (std::nothrow) char[utf8Room(size)]);
        if (!utf8) {
            std::snprintf(problem.text, sizeof problem.text,
                          "zorvex.ini is UTF-16 and there is no memory to read it; ignored");
            tell(told, 0, problem.text);
            problem.wholeFile = true;
            return config;
        }
        size = utf8FromUtf16(data + 2, size - 2, order, utf8.get());
        data = utf8.get();
    }
    if (!isText(data, size, problem, told)) {
        problem.wholeFile = true;
        return config;
    }

    BadLines bad{problem, told};
    readLines(data, size, config, bad, keyLines);
    bad.finish();
    return config;
}

Config parseConfig(const char* data, std::size_t size, ConfigProblem& problem) {
    return readConfig(data, size, problem, {}, {});
}
