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

#include "settings/utf16.h"

namespace {

// The longest piece of file text a notice repeats.
constexpr std::size_t quotedBytes = 32;
constexpr std::size_t longestCommand = sizeof Config::toggleCommand - 1;

struct Text {
    const char* begin;
    const char* end;
    std::size_t size() const { return static_cast<std::size_t>(end - begin); }
    bool empty() const { return begin == end; }
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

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

bool isDigit(char c) { return c >= '0' && c <= '9'; }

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

// Text written into a buffer of a given size, cut short when it is full, always terminated.
struct Writer {
    char* out;
    std::size_t size;
    std::size_t used = 0;

    void add(const char* text) {
        for (; *text != '\0' && used + 1 < size; ++text) out[used++] = *text;
        if (size > 0) out[used] = '\0';
    }
};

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

// A number's range, and the most decimals it takes (-1: any).
struct Range {
    double least, most;
    int decimals;
};

// Word values, in the order of the values they give.
struct Words {
    const char* const* list;
    std::size_t count;
};

template <std::size_t count>
constexpr Words wordsOf(const char* const (&list)[count]) {
    return {list, count};
}

// How a key's value reads, and how it is written back as a player would write it.
struct Reading {
    ValueKind kind;
    bool (*read)(const Reading& how, Text value, void* field);
    void (*write)(const Reading& how, const void* field, Writer& out);
    const char* allowed;  // the notice's list of what is allowed
    Words words = {};     // a word's
    Range range = {};     // a number's
};

template <typename Value>
bool readWord(const Reading& how, Text value, void* field) {
    for (std::size_t i = 0; i < how.words.count; ++i) {
        if (!sameWord(value, how.words.list[i])) continue;
        *static_cast<Value*>(field) = static_cast<Value>(i);
        return true;
    }
    return false;
}

template <typename Value>
void writeWord(const Reading& how, const void* field, Writer& out) {
    const auto index = static_cast<std::size_t>(*static_cast<const Value*>(field));
    out.add(index < how.words.count ? how.words.list[index] : "");
}

// "on" and its synonyms are the odd entries, so that a word's index modulo 2 is its value.
constexpr const char* switchWords[] = {"off", "on", "no", "yes", "false", "true", "0", "1"};

bool readSwitch(const Reading&, Text value, void* field) {
    for (std::size_t i = 0; i < std::size(switchWords); ++i) {
        if (!sameWord(value, switchWords[i])) continue;
        *static_cast<bool*>(field) = i % 2 == 1;
        return true;
    }
    return false;
}

void writeSwitch(const Reading&, const void* field, Writer& out) {
    out.add(*static_cast<const bool*>(field) ? "on" : "off");
}

// A switch, or "auto" for an element that shows itself when it changes.
bool readVisibility(const Reading& how, Text value, void* field) {
    bool on = false;
    if (readSwitch(how, value, &on)) {
        *static_cast<Visibility*>(field) = on ? Visibility::on : Visibility::off;
        return true;
    }
    if (!sameWord(value, "auto")) return false;
    *static_cast<Visibility*>(field) = Visibility::automatic;
    return true;
}

void writeVisibility(const Reading&, const void* field, Writer& out) {
    constexpr const char* words[] = {"off", "on", "auto"};
    const auto index = static_cast<std::size_t>(*static_cast<const Visibility*>(field));
    out.add(index < std::size(words) ? words[index] : "");
}

bool readScale(const Reading& how, Text value, void* field) {
    double read = 0;
    const auto parsed = std::from_chars(value.begin, value.end, read, std::chars_format::fixed);
    if (value.empty() || parsed.ec != std::errc() || parsed.ptr != value.end) return false;
    // Written so that NaN fails the test too.
    if (!(read >= how.range.least && read <= how.range.most)) return false;
    *static_cast<double*>(field) = read;
    return true;
}

void writeScale(const Reading&, const void* field, Writer& out) {
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text - 1, *static_cast<const double*>(field));
    *written.ptr = '\0';
    out.add(text);
}

// An optional sign and decimal digits, within the reading's range.
bool readInteger(const Reading& how, Text value, void* field) {
    const char* next = value.begin;
    const bool negative = next < value.end && *next == '-';
    if (next < value.end && (*next == '-' || *next == '+')) ++next;
    if (next == value.end) return false;
    int64_t magnitude = 0;
    for (; next < value.end; ++next) {
        if (!isDigit(*next)) return false;
        magnitude = magnitude * 10 + (*next - '0');
        // Past either end already; stopping here keeps the arithmetic in range.
        if (magnitude > int64_t{INT32_MAX}) return false;
    }
    const int64_t read = negative ? -magnitude : magnitude;
    if (read < how.range.least || read > how.range.most) return false;
    *static_cast<int32_t*>(field) = static_cast<int32_t>(read);
    return true;
}

void writeInteger(const Reading&, const void* field, Writer& out) {
    char text[16];
    const auto written =
        std::to_chars(text, text + sizeof text - 1, *static_cast<const int32_t*>(field));
    *written.ptr = '\0';
    out.add(text);
}

// "off", or an integer within the reading's range at which the warning starts.
bool readWarning(const Reading& how, Text value, void* field) {
    auto& warning = *static_cast<Warning*>(field);
    if (sameWord(value, "off")) {
        warning = Warning{};
        return true;
    }
    int32_t at = 0;
    if (!readInteger(how, value, &at)) return false;
    warning = Warning{true, at};
    return true;
}

void writeWarning(const Reading& how, const void* field, Writer& out) {
    const auto& warning = *static_cast<const Warning*>(field);
    if (warning.on) {
        writeInteger(how, &warning.at, out);
    } else {
        out.add("off");
    }
}

// 0 to 1 with at most three decimals, kept in thousandths.
bool readThousandths(const Reading&, Text value, void* field) {
    const char* next = value.begin;
    int32_t whole = 0;
    const char* const digits = next;
    for (; next < value.end && isDigit(*next); ++next) {
        whole = whole * 10 + (*next - '0');
        if (whole > 1) return false;
    }
    if (next == digits) return false;
    int32_t thousandths = whole * 1000;
    if (next < value.end && *next == '.') {
        ++next;
        int32_t place = 100;
        if (next == value.end) return false;
        for (; next < value.end && isDigit(*next); ++next, place /= 10) {
            if (place == 0) return false;
            thousandths += (*next - '0') * place;
        }
    }
    if (next != value.end || thousandths > 1000) return false;
    *static_cast<int32_t*>(field) = thousandths;
    return true;
}

void writeThousandths(const Reading&, const void* field, Writer& out) {
    const int32_t thousandths = *static_cast<const int32_t*>(field);
    char text[8] = {static_cast<char>('0' + thousandths / 1000 % 10), '.',
                    static_cast<char>('0' + thousandths / 100 % 10),
                    static_cast<char>('0' + thousandths / 10 % 10),
                    static_cast<char>('0' + thousandths % 10)};
    // 0.5 rather than 0.500, and 1 rather than 1.000.
    std::size_t end = 5;
    while (text[end - 1] == '0') --end;
    if (text[end - 1] == '.') --end;
    text[end] = '\0';
    out.add(text);
}

int hexDigit(char c) {
    if (isDigit(c)) return c - '0';
    const char lower = lowerCase(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// AARRGGBB, or RRGGBB meaning opaque, after an optional "0x" or "#".
bool readColour(const Reading&, Text value, void* field) {
    if (value.size() >= 2 && value.begin[0] == '0' && lowerCase(value.begin[1]) == 'x') {
        value.begin += 2;
    } else if (!value.empty() && *value.begin == '#') {
        ++value.begin;
    }
    if (value.size() != 8 && value.size() != 6) return false;
    uint32_t colour = value.size() == 6 ? 0xFF : 0;
    for (const char* c = value.begin; c < value.end; ++c) {
        const int digit = hexDigit(*c);
        if (digit < 0) return false;
        colour = colour << 4 | static_cast<uint32_t>(digit);
    }
    *static_cast<uint32_t*>(field) = colour;
    return true;
}

void writeColour(const Reading&, const void* field, Writer& out) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X",
                  static_cast<unsigned>(*static_cast<const uint32_t*>(field)));
    out.add(text);
}

// A chat command's name, kept in lower case; one leading "/" is the player's way of writing one.
bool readCommand(const Reading&, Text value, void* field) {
    if (!value.empty() && *value.begin == '/') ++value.begin;
    if (value.empty() || value.size() > longestCommand || sameWord(value, "hudreload")) {
        return false;
    }
    char name[longestCommand + 1] = {};
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = lowerCase(value.begin[i]);
        if (!(isDigit(c) || (c >= 'a' && c <= 'z') || c == '_')) return false;
        name[i] = c;
    }
    std::memcpy(field, name, sizeof name);
    return true;
}

