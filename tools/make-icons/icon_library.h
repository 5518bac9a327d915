// The icon library the weapon art comes from: the npm package @iconify-json/game-icons, as
// `npm ci` installs it under node_modules/. Reads its package.json (name and version), its
// info.json (the set's name, author and licence, for the credit) and its icons.json (each icon's
// SVG body in one square).
#pragma once

#include <map>
#include <optional>
#include <string>

namespace icons {

inline constexpr const char* libraryPackage = "@iconify-json/game-icons";

struct IconLibrary {
    std::string version;
    std::string setName;
    std::string author, authorUrl;
    std::string licence, licenceUrl;
    double side = 512;                           // every body is drawn in this square
    std::map<std::string, std::string> bodies;   // by icon name
    std::map<std::string, std::string> aliases;  // another name -> the icon's name

    // The icon's SVG body, or null when the set has no icon of that name.
    const std::string* body(const std::string& name) const;
};

// The package in folder dir, or nothing with the reason in `error` when it is missing, is
// another package or another version than `version`, or cannot be read.
std::optional<IconLibrary> loadIconLibrary(const std::string& dir, const std::string& version,
                                           std::string& error);

// The text of CREDITS.txt: the set, its authors, its licence, where it comes from and what the
// build changed.
std::string creditText(const IconLibrary& library);

}  // namespace icons
