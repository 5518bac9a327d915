// Finds zorvex.ini beside the plug-in's own module file (the module the running code lies in,
// private copies included), reads it whole, and posts the one notice.
#include "settings/config_file.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#if defined(_WIN32)
#include <windows.h>
#elif !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "host/host_api.h"
#include "settings/config_bytes.h"

namespace {

constexpr char configName[] = "zorvex.ini";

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
    return openRegularFile(path);
}
#elif defined(__EMSCRIPTEN__)
std::FILE* openBesideModule() {
    // The web page links the plug-in into its program, which runs in the folder the module is
    // loaded from: the file beside it is the one in the current folder.
    return openRegularFile(configName);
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
    return openRegularFile(path);
}
#endif

// The file's settings, or the defaults when there is none or it cannot be read; the notice in
// problem.
Config readConfigFile(ConfigProblem& problem) {
    std::FILE* file = openBesideModule();
    if (file == nullptr) return Config{};
    const std::unique_ptr<char[]> text(new (std::nothrow) char[configReadBytes]);
    std::size_t size = 0;
    const bool readWhole = text && readConfigBytes(file, text.get(), size);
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
