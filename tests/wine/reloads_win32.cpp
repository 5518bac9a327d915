// zorvex-wine-reloads.exe: the reloads of unchanged icons (tests/reload_memory.h) through a
// shipped plug-in under Wine, every frame after a reload drawing its icons, and the peak resident
// memory held to the native test's allowance. Exit status 0 when all held, 1 when not, 2 for a
// bad command line.
//
//   zorvex-wine-reloads PLUGIN.sf GAME_DIR
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tests/reload_memory.h"

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc != 3) {
        std::fputs("usage: zorvex-wine-reloads PLUGIN.sf GAME_DIR\n", stderr);
        return 2;
    }
    try {
        const std::string build = std::filesystem::path(argv[1]).filename().string();
        const reloads::Result result = reloads::run(argv[1], reloads::count, argv[2]);
        for (const std::string& finding : result.findings) {
            std::printf("BROKEN  %s\n", finding.c_str());
        }
        std::printf("%s\n", reloads::summary((build + " under wine").c_str(), result).c_str());
        bool held = result.findings.empty();
        if (result.growth() > reloads::allowance) {
            std::printf("the peak resident memory grew by %ld KiB, more than the allowance\n",
                        result.growth() / 1024);
            held = false;
        }
        return held ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zorvex-wine-reloads: %s\n", failure.what());
        return 1;
    }
}