void writeCommand(const Reading&, const void* field, Writer& out) {
    out.add(static_cast<const char*>(field));
}

// A font's face as Windows names it: letters, digits, spaces, '-' and '_', its case kept.
bool readFace(const Reading&, Text value, void* field) {
    if (value.empty() || value.size() > longestFace) return false;
    char face[longestFace + 1] = {};
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value.begin[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!(letter || isDigit(c) || c == ' ' || c == '-' || c == '_')) return false;
        face[i] = c;
    }
    std::memcpy(field, face, sizeof face);
    return true;
}

void writeFace(const Reading&, const void* field, Writer& out) {
    out.add(static_cast<const char*>(field));
}

// A colour, or the word of the colour it follows while unset.
bool readOwnColour(const Reading& how, Text value, void* field) {
    auto& own = *static_cast<OwnColour*>(field);
    if (sameWord(value, how.words.list[0])) {
        own = OwnColour{};
        return true;
    }
    uint32_t colour = 0;
    if (!readColour(how, value, &colour)) return false;
    own = OwnColour{true, colour};
    return true;
}

void writeOwnColour(const Reading& how, const void* field, Writer& out) {
    const auto& own = *static_cast<const OwnColour*>(field);
    if (own.set) {
        writeColour(how, &own.colour, out);
    } else {
        out.add(how.words.list[0]);
    }
}

