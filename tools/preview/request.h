// One run of the plug-in in the stand-in host: a Request in, a Result out. The preview's command
// line (tools/preview/main.cpp) and Zorvex Studio (tools/studio/) both ask through run(); what
// each shows of the Result is its own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/host/standin.h"
#include "sim/paint/raster.h"
#include "tools/preview/layout_report.h"
#include "tools/preview/run_events.h"
#include "tools/preview/sheet.h"
#include "tools/preview/sheet_sizes.h"

namespace preview {

// What the run keeps of its frames.
enum class View {
    none,    // nothing painted: the trace and the chat only
    report,  // the last frame's drawn elements, their extents and the layout report's findings
    screen,  // and its picture, the whole screen
    panel,   // and its picture cut to the panel (--crop panel)
    sheet,   // one frame at each of sheetSizes instead: the sheet's picture and its report
};

struct Request {
    bool lite = false;     // zorvex-lite instead of zorvex
    standin::Scene scene;  // scene.iconsDir: the game folder the icon paths resolve against
    std::optional<std::string> config;  // the bytes of zorvex.ini beside the plug-in; none: no file
    View view = View::none;
    std::vector<RunEvent> events{{RunEvent::Kind::host, {standin::EventKind::tick, {}}, {}},
                                 {RunEvent::Kind::host, {standin::EventKind::frame, {}}, {}}};
    std::vector<ScreenSize> sheetSizes = defaultSheetSizes;  // View::sheet
    standin::TraceLevel trace = standin::TraceLevel::off;
    long threads = 0;  // frames on a render thread of the host's own; 0: none (natively only)
    // Where the trace's lines and the chat's messages go as they are made, if anywhere.
    std::FILE* traceEcho = nullptr;
    std::FILE* chatEcho = nullptr;
};

// One painted call of the last frame: the panel element that made it (a [show] key:
// background, bars, numbers, icon, ammo, money, stars, name or clock), the layout report's name
// for it, and its extent on the screen (which may reach past the screen's edges).
struct DrawnElement {
    std::string element;
    std::string name;
    standin::PixelBox extent;
};

struct Result {
    std::vector<std::string> trace;          // at the request's level
    std::vector<standin::ChatMessage> chat;  // the messages, in order (the last chatKept)
    std::vector<DrawnElement> drawn;         // View::report and the pictures
    std::string nothingDrawn;                // why the last frame drew nothing; empty if it did
    std::vector<Finding> findings;           // the last frame's (View::report and the pictures)
    std::vector<SheetTile> tiles;            // View::sheet
    // View::screen and panel: the last frame's picture, which the host keeps until the next run,
    // or the bare backdrop when no frame drew one; View::sheet: the sheet. Null for the others.
    const standin::Raster* picture = nullptr;
    std::unique_ptr<standin::Raster> ownPicture;  // the backdrop or the sheet, if picture is one
    std::optional<standin::CropRect> crop;        // View::panel: the panel's cut, if it drew one
    bool texturesLoaded = false;                  // the host made at least one texture
    bool texturesRefused = false;                 // and at least one load gave null
};

// Why the request cannot be run as asked, before anything runs: a screen no picture can hold
// for View::screen and View::panel. Empty when it can.
std::string refusal(const Request& request);

// Runs the request: loads the build's plug-in into a host reset to the scene, with zorvex.ini
// beside it, calls its entry and plays the events (View::sheet: a main-loop pass and a frame per
// size). Throws std::runtime_error when the plug-in cannot be loaded or an event cannot be
// played, and std::length_error when the sheet would be more than a picture can hold.
Result run(const Request& request);

// The drawn elements, one per painted call, in drawing order; clock: the build draws the clock.
std::vector<DrawnElement> drawnElements(const std::vector<standin::PaintedCall>& calls, bool clock);

// Why a frame that the host saw draw nothing drew nothing, as a sentence; empty when it drew.
std::string emptyFrameText(standin::EmptyFrame why, const standin::Scene& scene, bool lite);

}  // namespace preview
