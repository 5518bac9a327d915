// What tools learn of zorvex.ini's keys beyond the plug-in's reading: every bad line in the
// file's order, the settings changed as text, each key's description and value. Only tools link
// it (zorvex-settings-description); the plug-in needs none of it.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "settings/config.h"
#include "settings/config_keys.h"

using namespace configkeys;

Config parseConfig(const char* data, std::size_t size, ConfigProblem& problem,
                   BadLineSink everyBadLine, KeyLineSink keyLines) {
    if (everyBadLine.take == nullptr) return readConfig(data, size, problem, {}, keyLines);
    // The reading tells a fit-only key's line last: each line is kept, and handed on in the
    // file's order once the reading is over.
    std::vector<std::pair<unsigned long, std::string>> lines;
    auto keep = [&lines](const BadLine& line) { lines.emplace_back(line.number, line.text); };
    const Config config = readConfig(data, size, problem, badLinesTo(keep), keyLines);
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [number, text] : lines) {
        everyBadLine.take(everyBadLine.context, BadLine{number, text.c_str()});
    }
    return config;
}

void describeChanges(const Config& config, char* out, std::size_t size) {
    Writer text{out, size};
    text.add("");
    for (std::size_t i = 0; i < keyCount; ++i) {
        const Key& key = keys[i];
        if (isDefault(key, config)) continue;
        if (text.used > 0) text.add(", ");
        text.add(sectionName(key.section));
        text.add(afterSectionName(key.section));
        text.add(key.name);
        text.add(" = ");
        text.add(valueText(key, config).text);
    }
}

std::size_t configKeyCount() { return keyCount; }

KeyDescription describeKey(std::size_t index) {
    const Key& key = keys[index];
    const Reading& how = key.reading;
    KeyDescription description{};
    description.section = sectionWord(key.section);
    description.name = key.name;
    description.kind = how.kind;
    static_assert(sizeof description.allowed == sizeof AllowedText::text, "the allowed values");
    const AllowedText allowed = allowedText(how);
    std::copy(std::begin(allowed.text), std::end(allowed.text), description.allowed);
    description.words = how.words.list;
    description.wordCount = how.words.count;
    description.least = how.range.least;
    description.most = how.range.most;
    description.decimals = how.range.decimals;
    description.partCount = how.ranges.count;
    description.needed = how.ranges.needed;
    for (std::size_t i = 0; i < how.ranges.count && i < std::size(description.partLeast); ++i) {
        description.partLeast[i] = how.ranges.list[i].least;
        description.partMost[i] = how.ranges.list[i].most;
    }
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
