// zorvex-check.exe: wide paths from the system, dbghelp for the readable declarations, and the
// wait for Enter when a double-click gave it a console of its own.
#include <windows.h>
// After windows.h, which it needs.
#include <dbghelp.h>
#include <shellapi.h>

#include <cstdio>

#include "tools/check/platform.h"

namespace zcheck {

// Wide, so that a folder named outside the system's code page is found too.
std::vector<std::filesystem::path> arguments(int, char**) {
    std::vector<std::filesystem::path> out;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) return out;
    for (int i = 1; i < count; ++i) out.emplace_back(words[i]);
    LocalFree(words);
    return out;
}

std::filesystem::path programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length;
    while ((length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()))) == path.size()) {
        path.resize(path.size() * 2);
    }
    path.resize(length);
    return std::filesystem::path(path).parent_path();
}

std::string readableDeclaration(const std::string& decorated) {
    char readable[2048];
    const DWORD length =
        UnDecorateSymbolName(decorated.c_str(), readable, sizeof readable, UNDNAME_COMPLETE);
    return length == 0 ? std::string() : std::string(readable, length);
}

void waitWhenAlone() {
    // A console that holds other processes belongs to a Command Prompt that stays open; input
    // that is not a console (a file, a pipe, /dev/null under Wine) is not a player at the keys.
    DWORD processes[2];
    DWORD mode = 0;
    if (GetConsoleProcessList(processes, 2) != 1) return;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) return;
    std::fputs("\nPress Enter to close this window.\n", stdout);
    std::fflush(stdout);
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') {
    }
}

}  // namespace zcheck
