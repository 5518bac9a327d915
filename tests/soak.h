// The soak: one loaded plug-in through many frames of a seeded sequence of changing scenes, every
// frame checked for what the fuzz target checks, and the resident memory after the first reload
// against the end. Shared by the native soak test and the Windows soak under Wine, so that both
// play the same scenes and hold the same invariants and the same memory allowance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

// The seeds of the two builds' scene sequences.
constexpr uint32_t clockSeed = 20240601u;
constexpr uint32_t liteSeed = 20240602u;

constexpr long reloadEvery = 10000;

// What the host keeps for one texture of the soak's 1 x 1 icons: the stand-in's record in its
// deque, the path and, natively, the decoded Cairo surface and its owners. Measured natively at
// 1.05 KiB of resident memory per texture over 45,000 loads; the bound leaves half as much again
// for the allocator. With about 3,700 textures after the first reload of a million frames, the
// allowance is some 6.4 MiB: 2.6 MiB above what the textures take, less than a plug-in keeping
// 3 bytes a frame would add.
constexpr long bytesPerTexture = 1536;
constexpr long fixedSlack = 1L << 20;

struct Result {
    std::vector<std::string> findings;  // empty when every frame held every invariant
    long frames = 0;
    long tracedFrames = 0;  // checked with their arguments
    int reloads = 0;
    double seconds = 0;  // the frames' loop alone
    long residentAfterFirstReload = 0;
    long residentAtEnd = 0;
    long texturesSinceFirstReload = 0;

    long growth() const { return residentAtEnd - residentAfterFirstReload; }
    long allowance() const { return texturesSinceFirstReload * bytesPerTexture + fixedSlack; }
    // The resident figures mean something only over at least two reloads.
    bool comparable() const { return reloads >= 2; }
};

// Loads a fresh copy of the plug-in into a fresh host and plays FRAMES frames of the seed's
// sequence through it. iconSetDir is a game folder holding the built icon set: the soak's
// icon folders carry its file names, drawn as 1 x 1 pictures.
Result run(const std::string& pluginPath, uint32_t seed, long frames,
           const std::string& iconSetDir);

// One line: frames, reloads, time, resident memory and its allowance.
std::string summary(const char* name, const Result& result);

// The resident memory of this process in bytes (resident_memory_posix.cpp, _win32.cpp).
long residentBytes();

}  // namespace soak
