// zorvex.ini's key table and the pieces of text handling it shares: read by the reader
// (settings/config.cpp), which the plug-in links, and by the tools' description of the keys
// (settings/config_description.cpp), which only tools link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "settings/config.h"

namespace configkeys {

struct Text {
    const char* begin;
    const char* end;
    std::size_t size() const { return static_cast<std::size_t>(end - begin); }
    bool empty() const { return begin == end; }
};

inline char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Keys, values and the section name are read without regard to case, as Windows reads INI files.
inline bool sameWord(Text text, const char* word) {
    const std::size_t length = std::strlen(word);
    if (text.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (lowerCase(text.begin[i]) != word[i]) return false;
    }
    return true;
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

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

// A number's range, and the most decimals it takes (-1: any). The allowed values' text follows
// from it.
struct Range {
    double least, most;
    int decimals;
};

// The ranges of a list of integers, in order: the first `needed` are required, the rest
// optional together.
struct Ranges {
    const Range* list;
    std::size_t count;
    std::size_t needed;
};

// Word values, in the order of the values they give.
struct Words {
    const char* const* list;
    std::size_t count;
};

// How a key's value reads, and how it is written back as a player would write it. What a notice
// lists as allowed is `allowed`, followed for a number, a ratio or integers by their ranges.
struct Reading {
    ValueKind kind;
    bool (*read)(const Reading& how, Text value, void* field);
    void (*write)(const Reading& how, const void* field, Writer& out);
    const char* allowed = nullptr;
    Words words = {};    // a word's
    Range range = {};    // a number's or a ratio's
    Ranges ranges = {};  // integers'
};

// The allowed values as a notice lists them.
struct AllowedText {
    char text[96] = {};
};
AllowedText allowedText(const Reading& how);

enum class Section { zorvex, colours, show, clock, motion, warn, place, other };

// A section's name in the file ("zorvex"); null for another section.
const char* sectionWord(Section section);
// As notices and descriptions spell it ("[colours]"): [zorvex]'s keys go by their own name there,
// and afterSectionName is what comes between it and the key's name.
const char* sectionName(Section section);
const char* afterSectionName(Section section);

struct Key {
    Section section;
    const char* name;  // in the file, and after its section's name in notices and descriptions
    const Reading& reading;
    void* (*field)(Config& config);  // where the value lands
    bool needsFit = false;           // ignored, and named, in the canvas layout
};

extern const Key keys[];
extern const std::size_t keyCount;

extern const Config defaults;

// Only takes the address: the value itself is not changed.
inline const void* fieldOf(const Key& key, const Config& config) {
    return key.field(const_cast<Config&>(config));
}

struct ValueText {
    char text[40] = {};
};

// The key's value in config as a player writes it.
ValueText valueText(const Key& key, const Config& config);

// Two values are the same when a player would write them the same.
bool isDefault(const Key& key, const Config& config);

// The reader's one pass over the file. Each bad line goes to `told` as it is met, but for a
// fit-only key's line, known only once the whole file is read and told last; parseConfig's
// sinks hear them all in the file's order.
Config readConfig(const char* data, std::size_t size, ConfigProblem& problem, BadLineSink told,
                  KeyLineSink keyLines);

}  // namespace configkeys
