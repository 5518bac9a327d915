// The preview's command line.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/host/standin.h"
#include "tools/preview/sheet_sizes.h"

namespace preview {

// One event of --run: the host's, the player's edit of zorvex.ini beside the plug-in, the
// plug-in's clock moving on, or a change of the scene between frames.
struct RunEvent {
    enum class Kind { host, writeConfig, removeConfig, wait, changeScene };
    Kind kind = Kind::host;
    standin::Event host{standin::EventKind::tick, {}};  // Kind::host
    std::string bytes;  // Kind::writeConfig: the file's new content, read when the flags are
    uint64_t milliseconds = 0;                      // Kind::wait
    std::function<void(standin::Scene&)> change{};  // Kind::changeScene
};

struct Options {
    bool lite = false;
    standin::Scene scene;
    bool iconsGiven = false;
    std::optional<std::string> config;  // the bytes of the zorvex.ini beside the plug-in, if any
    std::vector<RunEvent> events{{RunEvent::Kind::host, {standin::EventKind::tick, {}}, {}},
                                 {RunEvent::Kind::host, {standin::EventKind::frame, {}}, {}}};
    bool editsConfig = false;  // an event of --run writes or deletes zorvex.ini
    long threads = 0;          // frames on a render thread of the host's own; 0: none
    standin::TraceLevel trace = standin::TraceLevel::off;
    std::optional<std::string> out;  // the PNG to write, if any
    bool outGiven = false;           // --out was on the command line
    int scale = 1;
    bool cropPanel = false;
    bool help = false;
    bool describe = false;  // print the tables (tools/preview/describe.h) and run nothing
    bool result = false;    // print the run's Result as JSON (tools/preview/result_json.h)
    bool sheet = false;     // draw the resolution sheet and print the layout report
    std::vector<ScreenSize> sheetSizes = defaultSheetSizes;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult parseOptions(const std::vector<std::string>& args);

// What --missing takes, in order.
std::vector<std::string> missingWords();

extern const char* const usage;

}  // namespace preview
