// A Result as JSON, for Zorvex Studio's page and the preview's --result:
//
//   {"trace": [LINE, ...], "chat": [{"colour": "0xAARRGGBB", "text": TEXT}, ...],
//    "drawn": [{"element": KEY, "name": NAME, "extent": [LEFT, TOP, RIGHT, BOTTOM]}, ...],
//    "nothingDrawn": TEXT, "findings": [TEXT, ...], "report": [LINE, ...],
//    "loads": [[FILE, HANDLE], ...]}
//
// trace: the lines as the trace prints them; chat: each message's colour argument and its text
// as the plug-in formatted it, colour codes kept; drawn and findings: the last frame's (see
// request.h); report: the sheet's lines, one per size; loads: each LoadTextureFromFile of the
// trace, the file's name and the handle it gave ("tex:N" or "null"), read with the trace's own
// reader. Texts are the bytes the plug-in gave, which need not be UTF-8.
#pragma once

#include <string>

#include "tools/preview/request.h"

namespace preview {

std::string resultJson(const Result& result);

}  // namespace preview
