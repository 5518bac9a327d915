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
    char text[160] = {};
};

// One bad line of the file, as the notice names it when it is the only one.
struct BadLine {
    unsigned long number;  // from 1; for a file refused whole, the line of its first non-text
                           // byte, or 0 (too large, or no memory to decode its UTF-16)
    const char* text;      // as the notice names it were it the only bad line ("zorvex.ini line
                           // N: ..."); valid during the call only
};

// Takes every bad line of a file, in the file's order, for those who show them all (zorvex-check,
// Studio). The plug-in passes none: its one notice costs what it did.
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
// [colors]), [show] and [clock], and ";" or "#" comments, in UTF-8 or in UTF-16 with its
// byte-order mark. A bad line changes nothing; a file that is too large (in its own bytes) or
// not text gives the defaults. Every bad line goes to everyBadLine, if given.
Config parseConfig(const char* data, std::size_t size, ConfigProblem& problem,
                   BadLineSink everyBadLine = {});

// The settings that differ from the defaults as "key = value", joined by ", "; empty when none.
void describeChanges(const Config& config, char* out, std::size_t size);
