// The player's settings in zorvex.ini, read from the file's bytes: outside input, read safely.
#pragma once

#include <cstddef>

#include "settings/theme.h"

// The theme, and what start-up alone reads.
struct Config : Theme {
    char toggleCommand[16] = {};  // the hide command's name in lower case; empty when none
};

// A larger file is ignored whole.
constexpr std::size_t maxConfigBytes = 64 * 1024;

// What the one notice says about the file: its first problem, or empty when there is none.
struct ConfigProblem {
    char text[256] = {};
    bool wholeFile = false;  // the file is ignored whole: too large, not text, or no memory for it
};

// Where a line of the file that names a section or one of the keys stands, for tools that rewrite
// a key's value in place.
struct ConfigLine {
    unsigned long number;
    const char* section;  // as KeyDescription names it; null for a section the reader does not know
    int key;              // describeKey's index; -1 for the section's header
    // The value's bytes, blanks and enclosing quotes trimmed: in the file, or in its UTF-8 copy
    // when it is UTF-16.
    std::size_t valueBegin, valueEnd;
    bool taken;  // false: the value is bad and the key keeps its default
};

struct KeyLineSink {
    void (*take)(void* context, const ConfigLine& line) = nullptr;
    void* context = nullptr;
};

// One bad line of the file, as the notice names it when it is the only one.
struct BadLine {
    unsigned long number;  // from 1; for a file refused whole, the line of its first non-text
                           // byte, or 0 (too large, or no memory to decode its UTF-16)
    const char* text;      // as the notice names it were it the only bad line ("zorvex.ini line
                           // N: ..."); valid during the call only
};

// Takes every bad line of a file, in the file's order, for those who show them all (zorvex-check,
// Studio). The plug-in asks for none: its one notice costs what it did.
struct BadLineSink {
    void (*take)(void* context, const BadLine& line) = nullptr;
    void* context = nullptr;
};

// A sink that hands each bad line to take(line): a caller's lambda, for instance.
template <typename Take>
BadLineSink badLinesTo(Take& take) {
    return {[](void* context, const BadLine& line) { (*static_cast<Take*>(context))(line); },
            &take};
}

// Reads "key = value" lines in the sections [zorvex] (also before any section), [colours] (or
// [colors]), [show], [clock], [motion] and [warn], and ";" or "#" comments, in UTF-8 or in UTF-16
// with its byte-order mark. A bad line changes nothing; a file that is too large (in its own bytes)
// or not text gives the defaults. The file is read once.
Config parseConfig(const char* data, std::size_t size, ConfigProblem& problem);

// zorvex.ini's keys as the reader takes them, for the tools that describe the file or edit it.
// onOffAuto: on, off or auto; numberOrOff: a number in its range, or off; integers: two or more
// integers, each in its range, apart by blanks or one comma ([place]); ratio: "screen", or A:B
// with A and B in the range ([zorvex] area).
enum class ValueKind {
    word,
    onOff,
    onOffAuto,
    number,
    numberOrOff,
    colour,
    command,
    integers,
    ratio
};

// What follows is for tools only: the library zorvex-settings-description
// (settings/config_description.cpp) defines it, and the plug-in does not link it.

// The same reading, and every bad line to everyBadLine and each header and key line to keyLines,
// in the file's order.
Config parseConfig(const char* data, std::size_t size, ConfigProblem& problem,
                   BadLineSink everyBadLine, KeyLineSink keyLines = {});

// The settings that differ from the defaults as "key = value", joined by ", "; empty when none.
void describeChanges(const Config& config, char* out, std::size_t size);

struct KeyDescription {
    const char* section;  // "zorvex", "colours", "show", "clock", "motion" or "warn"
    const char* name;
    ValueKind kind;
    char allowed[96];          // as a notice lists it
    const char* const* words;  // ValueKind::word: its words, in the order of the values they give
    std::size_t wordCount;
    double least, most;  // ValueKind::number, numberOrOff and ratio: its range
    int decimals;        // the most decimals such a number takes; -1: any
    // ValueKind::integers: each integer's range, in order; the first `needed` must be given, the
    // others may be left out together.
    std::size_t partCount, needed;
    double partLeast[4], partMost[4];
    bool needsFit;          // ignored, and named, in the canvas layout
    char defaultValue[40];  // as a player writes it; empty when there is none
};

std::size_t configKeyCount();
KeyDescription describeKey(std::size_t index);
// The value the key describeKey(index) names has in config, as a player writes it.
void configValue(const Config& config, std::size_t index, char* out, std::size_t size);
