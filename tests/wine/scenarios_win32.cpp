// zorvex-wine-scenarios.exe: the fuzz target's scenarios through a shipped plug-in under Wine.
// Every input in the folders (the seed corpus and the failures the fuzzer found) is decoded by
// the fuzz target's decoder and played through a freshly loaded copy of the .sf in the Windows
// stand-in, with the same checks after every step. Exit status 0 when every invariant held for
// every input, 1 when one broke or a run failed, 2 for a bad command line.
//
//   zorvex-wine-scenarios PLUGIN.sf FOLDER...
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/scenario.h"

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 3) {
        std::fputs("usage: zorvex-wine-scenarios PLUGIN.sf FOLDER...\n", stderr);
        return 2;
    }
    const std::string plugin = argv[1];
    try {
        const scenario::IconFolders folders;
        int played = 0;
        int failed = 0;
        for (int i = 2; i < argc; ++i) {
            if (!std::filesystem::is_directory(argv[i])) {
                std::fprintf(stderr, "zorvex-wine-scenarios: no folder %s\n", argv[i]);
                return 2;
            }
            for (const scenario::Input& input : scenario::inputsIn(argv[i])) {
                const scenario::Scenario decoded =
                    scenario::decode(input.bytes.data(), input.bytes.size(), folders);
                scenario::prepareHost(decoded);
                standin::PluginModule module(plugin, {}, scenario::configEdits(decoded));
                module.unloadOnDestruction();
                const std::vector<std::string> findings = scenario::play(decoded, module);
                ++played;
                if (findings.empty()) {
                    std::printf("held    %s (%zu steps, %zu trace lines)\n", input.name.c_str(),
                                decoded.steps.size(), standin::traceLines().size());
                    continue;
                }
                ++failed;
                std::printf("BROKEN  %s\n%s\n", input.name.c_str(),
                            scenario::describe(decoded).c_str());
                for (const std::string& finding : findings) std::printf("  %s\n", finding.c_str());
            }
        }
        if (played == 0) {
            std::fputs("zorvex-wine-scenarios: no inputs in the folders given\n", stderr);
            return 1;
        }
        std::printf("%d inputs through %s: %d held every invariant, %d broke one\n", played,
                    plugin.c_str(), played - failed, failed);
        return failed == 0 ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zorvex-wine-scenarios: %s\n", failure.what());
        return 1;
    }
}