constexpr const char* layoutWords[] = {"canvas", "fit"};
constexpr const char* cornerWords[] = {"top-right", "top-left", "bottom-right", "bottom-left"};
constexpr const char* hourWords[] = {"24", "12"};
constexpr const char* moneyWords[] = {"money"};

const Reading layoutValue{ValueKind::word, readWord<Layout>, writeWord<Layout>, "canvas or fit",
                          wordsOf(layoutWords)};
const Reading scaleValue{ValueKind::number, readScale, writeScale,
                         "0.5 to 3",        Words(),   Range{0.5, 3, -1}};
const Reading cornerValue{ValueKind::word, readWord<Corner>, writeWord<Corner>,
                          "top-right, top-left, bottom-right or bottom-left", wordsOf(cornerWords)};
const Reading offsetXValue{ValueKind::number, readInteger, writeInteger,
                           "-1920 to 1920",   Words(),     Range{-1920, 1920, 0}};
const Reading offsetYValue{ValueKind::number, readInteger, writeInteger,
                           "-1080 to 1080",   Words(),     Range{-1080, 1080, 0}};
// Read as thousandths by a rule of its own; the range is what a player writes.
const Reading opacityValue{ValueKind::number, readThousandths,
                           writeThousandths,  "0 to 1, at most 3 decimals",
                           Words(),           Range{0, 1, 3}};
const Reading commandValue{ValueKind::command, readCommand, writeCommand,
                           "1 to 15 of a-z 0-9 _, not hudreload"};
const Reading colourValue{ValueKind::colour, readColour, writeColour, "AARRGGBB or RRGGBB"};
const Reading moneyColourValue{ValueKind::colourOrWord, readOwnColour, writeOwnColour,
                               "AARRGGBB, RRGGBB or money", wordsOf(moneyWords)};
const Reading faceValue{ValueKind::face, readFace, writeFace, "1 to 31 of A-Z a-z 0-9 space - _"};
const Reading switchValue{ValueKind::onOff, readSwitch, writeSwitch, "on or off"};
const Reading visibilityValue{ValueKind::onOffAuto, readVisibility, writeVisibility,
                              "on, off or auto"};
const Reading trailMsValue{ValueKind::number, readInteger, writeInteger,
                           "50 to 5000",      Words(),     Range{50, 5000, 0}};
const Reading autoMsValue{ValueKind::number, readInteger, writeInteger,
                          "500 to 60000",    Words(),     Range{500, 60000, 0}};
const Reading blinkMsValue{ValueKind::number, readInteger, writeInteger,
                           "200 to 5000",     Words(),     Range{200, 5000, 0}};
const Reading warningValue{ValueKind::numberOrOff,      readWarning, writeWarning,
                           "-100000 to 100000, or off", Words(),     Range{-100000, 100000, 0}};
const Reading hoursValue{ValueKind::word, readWord<bool>, writeWord<bool>, "24 or 12",
                         wordsOf(hourWords)};

enum class Section { zorvex, colours, show, clock, motion, warn, text, other };

// A section's name in the file, and as notices and descriptions spell it: [zorvex]'s keys go by
// their own name there.
constexpr const char* sectionWords[] = {"zorvex", "colours", "show", "clock",
                                        "motion", "warn",    "text"};
constexpr const char* sectionNames[] = {"",         "[colours]", "[show]", "[clock]",
                                        "[motion]", "[warn]",    "[text]"};

const char* sectionName(Section section) {
    return section == Section::other ? "" : sectionNames[static_cast<int>(section)];
}

// What comes between a key's section name and its own: nothing for [zorvex]'s keys.
const char* afterSectionName(Section section) { return section == Section::zorvex ? "" : " "; }

