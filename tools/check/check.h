// What zorvex-check finds in a game folder: the host, the plug-ins, the names they bind to, the
// icons and zorvex.ini, one line per finding. It reads files only.
#pragma once

#include <string>
#include <vector>

namespace zcheck {

struct Report {
    std::vector<std::string> lines;  // each starts with "ok: ", "note: " or "problem: "
    bool hasProblem() const;
};

// The readable declaration of a decorated name, or empty where the system offers none.
using Undecorate = std::string (*)(const std::string& decorated);

// The findings for the game folder (UTF-8), which the caller has found to be a readable folder.
Report checkGameFolder(const std::string& folder, Undecorate undecorate);

}  // namespace zcheck
