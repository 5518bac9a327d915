// One trace line, built argument by argument and recorded when it goes out of scope. A line
// whose level is above the recording level costs nothing: no text is formatted.
#pragma once

#include <cstdint>
#include <string>

#include "sim/host/standin.h"

namespace standin {

struct Colour {
    uint32_t value;
};
struct Quoted {
    const char* text;  // null prints as null
};
struct FontHandle {
    int number;  // 0 is null
};
struct TextureHandle {
    int number;  // 0 is null
};

// Value formats of the trace.
void appendValue(std::string& line, long long value);
void appendValue(std::string& line, unsigned long long value);
void appendValue(std::string& line, int value);
void appendValue(std::string& line, long value);
void appendValue(std::string& line, unsigned value);
void appendValue(std::string& line, unsigned long value);
void appendValue(std::string& line, float value);
void appendValue(std::string& line, bool value);
void appendValue(std::string& line, Colour value);
void appendValue(std::string& line, Quoted value);
void appendValue(std::string& line, FontHandle value);
void appendValue(std::string& line, TextureHandle value);

class TraceLine {
public:
    TraceLine(TraceLevel level, const char* name);
    ~TraceLine();
    TraceLine(const TraceLine&) = delete;
    TraceLine& operator=(const TraceLine&) = delete;

    template <typename T>
    TraceLine& operator<<(const T& value) {
        if (active_) {
            line_ += ' ';
            appendValue(line_, value);
        }
        return *this;
    }
    // " -> value": what the plug-in keeps or tests.
    template <typename T>
    TraceLine& result(const T& value) {
        if (active_) {
            line_ += " ->";
            return *this << value;
        }
        return *this;
    }
    // A result of two values, as getScreenResolution's "-> 1920 1080".
    template <typename A, typename B>
    TraceLine& result(const A& first, const B& second) {
        result(first);
        return *this << second;
    }

private:
    bool active_;
    std::string line_;
};

// Records a finished line.
void recordLine(std::string line);

}  // namespace standin
