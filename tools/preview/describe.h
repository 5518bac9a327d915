// --describe: the tables the C++ owns, as JSON, for the tools built from them (Zorvex Studio's
// page, the example zorvex.ini).
#pragma once

#include <string>

namespace preview {

// {"keys": [...], "sections": [...], "icons": [...], "star": NAME, "sheetSizes": [...],
//  "scene": {...}, "missing": [...], "largestSide": N, "maxConfigBytes": N}; docs/preview.md
//  describes each field.
std::string describeTables();

}  // namespace preview
