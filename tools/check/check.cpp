// The checks of a game folder, in the order the report gives them: the host, the plug-ins, the
// names each plug-in imports from the host, the icons, zorvex.ini. Names are matched without
// regard to case, as Windows does, so the report is the same on every system.
#include "tools/check/check.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "host/escaped_text.h"
#include "hud/icon_table.h"
#include "settings/config.h"
#include "settings/config_bytes.h"
#include "tools/check/example_ini.h"
#include "tools/check/pe_image.h"
#include "tools/check/platform.h"
#include "tools/check/png_file.h"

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
// An icon larger than this on a side is noted with the memory the game keeps it in, and one
// smaller than smallSide as a picture the panel cannot show.
constexpr std::uint32_t largeSide = 1024;
constexpr std::uint32_t smallSide = 16;
// The first bytes of a file read to tell whether it is a Windows image: the whole of most small
// files, in one read.
constexpr std::size_t firstBytes = 4096;
// The largest icon file the game's loader reads.
constexpr std::uintmax_t maxIconBytes = std::uintmax_t{64} << 20;

// The two builds, each under its own name, told apart by their version resource.
struct Build {
    const char* file;
    const char* description;  // the version resource's FileDescription
    const char* role;         // under its own name
    const char* strayRole;    // under the other build's name
};
constexpr Build builds[] = {
    {"zorvex.sf", "Zorvex HUD with clock", "the HUD with the clock",
     "the clock build, with the clock"},
    {"zorvex-lite.sf", "Zorvex HUD without clock", "the HUD without the clock",
     "the lite build, without the clock"},
};

// The zip's other files, and the settings file's near misses, which the search for a plug-in
// under another name passes over.
constexpr const char* notPlugins[] = {
    "zorvex-check.exe", "zorvex-install.txt", "zorvex-example.ini", "zorvex.ini",
    "zorvex.ini.txt",   "zorvex.ini.ini",     "zorvex.txt"};
// Names a player's editor gives zorvex.ini by mistake.
constexpr const char* configMisnames[] = {"zorvex.ini.txt", "zorvex.ini.ini", "zorvex.txt"};

char folded(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The same name to Windows, which folds case (ASCII is all the check's own names use).
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return folded(x) == folded(y);
           });
}

bool startsWithFolded(const std::string& name, const std::string& prefix) {
    return name.size() >= prefix.size() && sameName(name.substr(0, prefix.size()), prefix);
}

bool endsWithFolded(const std::string& name, const std::string& suffix) {
    return name.size() >= suffix.size() &&
           sameName(name.substr(name.size() - suffix.size()), suffix);
}

// What the system's refusal means, and what to do about it.
std::string refusalText(const Refusal& refusal, bool many = false) {
    switch (refusal.kind) {
        case Refusal::Kind::denied:
            return std::string("permission denied; give your Windows user the right to read ") +
                   (many ? "them" : "it") + " (Properties, Security) and run the check again";
        case Refusal::Kind::inUse:
            return "in use by another program; close that program and run the check again";
        case Refusal::Kind::notAFile: return refusal.text;
        default:
            return refusal.text + "; run the check again, and unpack the zip again if this stays";
    }
}

enum class Read { ok, missing, tooLarge, notAFile, refused };

struct FileBytes {
    Read status;
    std::string bytes;
    Refusal refusal;  // of refused
};

