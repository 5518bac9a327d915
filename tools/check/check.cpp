// The checks of a game folder, in the order the report gives them: the host, the plug-ins, the
// names each plug-in imports from the host, the icons, zorvex.ini.
#include "tools/check/check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "hud/icon_table.h"
#include "settings/config.h"
#include "sim/host/escaped_text.h"
#include "sim/paint/raster.h"
#include "sim/paint/raster_shared.h"
#include "tools/check/pe_image.h"
#include "tools/check/platform.h"

namespace zcheck {

namespace {

constexpr char hostModule[] = "SAMPFUNCS.asi";
constexpr char standInProduct[] = "Zorvex preview stand-in";
// The first this many icon files missing, and as many damaged, are named; the rest counted.
constexpr std::size_t namedIcons = 10;
// Of the names the plug-in imports and the host lacks, the first this many get a line of their
// own, each with at most nearNames of the host's names for the same member; one line counts the
// rest. A host of any size and a plug-in of any imports so make a report of a few kilobytes.
constexpr std::size_t namedLacks = 50;
constexpr std::size_t nearNames = 3;
// An icon larger than this on a side is noted with the memory the game keeps it in.
constexpr std::uint32_t largeSide = 1024;

struct Plugin {
    const char* file;
    const char* role;
};
constexpr Plugin plugins[] = {
    {"zorvex.sf", "the HUD with the clock"},
    {"zorvex-lite.sf", "the HUD without the clock"},
};

enum class Read { ok, missing, tooLarge, unreadable };

struct FileBytes {
    Read status;
    std::string bytes;
    std::string why;  // unreadable: why, as "it is not a regular file"
};

// The file's bytes, at most limit of them: a larger file is refused, or with prefix its first
// limit bytes are read.
FileBytes readFile(const std::string& path, std::uintmax_t limit, bool prefix = false) {
    const PathStatus status = statusOf(path);
    if (status.kind == PathKind::none) return {Read::missing, {}, {}};
    if (status.kind != PathKind::file) return {Read::unreadable, {}, status.why};
    std::uintmax_t size = status.size;
    if (size > limit) {
        if (!prefix) return {Read::tooLarge, {}, {}};
        size = limit;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(openForReading(path), std::fclose);
    if (!in) return {Read::unreadable, {}, "it cannot be opened"};
    std::string bytes(std::size_t(size), '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), in.get()) != bytes.size()) {
        return {Read::unreadable, {}, "reading it failed"};
    }
    return {Read::ok, std::move(bytes), {}};
}

// The path of name in folder.
std::string pathIn(const std::string& folder, const std::string& name) {
#ifdef _WIN32
    const bool ended = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
#else
    const bool ended = !folder.empty() && folder.back() == '/';
#endif
    return folder.empty() || ended ? folder + name : folder + "/" + name;
}

bool exists(const std::string& path) { return statusOf(path).kind != PathKind::none; }

std::string joined(const std::vector<std::string>& items, std::size_t named) {
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < named; ++i) {
        if (i > 0) out += ", ";
        out += items[i];
    }
    if (items.size() > named) out += " and " + std::to_string(items.size() - named) + " more";
    return out;
}

std::size_t commonPrefix(std::string_view a, std::string_view b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// The host's names for the member a lacking import names, the nearest first: in the sorted
// names, those beside the import's place that share the longest start with it.
struct NearNames {
    std::vector<std::string_view> nearest;  // at most nearNames
    std::size_t count = 0;                  // all the names for the member
};

NearNames nearNamesOf(const std::vector<std::string>& sorted, std::string_view name) {
    const std::string_view prefix = memberPrefix(name);
    const auto starts = [&](const std::string& e) { return e.compare(0, prefix.size(), prefix); };
    const auto lo = std::partition_point(sorted.begin(), sorted.end(),
                                         [&](const std::string& e) { return starts(e) < 0; });
    const auto hi = std::partition_point(lo, sorted.end(),
                                         [&](const std::string& e) { return starts(e) == 0; });
    NearNames near;
    near.count = std::size_t(hi - lo);
    auto after = std::lower_bound(lo, hi, name,
                                  [](const std::string& e, std::string_view n) { return e < n; });
    auto before = after;
    while (near.nearest.size() < nearNames && (before != lo || after != hi)) {
        const bool takeBefore = after == hi || (before != lo && commonPrefix(*(before - 1), name) >=
                                                                    commonPrefix(*after, name));
        near.nearest.push_back(takeBefore ? *--before : *after++);
    }
    return near;
}

class Checker {
public:
    Checker(const std::string& folder, Undecorate undecorate, const LineSink& write)
        : folder_(folder), undecorate_(undecorate), write_(write) {}

    bool run() {
        const std::optional<std::vector<std::string>> hostExports = checkHost();
        checkPlugins(hostExports);
        checkIcons();
        checkConfig();
        return problem_;
    }

private:
    void ok(const std::string& text) { emit("ok: ", text); }
    // Worth knowing, and no problem.
    void note(const std::string& text) { emit("note: ", text); }
    void problem(const std::string& text) {
        problem_ = true;
        emit("problem: ", text);
    }
    // Names and texts from the files, the folder's name too, on one line and harmless to the
    // terminal, as the trace writes them.
    void emit(const char* kind, const std::string& text) {
        std::string line = kind;
        standin::appendEscaped(line, text, standin::KeptBytes::utf8);
        write_(line);
    }

    // A decorated name with, where the system reads it back, its declaration.
    std::string shown(const std::string& name) const {
        const std::string readable = undecorate_ ? undecorate_(name) : std::string();
        return readable.empty() || readable == name ? name : name + " (" + readable + ")";
    }

    // The host's export names, or nothing when there is no usable host.
    std::optional<std::vector<std::string>> checkHost() {
        const std::string inFolder = pathIn(folder_, hostModule);
        const std::string inScripts = pathIn(folder_, std::string("scripts/") + hostModule);
        const bool top = exists(inFolder), scripts = exists(inScripts);
        if (!top && !scripts) {
            problem("no SAMPFUNCS.asi in " + folder_ +
                    " nor in its scripts folder: is it the game folder? If it is, install "
                    "SAMPFUNCS");
            return std::nullopt;
        }
        if (top && scripts) {
            problem(
                "two hosts, SAMPFUNCS.asi and scripts/SAMPFUNCS.asi: the game loads both; "
                "keep one (this check reads SAMPFUNCS.asi)");
        }
        const std::string label = top ? "SAMPFUNCS.asi" : "scripts/SAMPFUNCS.asi";
        const FileBytes file = readFile(top ? inFolder : inScripts, maxImageBytes);
        if (file.status == Read::tooLarge) {
            problem(label + " is over 64 MiB, which no SAMPFUNCS is; reinstall SAMPFUNCS");
            return std::nullopt;
        }
        if (file.status != Read::ok) {
            problem(label + " cannot be read (" + file.why + ")");
            return std::nullopt;
        }
        PeImage image(reinterpret_cast<const unsigned char*>(file.bytes.data()), file.bytes.size());
        const auto product = image.versionString("ProductName");
        std::vector<std::string> exports = image.exportNames();
        if (!image.fault().empty()) {
            problem(label + " cannot be read as a 32-bit Windows DLL: " + image.fault() +
                    "; reinstall SAMPFUNCS");
            return std::nullopt;
        }
        if (!image.isDll()) {
            problem(label + " is a program, not a DLL; reinstall SAMPFUNCS");
            return std::nullopt;
        }
        if (product == standInProduct) {
            problem(
                "SAMPFUNCS.asi is Zorvex's preview stand-in, not SAMPFUNCS; reinstall SAMPFUNCS");
            return std::nullopt;
        }
        if (!image.hasExportTable() || exports.empty()) {
            problem(label + " exports nothing, which SAMPFUNCS does; reinstall SAMPFUNCS");
            return std::nullopt;
        }
        ok(label + " is a 32-bit Windows DLL with " + std::to_string(exports.size()) +
           " exported names");
        return exports;
    }

    void checkPlugins(const std::optional<std::vector<std::string>>& hostExports) {
        std::vector<const Plugin*> installed;
        for (const Plugin& plugin : plugins) {
            if (exists(pathIn(folder_, std::string("SAMPFUNCS/") + plugin.file))) {
                installed.push_back(&plugin);
            }
        }
        if (installed.empty()) {
            problem("no Zorvex plug-in: SAMPFUNCS holds neither zorvex.sf nor zorvex-lite.sf");
        } else if (installed.size() > 1) {
            problem(
                "both SAMPFUNCS/zorvex.sf and SAMPFUNCS/zorvex-lite.sf are installed: two "
                "panels would be drawn; delete one of them");
        } else {
            ok(std::string("SAMPFUNCS/") + installed[0]->file + " is the one Zorvex plug-in (" +
               installed[0]->role + ")");
        }
        for (const Plugin* plugin : installed) checkBinding(*plugin, hostExports);
    }

    void checkBinding(const Plugin& plugin,
                      const std::optional<std::vector<std::string>>& hostExports) {
        const std::string label = std::string("SAMPFUNCS/") + plugin.file;
        const FileBytes file = readFile(pathIn(folder_, label), maxImageBytes);
        if (file.status == Read::tooLarge) {
            problem(label + " is over 64 MiB, which no Zorvex plug-in is; unpack it again");
            return;
        }
        if (file.status != Read::ok) {
            problem(label + " cannot be read (" + file.why + ")");
            return;
        }
        PeImage image(reinterpret_cast<const unsigned char*>(file.bytes.data()), file.bytes.size());
        std::vector<std::string> imports = image.importsFrom(hostModule);
        if (!image.fault().empty() || !image.isDll()) {
            problem(label + " cannot be read as a 32-bit Windows DLL: " +
                    (image.fault().empty() ? std::string("it is a program") : image.fault()) +
                    "; unpack it again");
            return;
        }
        if (imports.empty()) {
            problem(label + " imports nothing from SAMPFUNCS.asi: it is no Zorvex plug-in");
            return;
        }
        if (!hostExports) return;  // the host's problem is already named

        std::vector<std::string> offered = *hostExports;
        std::sort(offered.begin(), offered.end());
        const auto isOffered = [&](const std::string& name) {
            return std::binary_search(offered.begin(), offered.end(), name);
        };
        std::set<std::string> seen;
        std::size_t found = 0;
        for (const std::string& name : imports) {
            if (seen.insert(name).second && isOffered(name)) ++found;
        }
        if (found == seen.size()) {
            ok("SAMPFUNCS.asi exports all " + std::to_string(seen.size()) + " names " +
               plugin.file + " imports");
            return;
        }
        if (found == 0) {
            problem("SAMPFUNCS.asi exports none of the " + std::to_string(seen.size()) + " names " +
                    plugin.file + " imports: it is not SAMPFUNCS");
            return;
        }
        seen.clear();
        std::size_t lacking = 0;
        for (const std::string& name : imports) {
            if (!seen.insert(name).second || isOffered(name)) continue;
            if (++lacking > namedLacks) continue;
            const NearNames near = nearNamesOf(offered, name);
            std::string has;
            for (const std::string_view e : near.nearest) {
                has += (has.empty() ? "" : ", ") + shown(std::string(e));
            }
            if (near.count > near.nearest.size()) {
                has += " (and " + std::to_string(near.count - near.nearest.size()) + " more)";
            }
            problem("SAMPFUNCS.asi lacks " + declaredMember(name) + " as " + plugin.file +
                    " imports it: " + shown(name) + "; " +
                    (has.empty() ? std::string("SAMPFUNCS.asi has no export of that member")
                                 : "SAMPFUNCS.asi has " + has));
        }
        if (lacking > namedLacks) {
            problem("SAMPFUNCS.asi lacks " + std::to_string(lacking - namedLacks) +
                    " more of the names " + plugin.file + " imports");
        }
    }

    void checkIcons() {
        std::vector<std::string> names;  // each file once, with the number of loads it gets
        std::vector<int> loads;
        const auto count = [&](const char* path) {
            const std::string name = std::string(path).substr(std::string(path).rfind('\\') + 1);
            const auto at = std::find(names.begin(), names.end(), name);
            if (at != names.end()) {
                ++loads[std::size_t(at - names.begin())];
            } else {
                names.push_back(name);
                loads.push_back(1);
            }
        };
        for (const IconRow& row : iconTable) count(row.path);
        count(starIconPath);
        const std::string icons = pathIn(folder_, "SAMPFUNCS/weapons_icons");
        if (!isReadableFolder(icons)) {
            problem("no SAMPFUNCS/weapons_icons folder: the " + std::to_string(names.size()) +
                    " icon files are missing");
            return;
        }
        std::vector<std::string> missing, damaged, large;
        std::uint64_t largeBytes = 0;
        std::size_t largeFiles = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string path = pathIn(icons, names[i]);
            const FileBytes file = readFile(path, standin::maxPngBytes);
            if (file.status == Read::missing) {
                missing.push_back(names[i]);
                continue;
            }
            if (file.status == Read::unreadable) {
                damaged.push_back("SAMPFUNCS/weapons_icons/" + names[i] + " cannot be read (" +
                                  file.why + ")");
                continue;
            }
            const std::string why = iconProblem(file, path);
            if (!why.empty()) {
                damaged.push_back("SAMPFUNCS/weapons_icons/" + names[i] +
                                  " does not decode: " + why);
                continue;
            }
            const auto* header = reinterpret_cast<const unsigned char*>(file.bytes.data()) + 16;
            const std::uint32_t width = be32(header), height = be32(header + 4);
            if (width <= largeSide && height <= largeSide) continue;
            // The game keeps a texture of 4 bytes a pixel for each load of the file.
            const std::uint64_t bytes = std::uint64_t(width) * height * 4 * loads[i];
            largeBytes += bytes;
            ++largeFiles;
            large.push_back(
                "SAMPFUNCS/weapons_icons/" + names[i] + " is " + std::to_string(width) + "x" +
                std::to_string(height) + " pixels: the game holds it in " + memoryText(bytes) +
                (loads[i] > 1 ? ", once for each of its " + std::to_string(loads[i]) + " loads"
                              : std::string()));
        }
        const std::string of = " of the " + std::to_string(names.size()) + " icon files: ";
        if (!missing.empty()) {
            problem("SAMPFUNCS/weapons_icons lacks " + std::to_string(missing.size()) + of +
                    joined(missing, namedIcons));
        }
        for (std::size_t i = 0; i < damaged.size() && i < namedIcons; ++i) problem(damaged[i]);
        if (damaged.size() > namedIcons) {
            problem("SAMPFUNCS/weapons_icons holds " + std::to_string(damaged.size() - namedIcons) +
                    " more icon files that do not decode");
        }
        if (missing.empty() && damaged.empty()) {
            ok("SAMPFUNCS/weapons_icons holds the " + std::to_string(names.size()) +
               " icon files, each a whole PNG");
        }
        for (std::size_t i = 0; i < large.size() && i < namedIcons; ++i) note(large[i]);
        if (largeFiles > 1) {
            note("the " + std::to_string(largeFiles) + " icon files larger than " +
                 std::to_string(largeSide) + " pixels on a side take " + memoryText(largeBytes) +
                 " in the game");
        }
    }

    // Why an icon file the game would load gives no texture, or empty: the painters' own check
    // of the file, then a full decode by the stand-in's own decoder.
    static std::string iconProblem(const FileBytes& file, const std::string& path) {
        if (file.status == Read::tooLarge) return "it is over 64 MiB";
        std::string why = standin::pngProblem(file.bytes);
        if (why.empty() && !standin::loadPng(path)) why = "its image data does not decode";
        return why;
    }

    static std::uint32_t be32(const unsigned char* b) {
        return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) |
               (std::uint32_t(b[2]) << 8) | b[3];
    }

