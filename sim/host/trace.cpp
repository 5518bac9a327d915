/*
 * Turns each traced host call into one line of text and keeps it in the shared host state. A
 * TraceLine decides once, at construction, whether it records; appended values then go through the
 * appendValue overloads, and the destructor hands the text to recordLine. Lines are therefore
 * stored in the order their objects die, not the order they were begun.
 */
#include "sim/host/trace.h"

#include <charconv>
#include <cstdio>

#include "sim/host/escaped_text.h"
#include "sim/host/host_state.h"

namespace standin {

namespace {

template <typename T>
void appendNumber(std::string& line, T value) {
    // to_chars writes no terminating zero, so the end it returns sets the length; 64 characters
    // hold the longest 64-bit integer, 20 with its sign.
    char digits[64];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, written.ptr);
}

}  // namespace

void appendValue(std::string& line, long long value) { appendNumber(line, value); }
void appendValue(std::string& line, unsigned long long value) { appendNumber(line, value); }
void appendValue(std::string& line, int value) { appendNumber(line, value); }
void appendValue(std::string& line, long value) { appendNumber(line, value); }
void appendValue(std::string& line, unsigned value) { appendNumber(line, value); }
void appendValue(std::string& line, unsigned long value) { appendNumber(line, value); }

// The shortest form that reads back to the same float.
void appendValue(std::string& line, float value) { appendNumber(line, value); }

void appendValue(std::string& line, bool value) { line += value ? "true" : "false"; }

void appendValue(std::string& line, Colour value) {
    // Exactly "0x", eight digits and the terminating zero: 255 gives 0x000000FF.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value.value));
    line += text;
}

void appendValue(std::string& line, Quoted value) {
    if (value.text == nullptr) {
        line += "null";
        return;
    }
    appendQuoted(line, value.text);
}

void appendValue(std::string& line, FontHandle value) {
    if (value.number == 0) {
        line += "null";
        return;
    }
    line += "font:";
    appendNumber(line, value.number);
}

void appendValue(std::string& line, TextureHandle value) {
    if (value.number == 0) {
        line += "null";
        return;
    }
    line += "tex:";
    appendNumber(line, value.number);
}

TraceLine::TraceLine(TraceLevel level, const char* name) {
    HostState& host = hostState();
    // The observer hears of the call even when tracing is off or the level is too detailed to
    // record.
    if (host.observer) host.observer(name);
    active_ = host.traceLevel != TraceLevel::off &&
              static_cast<int>(level) <= static_cast<int>(host.traceLevel);
    if (active_) line_ = name;
}

TraceLine::~TraceLine() {
    if (active_) recordLine(std::move(line_));
}

void recordLine(std::string line) {
    HostState& host = hostState();
    // Checked again because callers can reach this without a TraceLine.
    if (host.traceLevel == TraceLevel::off) return;
    if (host.echo != nullptr) {
        std::fputs(line.c_str(), host.echo);
        std::fputc('\n', host.echo);
        // Flushed line by line, so the echo is complete up to a crash.
        std::fflush(host.echo);
    }
    host.trace.push_back(std::move(line));
}

}  // namespace standin
