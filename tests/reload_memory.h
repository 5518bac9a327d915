// Many reloads of unchanged icons through one loaded plug-in: each is followed by a frame that
// must draw its weapon icon and stars, and the peak resident memory after the last reload must
// stay within a fixed allowance of the peak after the first. Shared by the native test and the
// Windows program under Wine, so that both builds hold the same bound.
#pragma once

#include <string>
#include <vector>

namespace reloads {

// The reloads of the test, and how far the peak may rise over them.
constexpr int count = 1000;
constexpr long allowance = 5L * 1000 * 1000;

struct Result {
    std::vector<std::string> findings;  // empty when every frame drew its icons
    int reloads = 0;
    long peakAfterFirst = 0;
    long peakAfterLast = 0;
    int texturesCreated = 0;  // by the host in the whole run

    long growth() const { return peakAfterLast - peakAfterFirst; }
};

// Loads a fresh copy of the plug-in into a fresh host with the icon set of gameDir, starts it
// and makes `reloads` reloads, each followed by a frame.
Result run(const std::string& pluginPath, int reloads, const std::string& gameDir);

// One line: reloads, the two peaks, their difference and the textures made.
std::string summary(const char* name, const Result& result);

// The peak resident memory of this process in bytes (resident_memory_posix.cpp, _win32.cpp).
long peakResidentBytes();

}  // namespace reloads
