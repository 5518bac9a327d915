// What zorvex-check finds in a game folder: the host, the plug-ins, the names they bind to, the
// icons and zorvex.ini, one line per finding. It reads files only.
#pragma once

#include <functional>
#include <string>

namespace zcheck {

// The readable declaration of a decorated name, or empty where the system offers none.
using Undecorate = std::string (*)(const std::string& decorated);

// Takes each line as it is found; each starts with "ok: ", "problem: " or "note: " (worth
// knowing, and no problem).
using LineSink = std::function<void(const std::string& line)>;

// Writes the findings for the game folder (UTF-8), which the caller has found to be a readable
// folder, one line at a time; true when one of them is a problem.
bool checkGameFolder(const std::string& folder, Undecorate undecorate, const LineSink& write);

}  // namespace zcheck