struct Key {
    Section section;
    const char* name;  // in the file, and after its section's name in notices and descriptions
    const Reading& reading;
    void* (*field)(Config& config);  // where the value lands
    bool needsFit = false;           // ignored, and named, in the canvas layout
};

#define LANDS_IN(member) [](Config& config) -> void* { return &config.member; }
// [colours] has a key for each of the theme's colours, named as the colour.
#define COLOUR_KEY(name, value) {Section::colours, #name, colourValue, LANDS_IN(colours.name)},

const Key keys[] = {
    {Section::zorvex, "layout", layoutValue, LANDS_IN(layout)},
    {Section::zorvex, "scale", scaleValue, LANDS_IN(scale)},
    {Section::zorvex, "corner", cornerValue, LANDS_IN(corner), true},
    {Section::zorvex, "offset_x", offsetXValue, LANDS_IN(offsetX), true},
    {Section::zorvex, "offset_y", offsetYValue, LANDS_IN(offsetY), true},
    {Section::zorvex, "opacity", opacityValue, LANDS_IN(opacity)},
    {Section::zorvex, "toggle_command", commandValue, LANDS_IN(toggleCommand)},
    {Section::zorvex, "cap_bars", switchValue, LANDS_IN(capBars)},
    // clang-format off
    ZORVEX_COLOURS(COLOUR_KEY)
    // clang-format on
    {Section::colours, "money_negative", moneyColourValue, LANDS_IN(colours.moneyNegative)},
    {Section::show, "background", switchValue, LANDS_IN(show.background)},
    {Section::show, "bars", visibilityValue, LANDS_IN(show.bars)},
    {Section::show, "numbers", visibilityValue, LANDS_IN(show.numbers)},
    {Section::show, "icon", visibilityValue, LANDS_IN(show.icon)},
    {Section::show, "ammo", visibilityValue, LANDS_IN(show.ammo)},
    {Section::show, "money", visibilityValue, LANDS_IN(show.money)},
    {Section::show, "stars", visibilityValue, LANDS_IN(show.stars)},
    {Section::show, "name", switchValue, LANDS_IN(show.name)},
    {Section::show, "clock", switchValue, LANDS_IN(show.clock)},
    {Section::clock, "hours", hoursValue, LANDS_IN(twelveHour)},
    {Section::clock, "seconds", switchValue, LANDS_IN(seconds)},
    {Section::motion, "trail", switchValue, LANDS_IN(motion.trail)},
    {Section::motion, "trail_ms", trailMsValue, LANDS_IN(motion.trailMs)},
    {Section::motion, "auto_ms", autoMsValue, LANDS_IN(motion.autoMs)},
    {Section::warn, "orange", warningValue, LANDS_IN(warn.orange)},
    {Section::warn, "blue", warningValue, LANDS_IN(warn.blue)},
    {Section::warn, "red", warningValue, LANDS_IN(warn.red)},
    {Section::warn, "white", warningValue, LANDS_IN(warn.white)},
    {Section::warn, "blink", switchValue, LANDS_IN(warn.blink)},
    {Section::warn, "blink_ms", blinkMsValue, LANDS_IN(warn.blinkMs)},
    {Section::text, "shadow", switchValue, LANDS_IN(text.shadow)},
    {Section::text, "font", faceValue, LANDS_IN(text.face)},
};

#undef COLOUR_KEY
#undef LANDS_IN

// Only takes the address: the value itself is not changed.
const void* fieldOf(const Key& key, const Config& config) {
    return key.field(const_cast<Config&>(config));
}

struct ValueText {
    char text[40] = {};
};

ValueText valueText(const Key& key, const Config& config) {
    ValueText value;
    Writer out{value.text, sizeof value.text};
    key.reading.write(key.reading, fieldOf(key, config), out);
    return value;
}

const Config defaults{};

// Two values are the same when a player would write them the same.
bool isDefault(const Key& key, const Config& config) {
    return std::strcmp(valueText(key, config).text, valueText(key, defaults).text) == 0;
}

Section sectionNamed(Text name) {
    if (sameWord(name, "colors")) return Section::colours;
    for (std::size_t i = 0; i < std::size(sectionWords); ++i) {
        if (sameWord(name, sectionWords[i])) return static_cast<Section>(i);
    }
    return Section::other;
}

const char* sectionWord(Section section) {
    return section == Section::other ? nullptr : sectionWords[static_cast<int>(section)];
}

void tellLine(const KeyLineSink& sink, const ConfigLine& line) {
    if (sink.take != nullptr) sink.take(sink.context, line);
}

