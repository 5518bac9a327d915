// Loads a plug-in module the way the host does and calls its entry point.
#pragma once

#include <string>

namespace standin {

class PluginModule {
public:
    // Loads a private copy of the module, so every load starts with fresh globals even while an
    // earlier load of the same file is still mapped. Throws std::runtime_error naming the file.
    // On Windows the system runs the module's start-up and DllMain as it loads it, so the load
    // itself waits for the first callEntry with the attach reason.
    // A config file, when given, is copied beside the module that is loaded as "zorvex.ini", where
    // the plug-in looks for it, as a player puts it beside the plug-in in the game's folder; the
    // module is then always loaded from a folder of its own (on Windows, unloaded at destruction,
    // so that its copy there can be deleted). With config edits allowed the module has that
    // folder with or without a file, for writeConfig and removeConfig.
    enum class ConfigEdits { none, allowed };
    explicit PluginModule(const std::string& path, const std::string& configFile = {},
                          ConfigEdits edits = ConfigEdits::none);
    // Leaves the module loaded unless asked: the host never unloads a plug-in, and callbacks
    // the module registered may still be called.
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    // DllMain(module, reason, null), traced as "> DllMain reason" and "< DllMain result".
    int callEntry(unsigned long reason);
    // Unloads the module at destruction (for long runs that load many fresh copies).
    void unloadOnDestruction() { unload_ = true; }

    // The player's edits while the plug-in runs, for a module in a folder of its own (loaded
    // with a config file, or with config edits allowed): zorvex.ini beside it becomes these bytes,
    // or a copy of the file (deleted when the path is empty), or is deleted (no file is no error).
    // Throw std::runtime_error naming the file when it cannot be read, written or deleted,
    // std::logic_error when the module has no folder of its own.
    void writeConfig(const std::string& bytes);
    void replaceConfig(const std::string& configFile);
    void removeConfig();

    // Where zorvex.ini lies beside the module, for a module in a folder of its own; else empty.
    std::string configPath() const;

private:
    void* handle_ = nullptr;
    void* live_ = nullptr;  // natively: the record of the folder for removeFoldersOnSignals
    void* entry_ = nullptr;
    bool unload_ = false;
    std::string path_;     // Windows: the file to load, the original or a private copy; natively
                           // the private copy
    bool copied_ = false;  // path_ is a copy to delete (on Windows, after unloading)
    std::string folder_;   // the private folder holding the copy and the config, if it remains
};

// From now on every signal that ends the process and can be caught (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGABRT, SIGALRM, SIGUSR1 and their kind; not the faults) removes the private folders
// of the modules loaded, then ends the process as the signal would. Natively; elsewhere it does
// nothing.
void removeFoldersOnSignals();

// Removes the private folders that runs which no longer live left behind (a run ended by
// SIGKILL, or by a fault). Natively; elsewhere it does nothing.
void sweepAbandonedFolders();

// The name the plug-in looks for beside its module.
constexpr const char* configFileName = "zorvex.ini";

constexpr unsigned long processAttach = 1;

}  // namespace standin
