// The web build's loader. The plug-in is linked into the program (one program per build,
// cmake/web.cmake) and the page starts a fresh instance of the whole program for every run, so
// the one load a run makes meets fresh globals, as a private copy does natively. The module is
// taken to lie at the path it is loaded from: the loader puts the config file there beside it and
// makes that folder the current one, where the plug-in looks for it (settings/config_file.cpp).
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "host/host.h"
#include "sim/host/standin.h"
#include "sim/loader/plugin_loader.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID);

namespace standin {

namespace {

bool loaded = false;
// What the plug-in's HINSTANCE points to: nothing it reads.
const char moduleToken[] = ZORVEX_LINKED_PLUGIN;

}  // namespace

PluginModule::PluginModule(const std::string& path, const std::string& configFile,
                           ConfigEdits edits) {
    namespace fs = std::filesystem;
    const fs::path module(path);
    if (module.filename() != ZORVEX_LINKED_PLUGIN)
        throw std::runtime_error("cannot load plug-in " + path + ": this program holds " +
                                 ZORVEX_LINKED_PLUGIN);
    if (loaded)
        throw std::runtime_error("cannot load plug-in " + path +
                                 " again: this program's plug-in has its globals once");
    std::error_code failed;
    const fs::path folder = module.parent_path().empty() ? fs::path(".") : module.parent_path();
    fs::create_directories(folder, failed);
    if (!configFile.empty()) {
        fs::copy_file(configFile, folder / configFileName, fs::copy_options::overwrite_existing,
                      failed);
        if (failed) throw std::runtime_error("cannot copy config file " + configFile);
    }
    if (!configFile.empty() || edits == ConfigEdits::allowed) folder_ = folder.string();
    if (chdir(folder.c_str()) != 0)
        throw std::runtime_error("cannot load plug-in " + path + ": no folder " + folder.string());
    loaded = true;
    handle_ = const_cast<char*>(moduleToken);
    entry_ = reinterpret_cast<void*>(&DllMain);
}

PluginModule::~PluginModule() {
    if (!folder_.empty()) unlink((folder_ + "/" + configFileName).c_str());
}

int PluginModule::callEntry(unsigned long reason) {
    traceEntry(reason);
    const int result =
        DllMain(static_cast<HINSTANCE>(handle_), static_cast<DWORD>(reason), nullptr);
    traceEntryResult(reason, result);
    return result;
}

// The page's file system goes with the page.
void removeFoldersOnSignals() {}
void sweepAbandonedFolders() {}

}  // namespace standin
