// The preview's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/standin.h"
#include "tools/preview/sheet_sizes.h"

namespace preview {

struct Options {
    bool lite = false;
    standin::Scene scene;
    bool iconsGiven = false;
    std::string config;  // the zorvex.ini to put beside the plug-in; none when empty
    std::vector<standin::Event> events{{standin::EventKind::tick, {}},
                                       {standin::EventKind::frame, {}}};
    long threads = 0;  // frames on a render thread of the host's own; 0: none
    standin::TraceLevel trace = standin::TraceLevel::off;
    std::optional<std::string> out;  // the PNG to write, if any
    bool outGiven = false;           // --out was on the command line
    int scale = 1;
    bool cropPanel = false;
    bool help = false;
    bool sheet = false;  // draw the resolution sheet and print the layout report
    std::vector<ScreenSize> sheetSizes = defaultSheetSizes;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult parseOptions(const std::vector<std::string>& args);

extern const char* const usage;

}  // namespace preview
