// Finds zorvex.ini beside the plug-in's own module file (the module the running code lies in,
// private copies included), reads it whole, and posts the one notice.
#include "settings/config_file.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <sys/stat.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif
#endif

#include "host/host_api.h"

namespace {

constexpr char configName[] = "zorvex.ini";

// The file is opened only when it is a regular file, told without waiting: a FIFO under the
// name would hang the game at the open, a device at the read.
#if defined(_WIN32)
std::FILE* openRegular(const wchar_t* path) {
    std::FILE* file = _wfopen(path, L"rb");
    struct _stat64 info;
    if (file != nullptr &&
        (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}
#else
std::FILE* openRegular(const char* path) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) close(fd);
    return file;
}
#endif

#if defined(_WIN32)
constexpr wchar_t configNameWide[] = L"zorvex.ini";

std::FILE* openBesideModule() {
    // The module holding this code: the .sf the host loaded, wherever it lies.
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(configName), &module)) {
        return nullptr;
    }
    // Wide, so that a folder name outside the system's code page is found too.
    wchar_t path[1024];
    constexpr DWORD room = sizeof path / sizeof path[0] - sizeof configNameWide / sizeof(wchar_t);
    const DWORD length = GetModuleFileNameW(module, path, room);
    if (length == 0 || length >= room) return nullptr;
    DWORD folder = length;
    while (folder > 0 && path[folder - 1] != L'\\' && path[folder - 1] != L'/') --folder;
    std::memcpy(path + folder, configNameWide, sizeof configNameWide);
    return openRegular(path);
}
#elif defined(__EMSCRIPTEN__)
std::FILE* openBesideModule() {
    // The web page links the plug-in into its program, which runs in the folder the module is
    // loaded from: the file beside it is the one in the current folder.
    return openRegular(configName);
}
#else
std::FILE* openBesideModule() {
    Dl_info module{};
    if (dladdr(configName, &module) == 0 || module.dli_fname == nullptr) return nullptr;
    char path[4096];
    const std::size_t length = std::strlen(module.dli_fname);
    if (length + sizeof configName > sizeof path) return nullptr;
    std::memcpy(path, module.dli_fname, length);
    std::size_t folder = length;
    while (folder > 0 && path[folder - 1] != '/') --folder;
    std::memcpy(path + folder, configName, sizeof configName);
    return openRegular(path);
}
#endif

// The file's settings, or the defaults when there is none or it cannot be read; the notice in
// problem.
Config readConfigFile(ConfigProblem& problem) {
    std::FILE* file = openBesideModule();
    if (file == nullptr) return Config{};
    // One byte more than the largest file read, to tell a file that is too large.
    const std::unique_ptr<char[]> text(new (std::nothrow) char[maxConfigBytes + 1]);
    const std::size_t size = text ? std::fread(text.get(), 1, maxConfigBytes + 1, file) : 0;
    const bool readWhole = text && !std::ferror(file);
    std::fclose(file);
    // A file that cannot be read counts as no file, as one that cannot be opened does.
    if (!readWhole) return Config{};
    return parseConfig(text.get(), size, problem);
}

}  // namespace

Config loadConfigFile() {
    ConfigProblem problem;
    const Config config = readConfigFile(problem);
    if (problem.text[0] != '\0') {
        hostApi->getSAMP()->getChat()->AddChatMessage(0xFFFFFFFF, "{ff9933}Zorvex: %s",
                                                      problem.text);
    }
    return config;
}