// The file's bytes, at most limit of them: a larger file is refused, or with prefix its first
// limit bytes are read.
FileBytes readFile(const std::string& path, std::uintmax_t limit, bool prefix = false) {
    const PathStatus status = statusOf(path);
    if (status.kind == PathKind::none) {
        if (status.refusal.kind == Refusal::Kind::missing) return {Read::missing, {}, {}};
        return {Read::refused, {}, status.refusal};
    }
    if (status.kind != PathKind::file) return {Read::notAFile, {}, status.refusal};
    std::uintmax_t size = status.size;
    if (size > limit) {
        if (!prefix) return {Read::tooLarge, {}, {}};
        size = limit;
    }
    const OpenFile opened = openForReading(path);
    if (opened.file == nullptr) {
        if (opened.refusal.kind == Refusal::Kind::missing) return {Read::missing, {}, {}};
        return {Read::refused, {}, opened.refusal};
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(opened.file, std::fclose);
    std::string bytes(std::size_t(size), '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), in.get()) != bytes.size()) {
        return {Read::refused, {}, {Refusal::Kind::other, "it ends before its size"}};
    }
    return {Read::ok, std::move(bytes), {}};
}

// Why a file that is there gives no bytes: the system's reason, or what it is instead.
std::string unreadText(const FileBytes& file, bool many = false) {
    return refusalText(file.refusal, many);
}

// The last part of an icon's path.
std::string fileName(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

// The path of name in folder.
std::string pathIn(const std::string& folder, const std::string& name) {
#ifdef _WIN32
    const bool ended = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
#else
    const bool ended = !folder.empty() && folder.back() == '/';
#endif
    return folder.empty() || ended ? folder + name : folder + "/" + name;
}

// The items as "a, b and c", the first of them named and the rest counted.
std::string listed(const std::vector<std::string>& items, std::size_t named = 10) {
    std::string out;
    const std::size_t shown = std::min(items.size(), named);
    for (std::size_t i = 0; i < shown; ++i) {
        out += (i == 0 ? "" : i + 1 == shown && shown == items.size() ? " and " : ", ") + items[i];
    }
    if (items.size() > shown) out += " and " + std::to_string(items.size() - shown) + " more";
    return out;
}

std::string joined(const std::vector<std::string>& items, std::size_t named) {
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < named; ++i) {
        if (i > 0) out += ", ";
        out += items[i];
    }
    if (items.size() > named) out += " and " + std::to_string(items.size() - named) + " more";
    return out;
}

// The Zorvex build the image's version resource names, or null.
const Build* buildOf(PeImage& image) {
    if (image.versionString("ProductName") != std::optional<std::string>("Zorvex")) return nullptr;
    const std::optional<std::string> description = image.versionString("FileDescription");
    if (!image.fault().empty() || !description) return nullptr;
    for (const Build& build : builds) {
        if (*description == build.description) return &build;
    }
    return nullptr;
}

// The text with its line ends as LF, to compare files a Windows editor may have rewritten.
std::string unixLines(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') out += text[i];
    }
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

    // Started in SAMPFUNCS itself (the program moved there): the game folder that holds it,
    // which this says it checks instead.
    std::optional<std::string> gameAbove() {
        const std::optional<Parent> parent = parentOf(folder_);
        if (!parent || !sameName(parent->name, "SAMPFUNCS") || present(hostModule) ||
            statusOf(located("SAMPFUNCS")).kind == PathKind::folder) {
            return std::nullopt;
        }
        note("this is the SAMPFUNCS folder; the check reads the game folder above it, " +
             parent->folder);
        return parent->folder;
    }

    bool run() {
        if (unpackedInsideGame()) return problem_;
        const std::optional<std::vector<std::string>> hostExports = checkHost();
        if (!sampfuncsListed()) return problem_;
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

    // A folder's entries in name order, and what each is; none when it cannot be listed.
    struct Listing {
        std::vector<std::string> names;
        std::vector<PathKind> kinds;
    };
    const Listing& listingOf(const std::string& folder) {
        const auto known = listings_.find(folder);
        if (known != listings_.end()) return known->second;
        FolderEntries entries = listFolder(folder);
        std::vector<std::size_t> order(entries.names.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return entries.names[a] < entries.names[b];
        });
        Listing listing;
        for (const std::size_t i : order) {
            listing.names.push_back(std::move(entries.names[i]));
            listing.kinds.push_back(i < entries.kinds.size() ? entries.kinds[i] : PathKind::none);
        }
        return listings_.emplace(folder, std::move(listing)).first->second;
    }
    const std::vector<std::string>& entriesOf(const std::string& folder) {
        return listingOf(folder).names;
    }

    // The path of relative ('/' between its parts) in the game folder, each part the folder's
    // entry of that name without regard to case, the exact name first; a part no entry matches
    // stays as given.
    std::string located(const std::string& relative) {
        std::string path = folder_;
        for (std::size_t start = 0;;) {
            const std::size_t slash = relative.find('/', start);
            const std::string part = relative.substr(start, slash - start);
            const std::vector<std::string>& names = entriesOf(path);
            std::string match = part;
            if (!std::binary_search(names.begin(), names.end(), part)) {
                const auto same =
                    std::find_if(names.begin(), names.end(),
                                 [&](const std::string& n) { return sameName(n, part); });
                if (same != names.end()) match = *same;
            }
            path = pathIn(path, match);
            if (slash == std::string::npos) return path;
            start = slash + 1;
        }
    }

    // A file is there: only a file is a host, a plug-in or a settings file to the game.
    bool present(const std::string& relative) {
        return statusOf(located(relative)).kind == PathKind::file;
    }

    // What stands at a name the game loads: a file, nothing, or what it is instead.
    struct Place {
        std::string label;
        PathStatus status;
        bool file() const { return status.kind == PathKind::file; }
        bool missing() const {
            return status.kind == PathKind::none && status.refusal.kind == Refusal::Kind::missing;
        }
        // Why it is no file the game loads, of what is neither.
        std::string why() const { return refusalText(status.refusal); }
    };
    Place place(const std::string& relative) { return {relative, statusOf(located(relative))}; }

    // The places that are neither a file nor missing, each named with what it is.
    void noteUnloaded(const std::vector<Place>& places) {
        for (const Place& at : places) {
            if (at.file() || at.missing()) continue;
            // A folder that may not be read hides whether anything of the name is in it.
            if (at.status.kind == PathKind::none) {
                note("whether " + at.label + " is there cannot be told: " + at.why());
            } else {
                note(at.label + " is not loaded by the game: " + at.why());
            }
        }
    }

    // The game folder's path and its last part, or nothing for a root.
    struct Parent {
        std::string folder, name;
    };
    std::optional<Parent> parentOf(std::string path) const {
        const auto separator = [](char c) {
#ifdef _WIN32
            return c == '/' || c == '\\';
#else
            return c == '/';
#endif
        };
        while (path.size() > 1 && separator(path.back())) path.pop_back();
        std::size_t at = path.size();
        while (at > 0 && !separator(path[at - 1])) --at;
        const std::string name = path.substr(at);
        if (name.empty() || name == "." || name == ".." || name.back() == ':') return std::nullopt;
        while (at > 1 && separator(path[at - 1]) && path[at - 2] != ':') --at;
        return Parent{at == 0 ? std::string(".") : path.substr(0, at), name};
    }

    // The check run in a folder that holds the zip's files, inside a game folder that holds
    // SAMPFUNCS: Windows' Extract All unpacks a zip into a folder of the zip's name.
    bool unpackedInsideGame() {
        if (present(hostModule) || present(std::string("scripts/") + hostModule)) return false;
        if (!present("SAMPFUNCS/zorvex.sf") && !present("SAMPFUNCS/zorvex-lite.sf")) return false;
        const std::optional<Parent> parent = parentOf(folder_);
        if (!parent) return false;
        if (statusOf(pathIn(parent->folder, hostModule)).kind != PathKind::file &&
            statusOf(pathIn(parent->folder, std::string("scripts/") + hostModule)).kind !=
                PathKind::file) {
            return false;
        }
        problem(parent->name +
                " holds the zip's files, unpacked into a folder of their own (as "
                "Windows' Extract All does) inside the game folder " +
                parent->folder + ": move everything in " + parent->name +
                " up into the game folder");
        return true;
    }

    // SAMPFUNCS as a folder whose entries can be read, or missing, which the plug-in's lines
    // tell; else one line with why, and nothing guessed about what it holds.
    bool sampfuncsListed() {
        const Place at = place("SAMPFUNCS");
        if (at.missing()) return true;
        if (at.status.kind == PathKind::folder) {
            const Refusal listing = listFolder(located("SAMPFUNCS")).refusal;
            if (listing.kind == Refusal::Kind::none) return true;
            problem("SAMPFUNCS cannot be listed: " + refusalText(listing));
        } else if (at.file()) {
            problem(
                "SAMPFUNCS is a file, not a folder: delete it and unpack the zip into the "
                "game folder again");
        } else if (at.status.brokenLink) {
            problem(
                "SAMPFUNCS is a link that leads to no folder: delete it and unpack the zip "
                "into the game folder again");
        } else {
            problem("SAMPFUNCS cannot be listed: " + at.why());
        }
        return false;
    }

    // The host's export names, or nothing when there is no usable host.
    std::optional<std::vector<std::string>> checkHost() {
        const std::vector<Place> hosts = {place(hostModule),
                                          place(std::string("scripts/") + hostModule)};
        const bool top = hosts[0].file(), scripts = hosts[1].file();
        if (!top && !scripts) {
            for (const Place& at : hosts) {
                if (at.file() || at.missing()) continue;
                problem(at.label + " cannot be read: " + at.why());
                return std::nullopt;
            }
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
        noteUnloaded(hosts);
        const std::string label = top ? "SAMPFUNCS.asi" : "scripts/SAMPFUNCS.asi";
        const FileBytes file = readFile(located(label), maxImageBytes);
        if (file.status == Read::tooLarge) {
            problem(label + " is over 64 MiB, which no SAMPFUNCS is; reinstall SAMPFUNCS");
            return std::nullopt;
        }
        if (file.status != Read::ok) {
            problem(label + " cannot be read: " + unreadText(file));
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

    // A plug-in the host loads: a file in SAMPFUNCS named .sf, under its own name or, when its
    // version resource says it is one, under any other.
    struct Copy {
        std::string name;
        const Build* named;  // the build whose name it has, or null
        const Build* build;  // the build its version resource names, or null
    };

    void checkPlugins(const std::optional<std::vector<std::string>>& hostExports) {
        std::vector<Copy> copies;
        std::vector<Place> unloaded;  // what else stands at the plug-ins' own names
        for (const Build& build : builds) {
            const Place at = place(std::string("SAMPFUNCS/") + build.file);
            if (at.file()) {
                copies.push_back({build.file, &build, nullptr});
            } else if (!at.missing()) {
                unloaded.push_back(at);
            }
        }
        const std::string sampfuncs = located("SAMPFUNCS");
        const Listing& listing = listingOf(sampfuncs);
        for (std::size_t i = 0; i < listing.names.size(); ++i) {
            const std::string& name = listing.names[i];
            const bool own = std::any_of(copies.begin(), copies.end(),
                                         [&](const Copy& c) { return sameName(c.name, name); });
            if (own || listing.kinds[i] != PathKind::file || !endsWithFolded(name, ".sf")) continue;
            const std::string path = pathIn(sampfuncs, name);
            if (const Build* build = buildInFile(path, leadingBytes(path, firstBytes))) {
                copies.push_back({name, nullptr, build});
            }
        }
        if (copies.empty()) {
            for (const Place& at : unloaded) problem(at.label + " cannot be read: " + at.why());
            if (!unloaded.empty()) return;
            problem("no Zorvex plug-in: SAMPFUNCS holds neither zorvex.sf nor zorvex-lite.sf");
            findStrayPlugins();
            findUnpackedFolder();
            return;
        }
        noteUnloaded(unloaded);
        if (copies.size() > 1) tellCopies(copies);
        for (const Copy& copy : copies) checkPlugin(copy, copies.size() == 1, hostExports);
    }

    // Two or more plug-ins, each of which the game loads and draws a panel for: all are named,
    // and those to delete; the one kept is under its own name where one is.
    void tellCopies(const std::vector<Copy>& copies) {
        if (copies.size() == 2 && copies[0].named != nullptr && copies[1].named != nullptr) {
            problem(
                "both SAMPFUNCS/zorvex.sf and SAMPFUNCS/zorvex-lite.sf are installed: two "
                "panels would be drawn; delete one of them");
            return;
        }
        std::vector<std::string> names, deleted;
        for (const Copy& copy : copies) {
            names.push_back(copy.name);
            if (&copy != &copies[0]) deleted.push_back(copy.name);
        }
        const std::string count = std::to_string(copies.size());
        problem("SAMPFUNCS holds " + count + " copies of Zorvex's plug-in, " + listed(names) +
                ": the game loads each and draws " + count + " panels; delete " + listed(deleted));
    }

    // The plug-in read, then named by what its version resource says it is, then its bindings.
    void checkPlugin(const Copy& copy, bool alone,
                     const std::optional<std::vector<std::string>>& hostExports) {
        const std::string label = "SAMPFUNCS/" + copy.name;
        const FileBytes file = readFile(located(label), maxImageBytes);
        if (file.status == Read::tooLarge) {
            problem(label + " is over 64 MiB, which no Zorvex plug-in is; unpack it again");
            return;
        }
        if (file.status != Read::ok) {
            problem(label + " cannot be read: " + unreadText(file));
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
        if (alone) {
            // A copy under another name was found by its version resource.
            const Build* build = copy.named == nullptr ? copy.build : buildOf(image);
            const std::string role = build == nullptr ? "a build its version resource does not name"
                                     : build == copy.named || copy.named == nullptr
                                         ? build->role
                                         : build->strayRole;
            ok(label + " is the one Zorvex plug-in (" + role + ")");
            if (copy.named == nullptr) {
                note("rename " + label + " to " + copy.build->file +
                     ", so that the next update replaces it");
            }
        }
        if (hostExports) checkBinding(copy.name, imports, *hostExports);
    }

    void checkBinding(const std::string& plugin, const std::vector<std::string>& imports,
                      const std::vector<std::string>& hostExports) {
        std::vector<std::string> offered = hostExports;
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
            ok("SAMPFUNCS.asi exports all " + std::to_string(seen.size()) + " names " + plugin +
               " imports");
            return;
        }
        if (found == 0) {
            problem("SAMPFUNCS.asi exports none of the " + std::to_string(seen.size()) + " names " +
                    plugin + " imports: it is not SAMPFUNCS");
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
            problem("SAMPFUNCS.asi lacks " + declaredMember(name) + " as " + plugin +
                    " imports it: " + shown(name) + "; " +
                    (has.empty() ? std::string("SAMPFUNCS.asi has no export of that member")
                                 : "SAMPFUNCS.asi has " + has));
        }
        if (lacking > namedLacks) {
            problem("SAMPFUNCS.asi lacks " + std::to_string(lacking - namedLacks) +
                    " more of the names " + plugin + " imports");
        }
    }

    // No plug-in under its own name: a file in the game folder, scripts/ or SAMPFUNCS/ whose
    // version resource names a Zorvex build, or whose name starts with "zorvex", is named with
    // what to do with it.
    void findStrayPlugins() {
        // As many as the lacking names, then a count: a folder of many such files stays a
        // report of a few kilobytes.
        std::size_t strays = 0;
        const auto stray = [&](const std::string& text) {
            if (++strays <= namedLacks) problem(text);
        };
        for (const std::string where : {"", "scripts/", "SAMPFUNCS/"}) {
            const std::string folder = where.empty() ? folder_ : located(where);
            const Listing& listing = listingOf(folder);
            for (std::size_t i = 0; i < listing.names.size(); ++i) {
                const std::string& name = listing.names[i];
                const bool ours = std::any_of(std::begin(notPlugins), std::end(notPlugins),
                                              [&](const char* n) { return sameName(name, n); });
                if (ours || listing.kinds[i] != PathKind::file) continue;
                const std::string label = where + name;
                const std::string path = pathIn(folder, name);
                const std::string start = leadingBytes(path, firstBytes);
                // Listed as a file, yet none to read: Wine lists a FIFO so, at times.
                if (start.empty() && statusOf(path).kind != PathKind::file) continue;
                const Build* build = buildInFile(path, start);
                if (build == nullptr) {
                    if (startsWithFolded(name, "zorvex")) {
                        stray(label +
                              " is named like Zorvex's plug-in but is no Zorvex build: unpack "
                              "the zip into the game folder again");
                    }
                } else if (where == "SAMPFUNCS/") {
                    stray(label + " is Zorvex's plug-in under another name: rename it " +
                          build->file);
                } else if (sameName(name, build->file)) {
                    stray(label +
                          " is Zorvex's plug-in in the wrong folder: move it into SAMPFUNCS");
                } else {
                    stray(label +
                          " is Zorvex's plug-in in the wrong folder and under another name: move "
                          "it into SAMPFUNCS as SAMPFUNCS/" +
                          build->file);
                }
            }
        }
        if (strays > namedLacks) {
            problem(std::to_string(strays - namedLacks) +
                    " more files in the game folder, scripts and SAMPFUNCS are named like "
                    "Zorvex's plug-in or are one");
        }
    }

    // No plug-in, and a folder of the game folder holding the zip's files: Windows' Extract All
    // unpacks a zip into a folder of the zip's name.
    void findUnpackedFolder() {
        const Listing& listing = listingOf(folder_);
        for (std::size_t i = 0; i < listing.names.size(); ++i) {
            const std::string& name = listing.names[i];
            if (listing.kinds[i] != PathKind::folder) continue;
            const std::string inside = pathIn(pathIn(folder_, name), "SAMPFUNCS");
            const bool zip = std::any_of(std::begin(builds), std::end(builds), [&](const Build& b) {
                return statusOf(pathIn(inside, b.file)).kind == PathKind::file;
            });
            if (!zip) continue;
            problem(name +
                    " holds the zip's files, unpacked into a folder of their own (as "
                    "Windows' Extract All does): move everything in " +
                    name + " up into the game folder");
            return;
        }
    }

    // The Zorvex build the file is, by its version resource; null for any other file. bytes are
    // its first firstBytes; only a Windows image larger than that is read whole, since the game
    // folder's other files may be large.
    static const Build* buildInFile(const std::string& path, std::string bytes) {
        // Shorter than a DOS header, no Windows image.
        if (bytes.size() < 64 || bytes.compare(0, 2, "MZ") != 0) return nullptr;
        if (bytes.size() == firstBytes) {
            FileBytes file = readFile(path, maxImageBytes);
            if (file.status != Read::ok) return nullptr;
            bytes = std::move(file.bytes);
        }
        PeImage image(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        return image.fault().empty() && image.isDll() ? buildOf(image) : nullptr;
    }

    void checkIcons() {
        std::vector<std::string> names;  // each file once, with the number of loads it gets
        std::vector<int> loads;
        const auto count = [&](const char* path) {
            const std::string name = fileName(path);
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
        const std::string icons = located("SAMPFUNCS/weapons_icons");
        const PathStatus folder = statusOf(icons);
        if (folder.kind == PathKind::none && folder.refusal.kind == Refusal::Kind::missing) {
            if (findMisplacedIcons(names)) return;
            problem("no SAMPFUNCS/weapons_icons folder: the " + std::to_string(names.size()) +
                    " icon files are missing; unpack the zip into the game folder again");
            return;
        }
        if (folder.kind != PathKind::folder && folder.kind != PathKind::none) {
            problem("SAMPFUNCS/weapons_icons is no folder: " +
                    (folder.kind == PathKind::file ? std::string("it is a file")
                                                   : refusalText(folder.refusal)) +
                    "; delete it and unpack the zip into the game folder again");
            return;
        }
        std::vector<std::string> missing, damaged, squeezed, large, small;
        // The files that cannot be read, by the reason, with one of them to tell it.
        std::map<std::string, std::pair<FileBytes, std::vector<std::string>>> unread;
        std::uint64_t largeBytes = 0;
        std::size_t largeFiles = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string path = located("SAMPFUNCS/weapons_icons/" + names[i]);
            const FileBytes file = readFile(path, maxIconBytes);
            if (file.status == Read::missing) {
                missing.push_back(names[i]);
                continue;
            }
            if (file.status == Read::refused || file.status == Read::notAFile) {
                auto& group = unread.try_emplace(unreadText(file), file, std::vector<std::string>())
                                  .first->second;
                group.second.push_back(names[i]);
                continue;
            }
            const PngFile png = file.status == Read::tooLarge ? PngFile{"it is over 64 MiB"}
                                                              : readPngFile(file.bytes);
            if (!png.problem.empty()) {
                damaged.push_back("SAMPFUNCS/weapons_icons/" + names[i] +
                                  " does not decode: " + png.problem +
                                  "; unpack the zip again, or save your picture again as PNG");
                continue;
            }
            const std::uint32_t width = png.width, height = png.height;
            if (width < smallSide || height < smallSide) {
                small.push_back("SAMPFUNCS/weapons_icons/" + names[i] + " is " +
                                std::to_string(width) + "x" + std::to_string(height) +
                                " pixels: under " + std::to_string(smallSide) +
                                " on a side, the panel draws it as a blur or a solid block; "
                                "save it at " +
                                std::to_string(smallSide) + " pixels a side or more");
            }
            if (width != height) {
                squeezed.push_back(names[i] + " (" + std::to_string(width) + " x " +
                                   std::to_string(height) + ")");
            }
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
        // A folder that may not be listed hides whether its files are there at all.
        const Refusal listing = listFolder(icons).refusal;
        const std::size_t read = names.size() - missing.size() - unreadCount(unread);
        if (listing.kind != Refusal::Kind::none && read == 0) {
            problem("SAMPFUNCS/weapons_icons cannot be listed: " + refusalText(listing));
            return;
        }
        const std::string of = " of the " + std::to_string(names.size()) + " icon files";
        if (!missing.empty()) {
            problem("SAMPFUNCS/weapons_icons lacks " + std::to_string(missing.size()) + of + ": " +
                    joined(missing, namedIcons) + "; the panel shows " + unseen(missing) +
                    ": unpack the zip into the game folder again to restore " +
                    (missing.size() == 1 ? "it" : "them"));
        }
        for (const auto& [reason, group] : unread) {
            const std::vector<std::string>& them = group.second;
            problem("SAMPFUNCS/weapons_icons holds " + std::to_string(them.size()) + of +
                    " that cannot be read (" + joined(them, namedIcons) +
                    "): " + unreadText(group.first, them.size() > 1));
        }
        for (std::size_t i = 0; i < damaged.size() && i < namedIcons; ++i) problem(damaged[i]);
        if (damaged.size() > namedIcons) {
            problem("SAMPFUNCS/weapons_icons holds " + std::to_string(damaged.size() - namedIcons) +
                    " more icon files that do not decode");
        }
        if (missing.empty() && damaged.empty() && unread.empty()) {
            ok("SAMPFUNCS/weapons_icons holds the " + std::to_string(names.size()) +
               " icon files, each a whole PNG");
        }
        if (!squeezed.empty()) {
            note("SAMPFUNCS/weapons_icons holds " + std::to_string(squeezed.size()) + of +
                 " that are not square, which the panel draws squeezed into its square: " +
                 joined(squeezed, namedIcons));
        }
        for (std::size_t i = 0; i < small.size() && i < namedIcons; ++i) note(small[i]);
        if (small.size() > namedIcons) {
            note("SAMPFUNCS/weapons_icons holds " + std::to_string(small.size() - namedIcons) +
                 " more icon files under " + std::to_string(smallSide) + " pixels on a side");
        }
        for (std::size_t i = 0; i < large.size() && i < namedIcons; ++i) note(large[i]);
        if (largeFiles > 1) {
            note("the " + std::to_string(largeFiles) + " icon files larger than " +
                 std::to_string(largeSide) + " pixels on a side take " + memoryText(largeBytes) +
                 " in the game");
        }
    }

    // How many of the icon files the folder holds, by name without regard to case.
    std::size_t iconsIn(const std::string& folder, const std::vector<std::string>& names) {
        std::set<std::string> held;
        for (std::string name : entriesOf(folder)) {
            std::transform(name.begin(), name.end(), name.begin(), folded);
            held.insert(std::move(name));
        }
        return std::size_t(std::count_if(names.begin(), names.end(),
                                         [&](const std::string& n) { return held.count(n) > 0; }));
    }

    // No icon folder: the icons unpacked into SAMPFUNCS itself, or into a folder there of
    // another name; each place that holds some is named with what to do. False when none does.
    bool findMisplacedIcons(const std::vector<std::string>& names) {
        const std::string sampfuncs = located("SAMPFUNCS");
        const std::string of = " of the " + std::to_string(names.size()) + " icon files";
        bool found = false;
        if (const std::size_t here = iconsIn(sampfuncs, names)) {
            problem("SAMPFUNCS holds " + std::to_string(here) + of +
                    " itself, and the game looks for them only in SAMPFUNCS/weapons_icons: make "
                    "that folder and move them into it");
            found = true;
        }
        const Listing& listing = listingOf(sampfuncs);
        for (std::size_t i = 0; i < listing.names.size(); ++i) {
            if (listing.kinds[i] != PathKind::folder) continue;
            const std::string& name = listing.names[i];
            const std::string inside = pathIn(sampfuncs, name);
            if (const std::size_t held = iconsIn(inside, names)) {
                problem("no SAMPFUNCS/weapons_icons folder, but SAMPFUNCS/" + name + " holds " +
                        std::to_string(held) + of + ": rename it weapons_icons");
                found = true;
            }
        }
        return found;
    }

    template <typename Groups>
    static std::size_t unreadCount(const Groups& groups) {
        std::size_t count = 0;
        for (const auto& group : groups) count += group.second.second.size();
        return count;
    }

    // What the panel shows in place of the missing icon files.
    static std::string unseen(const std::vector<std::string>& missing) {
        const bool stars =
            std::find(missing.begin(), missing.end(), fileName(starIconPath)) != missing.end();
        const std::size_t weapons = missing.size() - (stars ? 1 : 0);
        std::string out;
        if (weapons > 0) {
            out = weapons == 1 ? "no picture for that weapon" : "no picture for those weapons";
        }
        if (stars) out += std::string(out.empty() ? "" : " and ") + "no wanted stars";
        return out;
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
        if (present("zorvex.ini")) {
            problem(
                "zorvex.ini in the game folder is never read: it belongs in SAMPFUNCS, as "
                "SAMPFUNCS/zorvex.ini");
        }
        const FileBytes file = readConfig(located("SAMPFUNCS/zorvex.ini"));
        if (file.status == Read::missing) {
            findConfigMisnames();
            ok("no zorvex.ini: the default layout");
            return;
        }
        if (file.status != Read::ok) {
            problem("SAMPFUNCS/zorvex.ini cannot be read: " + unreadText(file));
            return;
        }
        // Every bad line, each as the plug-in's notice names it when it is the only one.
        ConfigProblem notice;
        std::vector<std::string> badLines;
        auto take = [&badLines](const BadLine& line) { badLines.push_back(line.text); };
        const Config config =
            parseConfig(file.bytes.data(), file.bytes.size(), notice, badLinesTo(take));
        if (notice.text[0] != '\0') {
            if (badLines.empty()) badLines.push_back(notice.text);
            for (const std::string& line : badLines) problem(line);
            const std::string_view zero = "zorvex.ini is not text (byte 0x00 ";
            if (std::string_view(notice.text).substr(0, zero.size()) == zero &&
                looksLikeUtf16(file.bytes)) {
                note(
                    "SAMPFUNCS/zorvex.ini looks like UTF-16 without its byte-order mark: save it "
                    "as UTF-8");
            }
            return;
        }
        const std::string changes = settingsText(config);
        ok("SAMPFUNCS/zorvex.ini sets " +
           (changes.empty() ? std::string("nothing: the default layout") : changes));
        if (changes.empty() && settingsCommentedOut(file.bytes)) {
            note(
                "every setting line of SAMPFUNCS/zorvex.ini is behind its ';': take away the ';' "
                "of each setting you change");
        }
        noteUnseenPanel(config);
    }

    // The settings file's bytes, taken as the plug-in takes them.
    static FileBytes readConfig(const std::string& path) {
        const PathStatus status = statusOf(path);
        if (status.kind == PathKind::none) {
            if (status.refusal.kind == Refusal::Kind::missing) return {Read::missing, {}, {}};
            return {Read::refused, {}, status.refusal};
        }
        if (status.kind != PathKind::file) return {Read::notAFile, {}, status.refusal};
        const OpenFile opened = openForReading(path);
        if (opened.file == nullptr) {
            if (opened.refusal.kind == Refusal::Kind::missing) return {Read::missing, {}, {}};
            return {Read::refused, {}, opened.refusal};
        }
        std::string bytes(configReadBytes, '\0');
        std::size_t size = 0;
        const bool read = readConfigBytes(opened.file, bytes.data(), size);
        std::fclose(opened.file);
        if (!read)
            return {Read::refused, {}, {Refusal::Kind::other, "it cannot be read to its end"}};
        bytes.resize(size);
        return {Read::ok, std::move(bytes), {}};
    }

    // Text of one byte a character written as UTF-16 without the mark that says so: in most
    // pairs of its start one byte is 0 and the other a character.
    static bool looksLikeUtf16(const std::string& bytes) {
        std::size_t pairs = 0, wide = 0;
        for (std::size_t at = 0; at + 1 < bytes.size() && pairs < 256; at += 2, ++pairs) {
            const unsigned char a = static_cast<unsigned char>(bytes[at]),
                                b = static_cast<unsigned char>(bytes[at + 1]);
            if ((a == 0) != (b == 0) && (a | b) != 0 &&
                ((a | b) >= 0x20 || (a | b) == '\t' || (a | b) == '\n' || (a | b) == '\r')) {
                ++wide;
            }
        }
        return pairs >= 2 && wide * 4 >= pairs * 3;
    }

    // Every line that is no comment, section or blank line is gone, and some comment is a
    // setting with a ';' before it: the example copied as it comes.
    static bool settingsCommentedOut(const std::string& text) {
        bool commented = false;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string_view line(text.data() + start, end - start);
            start = end + 1;
            const auto trim = [](std::string_view& l) {
                while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
                while (!l.empty() && (l.back() == ' ' || l.back() == '\t' || l.back() == '\r'))
                    l.remove_suffix(1);
            };
            trim(line);
            if (line.empty() || line.front() == '[') continue;
            if (line.front() != ';' && line.front() != '#') return false;
            while (!line.empty() && (line.front() == ';' || line.front() == '#'))
                line.remove_prefix(1);
            trim(line);
            std::size_t key = 0;
            while (key < line.size() && (std::isalnum(static_cast<unsigned char>(line[key])) ||
                                         line[key] == '_' || line[key] == '-')) {
                ++key;
            }
            std::string_view rest = line.substr(key);
            trim(rest);
            commented = commented || (key > 0 && !rest.empty() && rest.front() == '=');
        }
        return commented;
    }

    // Settings that are good but leave nothing to see, which is seldom what the player meant.
    void noteUnseenPanel(const Config& config) {
        if (config.opacity == 0) {
            note("SAMPFUNCS/zorvex.ini sets opacity = 0: the panel is drawn but cannot be seen");
        }
        const Shown& s = config.show;
        const auto off = [](Visibility v) { return v == Visibility::off; };
        if (!s.background && off(s.bars) && off(s.numbers) && off(s.icon) && off(s.ammo) &&
            off(s.money) && off(s.stars) && !s.name && !s.clock) {
            note(
                "SAMPFUNCS/zorvex.ini switches every [show] element off: the panel draws "
                "nothing");
        }
    }

    // No zorvex.ini: the settings a player wrote under another name, or into the example.
    void findConfigMisnames() {
        for (const std::string where : {"SAMPFUNCS/", ""}) {
            const std::string folder = where.empty() ? folder_ : located(where);
            for (const std::string& name : entriesOf(folder)) {
                const bool misnamed =
                    std::any_of(std::begin(configMisnames), std::end(configMisnames),
                                [&](const char* n) { return sameName(name, n); });
                if (!misnamed) continue;
                const std::string hidden = name.substr(name.rfind('.'));
                const std::string hint = " (Windows may hide the " + hidden +
                                         ": in File Explorer, View, show File name extensions)";
                if (where.empty()) {
                    problem(name +
                            " in the game folder is never read: move it into SAMPFUNCS and "
                            "rename it zorvex.ini" +
                            hint);
                } else {
                    problem(where + name + " is never read: rename it zorvex.ini" + hint);
                }
            }
        }
        const FileBytes example = readConfig(located("SAMPFUNCS/zorvex-example.ini"));
        if (example.status == Read::ok &&
            unixLines(example.bytes) != unixLines(shippedExampleIni)) {
            problem(
                "SAMPFUNCS/zorvex-example.ini is changed, but only zorvex.ini is read: copy it "
                "to SAMPFUNCS/zorvex.ini");
        }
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
    std::map<std::string, Listing> listings_;
};

}  // namespace

bool checkGameFolder(const std::string& folder, Undecorate undecorate, const LineSink& write) {
    Checker checker(folder, undecorate, write);
    if (const std::optional<std::string> game = checker.gameAbove()) {
        return Checker(*game, undecorate, write).run();
    }
    return checker.run();
}

}  // namespace zcheck