const Key* keyNamed(Section section, Text name) {
    for (const Key& key : keys) {
        if (key.section == section && sameWord(name, key.name)) return &key;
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

// The canvas layout keeps its corner and has no offsets: such a setting goes back to its default,
// and the first line that made one is named.
struct FitOnly {
    unsigned long line = 0;  // the first line that set a fit-only key away from its default
    const Key* key = nullptr;

    void read(unsigned long at, const Key& read, const Config& config) {
        if (key == nullptr && read.needsFit && !isDefault(read, config)) line = at, key = &read;
    }

    void name(BadLines& bad) const {
        // Every fit-only key is [zorvex]'s, named by its own name.
        const Text name{key->name, key->name + std::strlen(key->name)};
        bad.add(line, "", name, {" needs layout = fit"});
    }

    // Returns the line named, or 0 when none is. A line already named at its place is not
    // named again.
    unsigned long drop(Config& config, BadLines& bad, bool namedAlready) const {
        if (config.layout == Layout::fit) return 0;
        config.corner = defaults.corner;
        config.offsetX = defaults.offsetX;
        config.offsetY = defaults.offsetY;
        if (key == nullptr) return 0;
        if (!namedAlready) name(bad);
        return line;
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

// The file's lines read into a config. The line whose fit-only key the end of the file drops is
// known only then; given it from an earlier reading (fitOnlyLine), the sink hears of it in its
// place. Each header and key line goes to keyLines. Returns the line that the end of the file
// named.
unsigned long readLines(const char* data, std::size_t size, Config& config, BadLines& bad,
                        unsigned long fitOnlyLine, const KeyLineSink& keyLines) {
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
                     " (", key->reading.allowed, ")"});
            continue;
        }
        fitOnly.read(line, *key, config);
        if (line == fitOnlyLine && fitOnly.key != nullptr) fitOnly.name(bad);
    }
    unclosed.close(bad);
    return fitOnly.drop(config, bad, fitOnlyLine != 0);
}

}  // namespace

Config parseConfig(const char* data, std::size_t size, ConfigProblem& problem,
                   BadLineSink everyBadLine, KeyLineSink keyLines) {
    problem = ConfigProblem{};
    Config config;
    if (size > maxConfigBytes) {
        std::snprintf(problem.text, sizeof problem.text, "zorvex.ini is over 64 KiB; ignored");
        problem.wholeFile = true;
        tell(everyBadLine, 0, problem.text);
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
            tell(everyBadLine, 0, problem.text);
            problem.wholeFile = true;
            return config;
        }
        size = utf8FromUtf16(data + 2, size - 2, order, utf8.get());
        data = utf8.get();
    }
    if (!isText(data, size, problem, everyBadLine)) {
        problem.wholeFile = true;
        return config;
    }

    BadLines bad{problem, {}};
    const bool again = everyBadLine.take != nullptr;
    const unsigned long fitOnlyLine =
        readLines(data, size, config, bad, 0, again ? KeyLineSink{} : keyLines);
    if (!again) {
        bad.finish();
        return config;
    }
    // Again, with the sink, so that it hears of every line in the file's order.
    problem = ConfigProblem{};
    config = Config{};
    BadLines told{problem, everyBadLine};
    readLines(data, size, config, told, fitOnlyLine, keyLines);
    told.finish();
    return config;
}

void describeChanges(const Config& config, char* out, std::size_t size) {
    Writer text{out, size};
    text.add("");
    for (const Key& key : keys) {
        if (isDefault(key, config)) continue;
        if (text.used > 0) text.add(", ");
        text.add(sectionName(key.section));
        text.add(afterSectionName(key.section));
        text.add(key.name);
        text.add(" = ");
        text.add(valueText(key, config).text);
    }
}

std::size_t configKeyCount() { return std::size(keys); }

KeyDescription describeKey(std::size_t index) {
    const Key& key = keys[index];
    const Reading& how = key.reading;
    KeyDescription description{};
    description.section = sectionWord(key.section);
    description.name = key.name;
    description.kind = how.kind;
    description.allowed = how.allowed;
    description.words = how.words.list;
    description.wordCount = how.words.count;
    description.least = how.range.least;
    description.most = how.range.most;
    description.decimals = how.range.decimals;
    description.needsFit = key.needsFit;
    // A command's is empty: none is registered unless the file names one.
    configValue(defaults, index, description.defaultValue, sizeof description.defaultValue);
    return description;
}

void configValue(const Config& config, std::size_t index, char* out, std::size_t size) {
    Writer text{out, size};
    text.add("");
    keys[index].reading.write(keys[index].reading, fieldOf(keys[index], config), text);
}
