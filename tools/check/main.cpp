// zorvex-check [GAME_FOLDER]: is this game folder a working Zorvex install? Prints one line per
// finding and exits 0 when all is well, 1 on a problem, 2 when the folder cannot be read.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/check/check.h"
#include "tools/check/platform.h"

namespace {

constexpr char usage[] =
    "usage: zorvex-check [GAME_FOLDER]\n"
    "Checks the Zorvex install in GAME_FOLDER (by default the folder that holds this program):\n"
    "SAMPFUNCS.asi, the plug-in in SAMPFUNCS and the names it imports from SAMPFUNCS.asi, the\n"
    "icons and zorvex.ini. Reads files only. Exit status: 0 no problem, 1 a problem, 2 the\n"
    "folder cannot be read or the command line is wrong.\n";

// Windows programs' own way to ask for help; natively a path like any other.
#ifdef _WIN32
constexpr char windowsHelp[] = "/?";
#else
constexpr char windowsHelp[] = "--help";
#endif

// Why the folder cannot be checked, or empty when it can.
std::string unreadableFolder(const std::string& folder) {
    const zcheck::PathStatus status = zcheck::statusOf(folder);
    if (status.kind == zcheck::PathKind::none) {
        switch (status.refusal.kind) {
            case zcheck::Refusal::Kind::missing: return "there is no such folder";
            case zcheck::Refusal::Kind::denied: return "permission denied";
            default: return status.refusal.text;
        }
    }
    if (status.kind == zcheck::PathKind::file) return "it is a file, not a folder";
    if (status.kind != zcheck::PathKind::folder) return status.refusal.text;
    const zcheck::Refusal refusal = zcheck::listFolder(folder).refusal;
    switch (refusal.kind) {
        case zcheck::Refusal::Kind::none: return "";
        case zcheck::Refusal::Kind::denied: return "permission denied: it may not be listed";
        case zcheck::Refusal::Kind::missing: return "there is no such folder";
        case zcheck::Refusal::Kind::inUse: return "in use by another program";
        default: return refusal.text;
    }
}

int run(int argc, char** argv) {
    const std::vector<std::string> args = zcheck::arguments(argc, argv);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == windowsHelp)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].rfind('-', 0) == 0)) {
        const std::string& bad = args.size() > 1 ? args[1] : args[0];
        std::fprintf(stderr, "zorvex-check: unexpected argument '%s'\n%s", bad.c_str(), usage);
        return 2;
    }
    std::string folder = args.empty() ? zcheck::programFolder() : args[0];
    // "C:\Games\GTA\" typed with its last backslash reaches the program as C:\Games\GTA": the
    // backslash took the quote for a character of the name.
    if (folder.size() > 1 && folder.back() == '"' &&
        zcheck::statusOf(folder).kind != zcheck::PathKind::folder) {
        folder.pop_back();
    }
    const std::string why = unreadableFolder(folder);
    if (!why.empty()) {
        std::fprintf(stderr, "zorvex-check: GAME_FOLDER '%s' is not a readable folder: %s\n",
                     folder.c_str(), why.c_str());
        return 2;
    }
    // Each line as it is found, so that a report cut short still shows what came before.
    const bool problem =
        zcheck::checkGameFolder(folder, zcheck::readableDeclaration, [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    return problem ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 2;
    try {
        status = run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zorvex-check: %s\n", error.what());
    }
    zcheck::waitWhenAlone();
    return status;
}
