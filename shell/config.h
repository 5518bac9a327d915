// The player's settings in zorvex.ini, read from the file's bytes: outside input, read safely.
#pragma once

#include <cstddef>

enum class Layout { canvas, fit };

struct Config {
    Layout layout = Layout::canvas;
    double scale = 1.0;  // 0.5 to 3; the fit layout only
};

// A larger file is ignored whole.
constexpr std::size_t maxConfigBytes = 64 * 1024;

// What the one notice says about the file: its first problem, or empty when there is none.
struct ConfigProblem {
    char text[160] = {};
};

// Reads "key = value" lines, an optional [zorvex] section and ";" or "#" comments. A bad line
// changes nothing; a file that is too large or not text gives the defaults.
Config parseConfig(const char* data, std::size_t size, ConfigProblem& problem);
