// A scenario: a scene and a script of host events, decoded from arbitrary bytes, played through a
// freshly loaded plug-in in the stand-in host, with the checks of what must hold for any input.
// The libFuzzer target and the ordinary tests (the seed corpus and every crash input found) use
// the same decoder and the same checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/host/standin.h"
#include "sim/loader/plugin_loader.h"

namespace scenario {

// The most host calls one frame can make: the full panel with seven stars and the composite
// ammunition text in the clock build, in the fit layout (which asks for the screen's size more
// often than the canvas layout's 158 calls), with a trail behind each bar and the motion clock
// read. Every call counts: fetches, readings and drawing.
constexpr std::size_t maxCallsPerFrame = 199;
constexpr int maxStarsPerFrame = 7;
constexpr std::size_t maxPrintBytes = 255;
// Keeps one input's run well under libFuzzer's two-second timeout.
constexpr std::size_t maxSteps = 2000;

// A new, empty folder of the user's temporary folder, named STEM and a random suffix.
std::string makeTempFolder(const char* stem);

// Game folders for the icon paths, made once per process under a temporary directory: a few
// tiny valid icons (fist, grenade, m4, night-vision goggles and the star), none at all, and
// files that are not images. Tiny pictures keep the textures the host never releases small.
class IconFolders {
public:
    IconFolders();
    ~IconFolders();
    IconFolders(const IconFolders&) = delete;
    IconFolders& operator=(const IconFolders&) = delete;
    const std::string& folder(unsigned index) const;  // index modulo the number of folders

private:
    std::string root_;
    std::vector<std::string> folders_;
};

// One change of the scene between two events: which field, and the bytes that give its value.
struct SceneChange {
    unsigned field = 0;
    standin::Scene scene;  // holds the new value of that field
};

enum class StepKind { tick, frame, reload, destroy, entry, change, wait, config };

struct Step {
    StepKind kind = StepKind::frame;
    std::string text;           // reload: the chat command's text; config: zorvex.ini's new bytes
    unsigned long reason = 0;   // entry: DllMain's reason (never the attach, which comes first)
    SceneChange change;         // change
    uint32_t milliseconds = 0;  // wait: how far the plug-in's clock moves on
    bool removes = false;       // config: zorvex.ini is deleted
};

struct Scenario {
    standin::Scene scene;
    bool hasConfig = false;  // zorvex.ini lies beside the plug-in from the start, holding config
    std::string config;
    std::vector<Step> steps;
};

// Never fails: a short input reads as zeros, and all zeros is the default scene. An input that
// starts with "ZV2" holds, after it, zorvex.ini's bytes for the start-up (a 16-bit length, 0 for
// no file), and its steps may also move the clock on and edit the file; any other is read as the
// inputs before these were, so every failure once found stays the input it was.
constexpr char configuredInput[] = "ZV2";
Scenario decode(const uint8_t* data, std::size_t size, const IconFolders& folders);

// How the module must be loaded for the scenario: with a folder of its own when zorvex.ini lies
// beside it or a step edits it.
standin::PluginModule::ConfigEdits configEdits(const Scenario& scenario);

// Resets the stand-in to the scenario's scene; the caller then loads a fresh plug-in module and
// hands it to play.
void prepareHost(const Scenario& scenario);

// Attaches the module, plays the steps and checks every invariant. Returns what failed, each
// with the step where it happened; empty when all held.
std::vector<std::string> play(const Scenario& scenario, standin::PluginModule& module);

// One input file of a folder of inputs (the seed corpus, the found failures).
struct Input {
    std::string name;
    std::vector<uint8_t> bytes;
};
// The folder's files by name, leaving out hidden ones; none when there is no such folder.
std::vector<Input> inputsIn(const std::string& folder);

// A readable listing of the scenario, for a failure report.
std::string describe(const Scenario& scenario);
// The scene alone, on one line.
std::string describe(const standin::Scene& scene);

// The float with these bits: NaN payloads and denormals as they are.
float floatOfBits(uint32_t bits);
// A minimal valid PNG: one opaque white RGBA pixel; cut short after 20 bytes it is a signature
// and a broken header.
extern const unsigned char tinyPng[68];

// Reading trace lines, for the checks here and in the soak test.
extern const std::string loadNotice;    // the AddChatMessage line of the load notice
extern const std::string reloadNotice;  // and of the reload notice
bool startsWith(const std::string& line, const char* prefix);
// The byte length of the first quoted string in a line, undoing the trace's escapes; -1 when
// the line holds none.
long quotedLength(const std::string& line);
// The texture handle a LoadTextureFromFile line returned, as "tex:N" or "null".
std::string loadedHandle(const std::string& line);
// The first argument of a DrawTexture line.
std::string drawnHandle(const std::string& line);

}  // namespace scenario
