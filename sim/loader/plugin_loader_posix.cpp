// Natively the loader maps a private copy of the module with dlopen and looks its entry up.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "host/host.h"
#include "sim/host/standin.h"
#include "sim/loader/plugin_loader.h"

namespace standin {

namespace {

using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

// A folder of its own for each load, so that the dynamic linker maps the module anew and the
// plug-in finds beside it only what the loader put there.
std::string privateFolder(const std::string& path) {
    const char* tmp = std::getenv("TMPDIR");
    std::string name =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zorvex-plugin-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("cannot create a folder for a copy of plug-in " + path);
    }
    return name;
}

// Through the streams, which retry a read or write a signal interrupts (the fuzzer's timers
// do); std::filesystem::copy_file gives up with EINTR.
void copyInto(const std::string& from, const std::string& to, const char* what) {
    std::ifstream source(from, std::ios::binary);
    std::ofstream copy(to, std::ios::binary | std::ios::trunc);
    bool copied = source.is_open() && copy.is_open();
    char buffer[1 << 16];
    while (copied && (source.read(buffer, sizeof buffer) || source.gcount() > 0)) {
        copied = static_cast<bool>(copy.write(buffer, source.gcount()));
    }
    if (!copied || source.bad() || !copy.flush()) {
        throw std::runtime_error(std::string("cannot copy ") + what + " " + from);
    }
}

void removeFolder(const std::string& folder, const std::string& file) {
    unlink((folder + "/" + file).c_str());
    rmdir(folder.c_str());
}

}  // namespace

PluginModule::PluginModule(const std::string& path, const std::string& configFile,
                           ConfigEdits edits) {
    const bool editable = edits == ConfigEdits::allowed;
    if (!std::ifstream(path, std::ios::binary))
        throw std::runtime_error("cannot read plug-in " + path);
    const std::string folder = privateFolder(path);
    const std::string copy = folder + "/" + std::filesystem::path(path).filename().string();
    try {
        copyInto(path, copy, "plug-in");
        if (!configFile.empty()) copyInto(configFile, folder + "/" + configFileName, "config file");
    } catch (...) {
        unlink(copy.c_str());
        removeFolder(folder, configFileName);
        throw;
    }
    handle_ = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    unlink(copy.c_str());  // the mapping outlives the name
    // The config is read at start-up, after the load: it stays until the module is let go.
    if ((configFile.empty() && !editable) || handle_ == nullptr) {
        removeFolder(folder, configFileName);
    } else {
        folder_ = folder;
    }
    if (handle_ == nullptr) {
        const char* why = dlerror();
        throw std::runtime_error("cannot load plug-in " + path + ": " + (why ? why : "unknown"));
    }
    entry_ = dlsym(handle_, "DllMain");
    if (entry_ == nullptr) {
        dlclose(handle_);
        if (!folder_.empty()) removeFolder(folder_, configFileName);
        throw std::runtime_error("plug-in " + path + " has no DllMain");
    }
}

PluginModule::~PluginModule() {
    if (!folder_.empty()) removeFolder(folder_, configFileName);
    if (unload_ && handle_ != nullptr) dlclose(handle_);
}

int PluginModule::callEntry(unsigned long reason) {
    traceEntry(reason);
    const auto entry = reinterpret_cast<Entry>(entry_);
    const int result = entry(static_cast<HINSTANCE>(handle_), static_cast<DWORD>(reason), nullptr);
    traceEntryResult(reason, result);
    return result;
}

}  // namespace standin
