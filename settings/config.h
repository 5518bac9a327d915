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

// Reads "key = value" lines in the sections [zorvex] (also before any section), [colours] (or
// [colors]), [show] and [clock], and ";" or "#" comments. A bad line changes nothing; a file that
// is too large or not text gives the defaults.
Config parseConfig(const char* data, std::size_t size, ConfigProblem& problem);

// The settings that differ from the defaults as "key = value", joined by ", "; empty when none.
void describeChanges(const Config& config, char* out, std::size_t size);
