// Reads the installed icon package with nlohmann/json; every failure says which file and why.

#include "tools/make-icons/icon_library.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace icons {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The parsed file, or nothing with the reason in `error`.
std::optional<json> readJson(const fs::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + " is missing";
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    // Accepting only an object lets callers use value() on the result, which throws on any other
    // type.
    json parsed = json::parse(in, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        error = path.string() + " is not a JSON object";
        return std::nullopt;
    }
    return parsed;
}

// The string at `key` of `object`, or "" when there is none.
std::string text(const json& object, const char* key) {
    // A missing key, a value that is not a string and an empty string all look alike to the
    // caller, so one test for empty covers them.
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// An alias is followed first, and one step only: an alias of an alias finds no body and gives
// null. The pointer leads into this library's own map, so it must not outlive the library.
const std::string* IconLibrary::body(const std::string& name) const {
    auto alias = aliases.find(name);
    auto it = bodies.find(alias != aliases.end() ? alias->second : name);
    return it != bodies.end() ? &it->second : nullptr;
}

std::optional<IconLibrary> loadIconLibrary(const std::string& dir, const std::string& version,
                                           std::string& error) {
    const fs::path root = dir;
    const std::string install = " (scripts/install-deps.sh runs npm ci)";
    std::optional<json> package = readJson(root / "package.json", error);
    if (!package) {
        // Wraps readJson's reason and adds how to install the package. The faults of the other two
        // files come back without that hint, since by then the right package and version have been
        // found.
        error = "no icon library " + std::string(libraryPackage) + ": " + error + install;
        return std::nullopt;
    }
    IconLibrary library;
    library.version = text(*package, "version");
    // The version is compared as exact text, not as a range, so an upgrade of the package needs
    // the expected version changed with it.
    if (text(*package, "name") != libraryPackage || library.version != version) {
        error = (root / "package.json").string() + " is " + text(*package, "name") + " " +
                library.version + ", not " + libraryPackage + " " + version + install;
        return std::nullopt;
    }

    std::optional<json> info = readJson(root / "info.json", error);
    if (!info) return std::nullopt;
    library.setName = text(*info, "name");
    if (auto author = info->find("author"); author != info->end() && author->is_object()) {
        library.author = text(*author, "name");
        library.authorUrl = text(*author, "url");
    }
    if (auto licence = info->find("license"); licence != info->end() && licence->is_object()) {
        library.licence = text(*licence, "title");
        library.licenceUrl = text(*licence, "url");
    }
    // creditText puts these three into its sentences, so a set without one is refused here. The
    // two addresses are not required and may stay empty.
    if (library.setName.empty() || library.author.empty() || library.licence.empty()) {
        error = (root / "info.json").string() + " lacks the set's name, author or licence";
        return std::nullopt;
    }

    std::optional<json> set = readJson(root / "icons.json", error);
    if (!set) return std::nullopt;
    const double width = set->value("width", 512.0), height = set->value("height", 512.0);
    auto icons = set->find("icons");
    // `side` holds one number for both directions, so a set that is not square cannot be
    // represented.
    if (width != height || icons == set->end() || !icons->is_object()) {
        error = (root / "icons.json").string() + " holds no icons in a square";
        return std::nullopt;
    }
    library.side = width;
    // An icon without a size of its own takes the set's. In a set of 512, one that gives a width
    // of 640 is left out, and body() then returns null for it as for an unknown name.
    for (const auto& [name, icon] : icons->items())
        if (icon.is_object() && icon.contains("body") && icon["body"].is_string() &&
            icon.value("width", width) == width && icon.value("height", height) == height)
            library.bodies.emplace(name, icon["body"].get<std::string>());
    // The map keeps just the parent's name, so an alias with a second member, such as a flip or a
    // turn, is left out rather than drawn without it.
    if (auto aliases = set->find("aliases"); aliases != set->end() && aliases->is_object())
        for (const auto& [name, alias] : aliases->items())
            if (alias.is_object() && alias.size() == 1)
                library.aliases.emplace(name, text(alias, "parent"));
    return library;
}

// The Creative Commons address and the account of the changes are fixed text that does not follow
// `library`; a set under another licence, or a new way of altering icons, means editing them here.
std::string creditText(const IconLibrary& library) {
    return "The weapon icons are drawn from " + library.setName + ", an icon set by " +
           library.author + "\n(" + library.authorUrl + "), licensed under " + library.licence +
           "\n(https://creativecommons.org/licenses/by/3.0/; the set's licence text:\n" +
           library.licenceUrl + ").\n" +  //
           "Taken from the npm package " + libraryPackage + " " + library.version + ".\n" +
           "Zorvex renders each icon as a white silhouette with a dark outline (the star in\n" +
           "gold), turned, mirrored, cropped or combined with another icon of the set so that\n" +
           "every firearm points the same way.\n";
}

}  // namespace icons