    // KiB below a MiB, MiB below a GiB, then GiB with one decimal; each rounded.
    static std::string memoryText(std::uint64_t bytes) {
        char text[32];
        if (bytes < (std::uint64_t{1} << 20)) {
            std::snprintf(text, sizeof text, "%llu KiB",
                          static_cast<unsigned long long>((bytes + 512) >> 10));
        } else if (bytes < (std::uint64_t{1} << 30)) {
            std::snprintf(text, sizeof text, "%llu MiB",
                          static_cast<unsigned long long>((bytes + (1 << 19)) >> 20));
        } else {
            std::snprintf(text, sizeof text, "%.1f GiB", double(bytes) / double(1 << 30));
        }
        return text;
    }

    void checkConfig() {
        if (exists(pathIn(folder_, "zorvex.ini"))) {
            problem(
                "zorvex.ini in the game folder is never read: it belongs in SAMPFUNCS, as "
                "SAMPFUNCS/zorvex.ini");
        }
        // As the plug-in reads it: one byte more than the largest file it takes.
        const FileBytes file =
            readFile(pathIn(folder_, "SAMPFUNCS/zorvex.ini"), maxConfigBytes + 1, true);
        if (file.status == Read::missing) {
            ok("no zorvex.ini: the default layout");
            return;
        }
        if (file.status != Read::ok) {
            problem("SAMPFUNCS/zorvex.ini cannot be read (" + file.why + ")");
            return;
        }
        ConfigProblem notice;
        const Config config = parseConfig(file.bytes.data(), file.bytes.size(), notice);
        if (notice.text[0] != '\0') {
            problem(notice.text);
            return;
        }
        const std::string changes = settingsText(config);
        ok("SAMPFUNCS/zorvex.ini sets " +
           (changes.empty() ? std::string("nothing: the default layout") : changes));
    }

    // The settings that differ from the defaults, as "key = value, ...", each key as the
    // notices name it.
    static std::string settingsText(const Config& config) {
        char text[2048];
        describeChanges(config, text, sizeof text);
        return text;
    }

    std::string folder_;
    Undecorate undecorate_;
    const LineSink& write_;
    bool problem_ = false;
};

}  // namespace

bool checkGameFolder(const std::string& folder, Undecorate undecorate, const LineSink& write) {
    return Checker(folder, undecorate, write).run();
}

}  // namespace zcheck
