// Natively the loader maps a private copy of the module with dlopen and looks its entry up.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "host/host.h"
#include "sim/host/regular_file.h"
#include "sim/host/standin.h"
#include "sim/loader/clock_import.h"
#include "sim/loader/plugin_loader.h"

namespace standin {

namespace {

using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

// The private folders that exist, for a signal's handler to remove: fixed buffers, each filled
// before it is marked recorded. A process loads few modules at a time; more go unrecorded.
struct LiveFolder {
    enum State : int { unused, filling, recorded };
    std::atomic<int> state{unused};
    char folder[PATH_MAX];
    char copy[PATH_MAX];
    char config[PATH_MAX];
};
LiveFolder liveFolders[8];

LiveFolder* recordFolder(const std::string& folder, const std::string& copy) {
    const std::string config = folder + "/" + configFileName;
    if (copy.size() >= PATH_MAX || config.size() >= PATH_MAX) return nullptr;
    for (LiveFolder& live : liveFolders) {
        int expected = LiveFolder::unused;
        if (!live.state.compare_exchange_strong(expected, LiveFolder::filling)) continue;
        std::memcpy(live.folder, folder.c_str(), folder.size() + 1);
        std::memcpy(live.copy, copy.c_str(), copy.size() + 1);
        std::memcpy(live.config, config.c_str(), config.size() + 1);
        live.state.store(LiveFolder::recorded);
        return &live;
    }
    return nullptr;
}

// The folder is gone, or no longer one a signal must remove.
void forgetFolder(void*& live) {
    if (live != nullptr) static_cast<LiveFolder*>(live)->state.store(LiveFolder::unused);
    live = nullptr;
}

// Only calls a signal's handler may make: unlink, rmdir, signal, raise.
extern "C" void removeLiveFoldersAndEnd(int signal) {
    for (LiveFolder& live : liveFolders) {
        if (live.state.load() != LiveFolder::recorded) continue;
        unlink(live.copy);
        unlink(live.config);
        rmdir(live.folder);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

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

// Through the C streams, which retry a read or write a signal interrupts (the fuzzer's timers
// do); std::filesystem::copy_file gives up with EINTR. Only a regular file is copied: a FIFO
// would wait for a writer that never comes.
void copyInto(const std::string& from, const std::string& to, const char* what) {
    FileOpen why = FileOpen::failed;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> source(openRegularFile(from, &why),
                                                                 std::fclose);
    if (!source) {
        throw std::runtime_error(std::string("cannot copy ") + what + " " + from + ": " +
                                 fileOpenText(why));
    }
    std::ofstream copy(to, std::ios::binary | std::ios::trunc);
    bool copied = copy.is_open();
    char buffer[1 << 16];
    std::size_t read;
    while (copied && (read = std::fread(buffer, 1, sizeof buffer, source.get())) > 0) {
        copied = static_cast<bool>(copy.write(buffer, static_cast<std::streamsize>(read)));
    }
    if (!copied || std::ferror(source.get()) || !copy.flush()) {
        throw std::runtime_error(std::string("cannot copy ") + what + " " + from);
    }
}

void removeFolder(const std::string& folder, const std::string& file) {
    unlink((folder + "/" + file).c_str());
    rmdir(folder.c_str());
}

}  // namespace

// A signal the process was started to ignore (as a shell's background job ignores SIGINT) stays
// ignored.
void removeFoldersOnSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        if (std::signal(signal, removeLiveFoldersAndEnd) == SIG_IGN) std::signal(signal, SIG_IGN);
    }
}

PluginModule::PluginModule(const std::string& path, const std::string& configFile,
                           ConfigEdits edits) {
    const bool editable = edits == ConfigEdits::allowed;
    FileOpen why = FileOpen::failed;
    if (std::FILE* module = openRegularFile(path, &why)) {
        std::fclose(module);
    } else {
        throw std::runtime_error("cannot read plug-in " + path + ": " + fileOpenText(why));
    }
    const std::string folder = privateFolder(path);
    const std::string copy = folder + "/" + std::filesystem::path(path).filename().string();
    live_ = recordFolder(folder, copy);
    try {
        copyInto(path, copy, "plug-in");
        if (!configFile.empty()) copyInto(configFile, folder + "/" + configFileName, "config file");
    } catch (...) {
        unlink(copy.c_str());
        removeFolder(folder, configFileName);
        forgetFolder(live_);
        throw;
    }
    handle_ = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    unlink(copy.c_str());  // the mapping outlives the name
    // The config is read at start-up, after the load: it stays until the module is let go.
    if ((configFile.empty() && !editable) || handle_ == nullptr) {
        removeFolder(folder, configFileName);
        forgetFolder(live_);
    } else {
        folder_ = folder;
    }
    if (handle_ == nullptr) {
        const char* why = dlerror();
        throw std::runtime_error("cannot load plug-in " + path + ": " + (why ? why : "unknown"));
    }
    pointClockAtStandIn(handle_);
    entry_ = dlsym(handle_, "DllMain");
    if (entry_ == nullptr) {
        dlclose(handle_);
        if (!folder_.empty()) removeFolder(folder_, configFileName);
        forgetFolder(live_);
        throw std::runtime_error("plug-in " + path + " has no DllMain");
    }
}

PluginModule::~PluginModule() {
    if (!folder_.empty()) removeFolder(folder_, configFileName);
    forgetFolder(live_);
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
