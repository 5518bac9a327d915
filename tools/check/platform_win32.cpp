// zorvex-check.exe: wide paths from the system, dbghelp for the readable declarations, and the
// wait for Enter when a double-click gave it a console of its own.
#include <windows.h>
// After windows.h, which it needs.
#include <dbghelp.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <cstdio>
#include <cwchar>

#include "tools/check/platform.h"

namespace zcheck {

namespace {

std::wstring wide(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length);
    return out;
}

std::string utf8(const wchar_t* text, std::size_t size) {
    if (size == 0) return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text, int(size), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, int(size), out.data(), length, nullptr, nullptr);
    return out;
}

}  // namespace

// Wide, so that a folder named outside the system's code page is found too.
std::vector<std::string> arguments(int, char**) {
    std::vector<std::string> out;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) return out;
    for (int i = 1; i < count; ++i) out.push_back(utf8(words[i], wcslen(words[i])));
    LocalFree(words);
    return out;
}

std::string programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length;
    while ((length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()))) == path.size()) {
        path.resize(path.size() * 2);
    }
    path.resize(length);
    // The folder keeps its separator where it is a drive's root ("C:\").
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return {};
    const bool root = separator == 0 || path[separator - 1] == L':';
    return utf8(path.data(), root ? separator + 1 : separator);
}

// _wstat64, as std::filesystem has it: a link is followed to its file. It fails on a trailing
// separator, which is left out but for a root's ("C:\", "\").
PathStatus statusOf(const std::string& path) {
    std::wstring name = wide(path);
    while (name.size() > 1 && (name.back() == L'\\' || name.back() == L'/') &&
           name[name.size() - 2] != L':') {
        name.pop_back();
    }
    struct _stat64 info;
    if (_wstat64(name.c_str(), &info) != 0) {
        // The link itself is there, and leads to no file (to nothing, or round in a loop).
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            return {PathKind::other, 0, "it is a link that leads to no file"};
        }
        return {};
    }
    if ((info.st_mode & _S_IFMT) == _S_IFREG) {
        return {PathKind::file, std::uintmax_t(info.st_size), {}};
    }
    if ((info.st_mode & _S_IFMT) == _S_IFDIR) return {PathKind::folder, 0, "it is a folder"};
    return {PathKind::other, 0, "it is not a regular file"};
}

bool isReadableFolder(const std::string& path) {
    if (statusOf(path).kind != PathKind::folder) return false;
    const char last = path.back();
    const std::string pattern = path + (last == '/' || last == '\\' ? "*" : "/*");
    WIN32_FIND_DATAW entry;
    const HANDLE entries = FindFirstFileW(wide(pattern).c_str(), &entry);
    if (entries == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    FindClose(entries);
    return true;
}

// Windows has no FIFO in its folders; a folder or a device is refused once open.
std::FILE* openForReading(const std::string& path) {
    std::FILE* file = _wfopen(wide(path).c_str(), L"rb");
    struct _stat64 info;
    if (file != nullptr &&
        (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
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
