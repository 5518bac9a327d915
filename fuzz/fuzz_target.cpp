// libFuzzer target: each input decodes to a scene and an event script (fuzz/scenario.h), played
// through a freshly loaded copy of the plug-in in the stand-in host, with the zorvex.ini it
// carries beside it. Any broken invariant, like any sanitizer report, stops the run with the
// input saved.
//
// A fresh load per input, with coverage of the plug-in's own code: the plug-in is built with
// -fsanitize=fuzzer-no-link, so every load registers its counters with libFuzzer. libFuzzer keeps
// a fixed table of such modules (4096) and skips a registration whose counters start where the
// last one's did. So each input first unloads the previous copy (after libFuzzer has read its
// counters) and then loads a new one at the same address, the plug-in's preferred one
// (cmake/fuzz.cmake): same counters address, one table entry for the whole run. Should a copy ever
// land elsewhere, the old entry would point into unmapped memory; the target checks the address and
// stops rather than let that pass. One plug-in build per fuzzer binary, for the same reason.
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fuzz/scenario.h"
#include "sim/host/host_state.h"

// The plug-in this fuzzer loads, which its build names (fuzz/CMakeLists.txt).
extern const char zorvexFuzzPlugin[];

namespace {

scenario::IconFolders* folders = nullptr;
std::unique_ptr<standin::PluginModule> previous;
const void* firstBase = nullptr;

// Where the copy was mapped: the base of the module holding the main-loop callback it handed
// to the host on attach.
const void* moduleBase() {
    Dl_info info{};
    const auto callback = standin::hostState().mainLoop;
    if (callback == nullptr || dladdr(reinterpret_cast<void*>(callback), &info) == 0)
        return nullptr;
    return info.dli_fbase;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folders = new scenario::IconFolders();
    std::atexit([] { delete folders; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const scenario::Scenario input = scenario::decode(data, size, *folders);
    previous.reset();
    scenario::prepareHost(input);
    // The plug-in creates its host object during static initialisation and never frees it, as
    // the host never unloads it; unloading the copy here would otherwise count as a leak.
    __lsan_disable();
    auto module = std::make_unique<standin::PluginModule>(zorvexFuzzPlugin, std::string(),
                                                          scenario::configEdits(input));
    __lsan_enable();
    module->unloadOnDestruction();

    const std::vector<std::string> findings = scenario::play(input, *module);

    const void* base = moduleBase();
    if (firstBase == nullptr) firstBase = base;
    if (base != firstBase) {
        std::fprintf(stderr, "fuzz: the plug-in copy was mapped at %p, not %p as before\n", base,
                     firstBase);
        std::abort();
    }
    if (!findings.empty()) {
        std::fprintf(stderr, "fuzz: invariants broken\n%s\n", scenario::describe(input).c_str());
        for (const std::string& finding : findings) std::fprintf(stderr, "  %s\n", finding.c_str());
        std::abort();
    }
    previous = std::move(module);
    return 0;
}
