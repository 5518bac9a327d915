// zorvex.ini read by the plug-in's own reader for Zorvex Studio's page, exported from its
// WebAssembly programs: what each key comes to, where each section's header and each key's line
// stand, every bad line, and whether the file was ignored whole, as JSON.
//
//   zorvexReadIni(bytes, size) -> {"notice": TEXT, "wholeFile": BOOL, "values": [TEXT, ...],
//                                  "lines": [[NUMBER, SECTION, KEY, BEGIN, END, TAKEN], ...],
//                                  "bad": [[NUMBER, TEXT], ...]}
//
// values: each key's value as a player writes it, in describeKey's order, after the reading (a
// bad line leaves the default). lines: KEY is describeKey's index or -1 for a header, SECTION
// null for a section the reader does not know, BEGIN and END the value's bytes in the file. bad:
// in the file's order, each as the notice names it when it is the only one (NUMBER 0: the file
// is too large).
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "settings/config.h"
#include "tools/preview/json_text.h"

namespace {

std::string quoted(const char* text) {
    return text == nullptr ? "null" : preview::jsonString(text);
}

// A list's next item: after "[", or after ", ".
std::string& item(std::string& list) { return list += list.back() == '[' ? "[" : ", ["; }

void addLine(void* context, const ConfigLine& line) {
    item(*static_cast<std::string*>(context)) +=
        std::to_string(line.number) + ", " + quoted(line.section) + ", " +
        std::to_string(line.key) + ", " + std::to_string(line.valueBegin) + ", " +
        std::to_string(line.valueEnd) + ", " + (line.taken ? "true" : "false") + "]";
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* zorvexReadIni(const char* data, std::size_t size) {
    static std::string out;
    std::string lines = "[", bad = "[";
    auto addBad = [&bad](const BadLine& line) {
        item(bad) += std::to_string(line.number) + ", " + quoted(line.text) + "]";
    };
    ConfigProblem problem;
    const Config config = parseConfig(data, size, problem, badLinesTo(addBad), {addLine, &lines});
    out = "{\"notice\": " + quoted(problem.text) +
          ", \"wholeFile\": " + (problem.wholeFile ? "true" : "false") + ", \"values\": [";
    for (std::size_t i = 0; i < configKeyCount(); ++i) {
        char value[sizeof KeyDescription::defaultValue];
        configValue(config, i, value, sizeof value);
        out += (i > 0 ? ", " : "") + quoted(value);
    }
    out += "], \"lines\": " + lines + "], \"bad\": " + bad + "]}";
    return out.c_str();
}
