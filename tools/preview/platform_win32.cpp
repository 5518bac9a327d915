// zorvex-preview.exe loads zorvex.sf or zorvex-lite.sf from its own folder with LoadLibrary, so
// the system runs the plug-in's start-up and DllMain, and takes the icons beside it when the
// folder is laid out as the modder kit's.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <vector>

#include "sim/host/wide_names.h"
#include "tools/preview/platform.h"

namespace preview {

namespace {

// The folder this program was started from, with its trailing backslash.
std::string executableFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    DWORD length;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size()) {
        path.resize(path.size() * 2);
    }
    std::string folder = standin::utf8Name(std::wstring(path.data(), length));
    const auto slash = folder.find_last_of("\\/");
    folder.resize(slash == std::string::npos ? 0 : slash + 1);
    return folder;
}

}  // namespace

std::vector<std::string> arguments(int, char**) {
    std::vector<std::string> out;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) return out;
    for (int i = 1; i < count; ++i) out.push_back(standin::utf8Name(words[i]));
    LocalFree(words);
    return out;
}

void prepareStreams() {
    // Lines end in "\n" alone, as the native preview's.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

std::string pluginPath(bool lite) {
    return executableFolder() + (lite ? "zorvex-lite.sf" : "zorvex.sf");
}

// The icons beside the program, as the modder kit has them, or else the native build's
// icon set, found from the program's folder so that no path of the build is written into
// the program.
std::string defaultGameFolder() {
    const std::string folder = executableFolder();
    const DWORD icons =
        GetFileAttributesW(standin::wideName(folder + "SAMPFUNCS\\weapons_icons").c_str());
    if (icons != INVALID_FILE_ATTRIBUTES && (icons & FILE_ATTRIBUTE_DIRECTORY) != 0) return folder;
    return folder + ZORVEX_DEFAULT_GAME_DIR_FROM_PROGRAM;
}

}  // namespace preview
