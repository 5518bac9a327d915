// zorvex-wine-soak.exe: the soak (tests/soak.h) through a shipped plug-in under Wine: the native
// soak's seeded scene sequence for the build, every frame checked, and the resident memory, as
// the system's process status API reports it, held to the native soak's allowance. Exit status
// 0 when all held, 1 when not, 2 for a bad command line.
//
//   zorvex-wine-soak PLUGIN.sf FRAMES GAME_DIR
// PLUGIN is zorvex.sf or zorvex-lite.sf (its name picks the build's seed); GAME_DIR holds the
// built icon set, whose file names the soak's icon folders carry.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "tests/soak.h"

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    const long frames = argc == 4 ? std::strtol(argv[2], nullptr, 10) : 0;
    const std::string build = argc == 4 ? std::filesystem::path(argv[1]).stem().string() : "";
    if (frames <= 0 || (build != "zorvex" && build != "zorvex-lite")) {
        std::fputs("usage: zorvex-wine-soak zorvex.sf|zorvex-lite.sf FRAMES GAME_DIR\n", stderr);
        return 2;
    }
    const uint32_t seed = build == "zorvex" ? soak::clockSeed : soak::liteSeed;
    try {
        const soak::Result result = soak::run(argv[1], seed, frames, argv[3]);
        for (const std::string& finding : result.findings) {
            std::printf("BROKEN  %s\n", finding.c_str());
        }
        std::printf("%s\n", soak::summary((build + ".sf under wine").c_str(), result).c_str());
        bool held = result.findings.empty();
        if (!result.comparable()) {
            std::puts("resident memory not compared: the run has fewer than two reloads");
        } else if (result.growth() > result.allowance()) {
            std::printf("resident memory grew by %ld KiB, more than the allowance of %ld KiB\n",
                        result.growth() / 1024, result.allowance() / 1024);
            held = false;
        }
        return held ? 0 : 1;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zorvex-wine-soak: %s\n", failure.what());
        return 1;
    }
}
