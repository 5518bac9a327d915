// zorvex-check.exe: wide paths from the system, the reasons from GetLastError, dbghelp for the
// readable declarations, and the wait for Enter when a double-click gave it a console of its
// own.
#include <windows.h>
// After windows.h, which they need.
#include <dbghelp.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// The system's words for error, without the full stop and line end it ends them with.
std::string systemText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = length == 0 ? std::string() : utf8(text, length);
    LocalFree(text);
    while (!out.empty() &&
           (out.back() == '\n' || out.back() == '\r' || out.back() == '.' || out.back() == ' ')) {
        out.pop_back();
    }
    return out.empty() ? "system error " + std::to_string(error) : out;
}

Refusal refusalOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME: return {Refusal::Kind::missing, {}};
        case ERROR_ACCESS_DENIED: return {Refusal::Kind::denied, {}};
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return {Refusal::Kind::inUse, {}};
        default: return {Refusal::Kind::other, systemText(error)};
    }
}

Refusal refusalOfErrno(int error) {
    switch (error) {
        case ENOENT: return {Refusal::Kind::missing, {}};
        case EACCES: return {Refusal::Kind::denied, {}};
        default: return {Refusal::Kind::other, std::strerror(error)};
    }
}

Refusal notAFile(const char* why) { return {Refusal::Kind::notAFile, why}; }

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
        const int error = errno;
        // The link itself is there, and leads to no file (to nothing, or round in a loop).
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            return {PathKind::other, 0, notAFile("it is a link that leads to no file"), true};
        }
        return {PathKind::none, 0, refusalOfErrno(error)};
    }
    if ((info.st_mode & _S_IFMT) == _S_IFREG) {
        return {PathKind::file, std::uintmax_t(info.st_size), {}};
    }
    if ((info.st_mode & _S_IFMT) == _S_IFDIR)
        return {PathKind::folder, 0, notAFile("it is a folder")};
    return {PathKind::other, 0, notAFile("it is not a regular file")};
}

namespace {

// The path of name in the folder at path.
std::string pathIn(const std::string& path, const std::string& name) {
    const char last = path.empty() ? '/' : path.back();
    return path + (last == '/' || last == '\\' ? "" : "/") + name;
}

}  // namespace

FolderEntries listFolder(const std::string& path) {
    FolderEntries out;
    const std::string pattern = pathIn(path, "*");
    WIN32_FIND_DATAW entry;
    const HANDLE entries = FindFirstFileW(wide(pattern).c_str(), &entry);
    if (entries == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) out.refusal = refusalOf(error);  // else: empty
        return out;
    }
    do {
        const std::string name = utf8(entry.cFileName, wcslen(entry.cFileName));
        if (name == "." || name == "..") continue;
        out.names.push_back(name);
        const DWORD attributes = entry.dwFileAttributes;
        out.kinds.push_back((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
                                ? statusOf(pathIn(path, name)).kind
                            : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::folder
                                                                           : PathKind::file);
    } while (FindNextFileW(entries, &entry));
    FindClose(entries);
    return out;
}

// By CreateFileW, whose error tells a file in use from one the user may not read.
OpenFile openForReading(const std::string& path) {
    const HANDLE handle =
        CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {nullptr, refusalOf(GetLastError())};
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY);
    if (descriptor == -1) {
        CloseHandle(handle);
        return {nullptr, refusalOfErrno(errno)};
    }
    std::FILE* const file = _fdopen(descriptor, "rb");
    if (file == nullptr) {
        _close(descriptor);
        return {nullptr, refusalOfErrno(errno)};
    }
    // Windows has no FIFO in its folders; a folder or a device is refused once open.
    struct _stat64 info;
    if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(file);
        return {nullptr, notAFile("it is not a regular file")};
    }
    return {file, {}};
}

std::string leadingBytes(const std::string& path, std::size_t limit) {
    std::string bytes;
    const HANDLE handle =
        CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(limit);
    std::size_t got = 0;
    DWORD n = 0;
    while (got < limit && ReadFile(handle, bytes.data() + got, DWORD(limit - got), &n, nullptr) &&
           n > 0) {
        got += n;
    }
    CloseHandle(handle);
    bytes.resize(got);
    return bytes;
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
