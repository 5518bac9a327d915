// Natively the loader maps a private copy of the module with dlopen and looks its entry up.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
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

// The signals that end a process and that a handler may catch. The faults (SIGSEGV and its
// kind) stay with the system and the sanitizers, whose reports matter more; SIGKILL cannot be
// caught, and the next preview removes what it leaves (sweepAbandonedFolders).
constexpr int endingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGABRT, SIGUSR1,   SIGUSR2, SIGALRM,
                                 SIGTERM, SIGXCPU, SIGXFSZ, SIGPIPE, SIGVTALRM, SIGPROF};

sigset_t endingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : endingSignals) sigaddset(&set, signal);
    return set;
}

// What the folders are called: the process's id in the name tells a later run whether the one
// that made a folder still lives.
constexpr const char folderPrefix[] = "zorvex-plugin-";

std::string temporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

// Only calls a signal's handler may make: unlink, rmdir, sigaction, sigprocmask, raise.
extern "C" void removeLiveFoldersAndEnd(int signal) {
    for (LiveFolder& live : liveFolders) {
        if (live.state.load() != LiveFolder::recorded) continue;
        unlink(live.copy);
        unlink(live.config);
        rmdir(live.folder);
    }
    struct sigaction ending = {};
    ending.sa_handler = SIG_DFL;
    sigaction(signal, &ending, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

// A folder of its own for each load, so that the dynamic linker maps the module anew and the
// plug-in finds beside it only what the loader put there. It is made and recorded with the
// ending signals held back, so that no signal finds it made and not yet recorded; a signal
// that came meanwhile is handled once it is recorded. Returns the record, null when every
// record is taken (the folder is then removed only by a normal end).
LiveFolder* makePrivateFolder(const std::string& path, const std::string& copyName,
                              std::string& folder) {
    folder = temporaryFolder() + "/" + folderPrefix + std::to_string(getpid()) + "-XXXXXX";
    const std::string copyTail = "/" + copyName;
    const std::string configTail = std::string("/") + configFileName;
    const sigset_t ending = endingSignalSet();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    LiveFolder* record = nullptr;
    const bool made = mkdtemp(folder.data()) != nullptr;
    if (made && folder.size() + std::max(copyTail.size(), configTail.size()) < PATH_MAX) {
        for (LiveFolder& live : liveFolders) {
            int expected = LiveFolder::unused;
            if (!live.state.compare_exchange_strong(expected, LiveFolder::filling)) continue;
            std::snprintf(live.folder, sizeof live.folder, "%s", folder.c_str());
            std::snprintf(live.copy, sizeof live.copy, "%s%s", folder.c_str(), copyTail.c_str());
            std::snprintf(live.config, sizeof live.config, "%s%s", folder.c_str(),
                          configTail.c_str());
            live.state.store(LiveFolder::recorded);
            record = &live;
            break;
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!made) throw std::runtime_error("cannot create a folder for a copy of plug-in " + path);
    return record;
}

// The folder is gone, or no longer one a signal must remove.
void forgetFolder(void*& live) {
    if (live != nullptr) static_cast<LiveFolder*>(live)->state.store(LiveFolder::unused);
    live = nullptr;
}

// The process id a folder's name carries, or 0 when the name is not one of ours.
pid_t folderOwner(const char* name) {
    const std::size_t prefix = sizeof folderPrefix - 1;
    if (std::strncmp(name, folderPrefix, prefix) != 0) return 0;
    const char* digits = name + prefix;
    const char* end = digits + std::strlen(digits);
    long long pid = 0;
    const auto read = std::from_chars(digits, end, pid);
    if (read.ec != std::errc() || read.ptr == digits || *read.ptr != '-' || pid <= 0 ||
        pid > std::numeric_limits<pid_t>::max()) {
        return 0;
    }
    return static_cast<pid_t>(pid);
}

// Empties and removes one folder another run left: only the files in it, never a folder below
// or what a link points at.
void removeAbandoned(int parent, const char* name) {
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    if (DIR* folder = fdopendir(fd)) {
        while (const dirent* entry = readdir(folder)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                unlinkat(fd, entry->d_name, 0);
            }
        }
        closedir(folder);
    } else {
        close(fd);
    }
    unlinkat(parent, name, AT_REMOVEDIR);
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

void sweepAbandonedFolders() {
    const std::string parentPath = temporaryFolder();
    DIR* parent = opendir(parentPath.c_str());
    if (parent == nullptr) return;
    const uid_t self = geteuid();
    while (const dirent* entry = readdir(parent)) {
        const pid_t owner = folderOwner(entry->d_name);
        struct stat info;
        if (owner == 0 || owner == getpid() ||
            fstatat(dirfd(parent), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(info.st_mode) || info.st_uid != self) {
            continue;
        }
        if (kill(owner, 0) != 0 && errno == ESRCH) removeAbandoned(dirfd(parent), entry->d_name);
    }
    closedir(parent);
}

// A signal the process was started to ignore (as a shell's background job ignores SIGINT)
// stays ignored. Each handler holds the others back, so that one removal runs at a time.
void removeFoldersOnSignals() {
    struct sigaction removing = {};
    removing.sa_handler = removeLiveFoldersAndEnd;
    removing.sa_mask = endingSignalSet();
    for (int signal : endingSignals) {
        struct sigaction before = {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
            sigaction(signal, &removing, nullptr);
        }
    }
}

// Natively every module keeps a folder of its own while it is ours, edits allowed or not.
PluginModule::PluginModule(const std::string& path, const std::string& configFile, ConfigEdits) {
    FileOpen why = FileOpen::failed;
    if (std::FILE* module = openRegularFile(path, &why)) {
        std::fclose(module);
    } else {
        throw std::runtime_error("cannot read plug-in " + path + ": " + fileOpenText(why));
    }
    const std::string copyName = std::filesystem::path(path).filename().string();
    std::string folder;
    live_ = makePrivateFolder(path, copyName, folder);
    const std::string copy = folder + "/" + copyName;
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
    if (handle_ == nullptr) {
        const char* why = dlerror();
        unlink(copy.c_str());
        removeFolder(folder, configFileName);
        forgetFolder(live_);
        throw std::runtime_error("cannot load plug-in " + path + ": " + (why ? why : "unknown"));
    }
    // The copy keeps its name while the module is ours, so that a report of what runs in it (a
    // sanitizer's, libFuzzer's coverage) can read its symbols; the config, read at start-up and
    // at each reload, stays as long.
    folder_ = folder;
    path_ = copy;
    copied_ = true;
    pointImportsAtStandIn(handle_);
    entry_ = dlsym(handle_, "DllMain");
    if (entry_ == nullptr) {
        dlclose(handle_);
        unlink(copy.c_str());
        removeFolder(folder_, configFileName);
        forgetFolder(live_);
        throw std::runtime_error("plug-in " + path + " has no DllMain");
    }
}

// The mapping of a module left loaded outlives the names.
PluginModule::~PluginModule() {
    if (copied_) unlink(path_.c_str());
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
