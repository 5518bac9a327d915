// The contact sheet of an icon set: every file of the plug-in's icon table and the star on one
// picture, each over a dark tile like the panel's box, with the ids that load it and its name.
#pragma once

#include <string>

namespace icons {

// Draws the set found under gameDir (at the table's relative paths) to a PNG at out; false with
// the reason in `error` when an icon cannot be read or the sheet cannot be written.
bool drawContactSheet(const std::string& gameDir, const std::string& out, std::string& error);

}  // namespace icons
