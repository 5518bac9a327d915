/*
 * Loads a plug-in's shared library from a private temporary copy and drives its entry function.
 * The constructor makes the copy, maps it, deletes its name and looks up DllMain, throwing
 * std::runtime_error when a step fails; callEntry then calls that function with a reason and
 * traces the call before and after. The destructor unmaps the module only when unload_ is set.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "shell/host.h"
#include "sim/plugin_loader.h"
#include "sim/standin.h"

namespace standin {

namespace {

using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

// A copy under a new name, so the dynamic linker maps the module anew.
std::string privateCopy(const std::string& path) {
    std::ifstream source(path, std::ios::binary);
    if (!source) throw std::runtime_error("cannot read plug-in " + path);
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                       "/zorvex-plugin-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("cannot create a copy of plug-in " + path);
    close(fd);
    std::ofstream copy(name, std::ios::binary | std::ios::trunc);
    copy << source.rdbuf();
    // Flushing here brings out a full disk before dlopen sees a short file; an empty source fails
    // here too, since inserting no characters sets the stream's failbit.
    if (!copy.flush()) {
        unlink(name.c_str());
        throw std::runtime_error("cannot write a copy of plug-in " + path);
    }
    return name;
}

}  // namespace

PluginModule::PluginModule(const std::string& path) {
    const std::string copy = privateCopy(path);
    handle_ = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    unlink(copy.c_str());  // the mapping outlives the name
    if (handle_ == nullptr) {
        const char* why = dlerror();
        throw std::runtime_error("cannot load plug-in " + path + ": " + (why ? why : "unknown"));
    }
    entry_ = dlsym(handle_, "DllMain");
    if (entry_ == nullptr) {
        // A constructor that throws gets no destructor call, so the handle must be closed here.
        dlclose(handle_);
        throw std::runtime_error("plug-in " + path + " has no DllMain");
    }
}

PluginModule::~PluginModule() {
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
