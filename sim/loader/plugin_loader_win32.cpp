// On Windows the system loads the module and runs its static initialisation and DllMain, as for
// the real host's LoadLibrary. A module already loaded in this process is loaded again from a
// private copy, so that the new load starts with fresh globals; a module given a config file (or
// an editable one) is loaded from a private folder that holds its copy and the config beside it.
#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "sim/host/standin.h"
#include "sim/host/wide_names.h"
#include "sim/loader/clock_import.h"
#include "sim/loader/plugin_loader.h"

namespace standin {

namespace {

using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

std::string lastError() {
    const DWORD code = GetLastError();
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message + " (error " + std::to_string(code) + ")";
}

std::string privateCopy(const std::string& path) {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"zvx", 0, name) == 0 ||
        !CopyFileW(wideName(path).c_str(), name, FALSE)) {
        throw std::runtime_error("cannot make a copy of plug-in " + path + ": " + lastError());
    }
    return utf8Name(name);
}

// A new, empty folder in the temporary folder. CreateDirectory refuses a name that exists, so a
// name that another run holds, or held and left behind, is passed over, never shared.
std::string privateFolder(const std::string& path) {
    wchar_t temp[MAX_PATH + 1];
    static std::atomic<unsigned> next{0};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length != 0 && length < MAX_PATH + 1) {
        const std::string stem =
            utf8Name(temp) + "zvx" + std::to_string(GetCurrentProcessId()) + "-";
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const std::string name = stem + std::to_string(next++);
            if (CreateDirectoryW(wideName(name).c_str(), nullptr)) return name;
            if (GetLastError() != ERROR_ALREADY_EXISTS) break;
        }
    }
    throw std::runtime_error("cannot make a folder for a copy of plug-in " + path + ": " +
                             lastError());
}

std::string fileName(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void copyInto(const std::string& from, const std::string& to, const char* what) {
    if (!CopyFileW(wideName(from).c_str(), wideName(to).c_str(), TRUE)) {
        throw std::runtime_error(std::string("cannot copy ") + what + " " + from + ": " +
                                 lastError());
    }
}

// The image's entry point, as the system calls it: the runtime's start-up, then DllMain.
Entry entryPoint(HMODULE module) {
    const auto* base = reinterpret_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return reinterpret_cast<Entry>(
        reinterpret_cast<std::uintptr_t>(base + nt->OptionalHeader.AddressOfEntryPoint));
}

}  // namespace

PluginModule::PluginModule(const std::string& path, const std::string& configFile,
                           ConfigEdits edits) {
    const bool editable = edits == ConfigEdits::allowed;
    const DWORD attributes = GetFileAttributesW(wideName(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw std::runtime_error("cannot read plug-in " + path);
    }
    if (configFile.empty() && !editable) {
        path_ = GetModuleHandleW(wideName(path).c_str()) != nullptr ? privateCopy(path) : path;
        copied_ = path_ != path;
        return;
    }
    folder_ = privateFolder(path);
    path_ = folder_ + "\\" + fileName(path);
    copied_ = true;
    // Windows keeps a loaded module's file: the copy and its folder go only once it is unloaded.
    unload_ = true;
    try {
        copyInto(path, path_, "plug-in");
        if (!configFile.empty())
            copyInto(configFile, folder_ + "\\" + configFileName, "config file");
    } catch (...) {
        DeleteFileW(wideName(path_).c_str());
        RemoveDirectoryW(wideName(folder_).c_str());
        throw;
    }
}

PluginModule::~PluginModule() {
    // The config has been read at start-up; the module's copy can go only once it is unloaded.
    if (!folder_.empty()) DeleteFileW(wideName(folder_ + "\\" + configFileName).c_str());
    if (!unload_ || handle_ == nullptr) return;
    FreeLibrary(static_cast<HMODULE>(handle_));
    if (copied_) DeleteFileW(wideName(path_).c_str());
    if (!folder_.empty()) RemoveDirectoryW(wideName(folder_).c_str());
}

void PluginModule::writeConfig(const std::string& bytes) {
    if (folder_.empty()) throw std::logic_error("the plug-in has no folder of its own");
    const std::string file = folder_ + "\\" + configFileName;
    const HANDLE config = CreateFileW(wideName(file).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool wrote =
        config != INVALID_HANDLE_VALUE &&
        WriteFile(config, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    const std::string why = wrote ? "" : lastError();
    if (config != INVALID_HANDLE_VALUE) CloseHandle(config);
    if (!wrote) throw std::runtime_error("cannot write " + file + ": " + why);
}

void PluginModule::removeConfig() {
    if (folder_.empty()) throw std::logic_error("the plug-in has no folder of its own");
    const std::string file = folder_ + "\\" + configFileName;
    if (!DeleteFileW(wideName(file).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
        throw std::runtime_error("cannot delete " + file + ": " + lastError());
    }
}

int PluginModule::callEntry(unsigned long reason) {
    traceEntry(reason);
    int result;
    if (handle_ == nullptr && reason == processAttach) {
        // The system calls the entry with the attach reason; a FALSE from it fails the load.
        handle_ = LoadLibraryW(wideName(path_).c_str());
        if (handle_ == nullptr && GetLastError() != ERROR_DLL_INIT_FAILED) {
            throw std::runtime_error("cannot load plug-in " + path_ + ": " + lastError());
        }
        result = handle_ != nullptr ? TRUE : FALSE;
        if (handle_ != nullptr) pointClockAtStandIn(handle_);
    } else {
        if (handle_ == nullptr) throw std::runtime_error("plug-in " + path_ + " is not loaded");
        const HMODULE module = static_cast<HMODULE>(handle_);
        result = entryPoint(module)(module, static_cast<DWORD>(reason), nullptr);
    }
    traceEntryResult(reason, result);
    return result;
}

// The Windows loader's folders hold a loaded module, which cannot be deleted until it is unloaded.
void removeFoldersOnSignals() {}

}  // namespace standin
