// The soak's run: its icon folders, its scene sequence and the checks of every frame.
//
// Most frames run with the trace off and are checked from the names of the host calls alone
// (the observer sees them at any level), so a frame costs little more than the plug-in itself.
// The frames that need arguments (null textures, star handles, the Print texts) are checked on
// a sample: every 97th frame, the first frame of every scene and the frames around each reload
// run at the effects level, and the trace is cleared after each so it stays small.
#include "tests/soak.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <stdexcept>
#include <system_error>

#include "fuzz/scenario.h"
#include "sim/host/picture.h"
#include "sim/host/standin.h"
#include "sim/loader/plugin_loader.h"

namespace soak {

namespace {

namespace fs = std::filesystem;
using standin::Scene;
using standin::TraceLevel;
using scenario::describe;
using scenario::drawnHandle;
using scenario::floatOfBits;
using scenario::loadedHandle;
using scenario::loadNotice;
using scenario::quotedLength;
using scenario::reloadNotice;
using scenario::startsWith;
using scenario::tinyPng;

constexpr long sampleEvery = 97;
constexpr int32_t intMin = std::numeric_limits<int32_t>::min();
constexpr int32_t intMax = std::numeric_limits<int32_t>::max();
// One weapon icon and the star row.
constexpr std::size_t maxTexturesPerFrame = 1 + scenario::maxStarsPerFrame;

// Game folders with every icon file name of the built set drawn as a 1 x 1 picture, so
// the textures the host keeps stay small (a 128 x 128 icon decodes to 64 KiB, and a hundred
// reloads of 45 would hide anything the plug-in itself might grow by): all of them; every
// other one, without the star and with some cut short; and none.
class IconFolders {
public:
    explicit IconFolders(const std::string& iconSetDir)
        : root_(scenario::makeTempFolder("zorvex-soak")) {
        std::vector<std::string> names;
        for (const auto& entry :
             fs::directory_iterator(fs::path(iconSetDir) / "SAMPFUNCS" / "weapons_icons")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        for (const char* folder : {"full", "partial", "none"}) {
            fs::create_directories(root_ / folder / "SAMPFUNCS" / "weapons_icons");
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            write(root_ / "full" / "SAMPFUNCS" / "weapons_icons" / names[i], sizeof tinyPng);
            if (i % 2 == 0 && names[i] != "star.png") {
                write(root_ / "partial" / "SAMPFUNCS" / "weapons_icons" / names[i],
                      i % 6 == 0 ? 20 : sizeof tinyPng);
            }
        }
        iconCount_ = names.size();
    }
    ~IconFolders() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    IconFolders(const IconFolders&) = delete;
    IconFolders& operator=(const IconFolders&) = delete;

    std::string full() const { return (root_ / "full").string(); }
    std::string partial() const { return (root_ / "partial").string(); }
    std::string none() const { return (root_ / "none").string(); }
    std::size_t iconCount() const { return iconCount_; }

private:
    static void write(const fs::path& path, std::size_t bytes) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(tinyPng), static_cast<std::streamsize>(bytes));
        if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
    }

    fs::path root_;
    std::size_t iconCount_ = 0;
};

// The scene, changing every frame. A segment of 1 to 2048 frames holds the screen, the gates,
// the name and, for each reading, a start and a step; within it the readings sweep from their
// starts (floats in single precision until they overflow, integers wrapping as 32-bit
// two's complement). The weapon id counts through 0-255 frame by frame, or holds for a segment.
// Only the raw outputs of std::mt19937 are used, so a seed gives the same run everywhere.
class SceneSweep {
public:
    explicit SceneSweep(uint32_t seed) : rng_(seed) {}

    // Starts a new segment and returns its length in frames.
    long startSegment(Scene& s) {
        static const int32_t sizes[][2] = {
            {1920, 1080}, {800, 600},     {1366, 768},      {640, 448},       {2560, 1080},
            {3840, 2160}, {1, 1},         {0, 0},           {-1, -1},         {0, 1080},
            {1920, 0},    {16385, 16385}, {intMax, intMax}, {intMin, intMin}, {intMax, intMin}};
        if (below(4) != 0) {
            const auto& size = sizes[below(6)];
            s.width = size[0], s.height = size[1];
        } else if (below(4) != 0) {
            const auto& size = sizes[below(std::size(sizes))];
            s.width = size[0], s.height = size[1];
        } else {
            s.width = any(), s.height = any();
        }
        s.beginRender = below(5) != 0 ? 0 : pick({1, -1, intMin, intMax, any()});
        s.menu = below(16) == 0;
        s.noGame = below(16) == 0;
        s.localActive = below(8) != 0 ? 1 : pick({0, 2, -1, intMin});
        s.gameState = below(8) != 0 ? 9 : pick({8, 0, -9, any()});
        s.sampReady = below(8) != 0;
        // Only what the plug-in fetches every frame; the rest matters at start-up alone.
        constexpr unsigned perFrame = standin::missingPool | standin::missingLocal |
                                      standin::missingPed | standin::missingWeapon |
                                      standin::missingMoney | standin::missingName;
        s.missing = below(8) != 0 ? 0 : static_cast<unsigned>(raw()) & perFrame;
        s.weaponSlot = below(4) != 0 ? 5 : pick({0, -1, 12, intMin, intMax, any()});
        s.id = static_cast<uint16_t>(below(4) != 0 ? 12 : raw());
        holdWeapon_ = below(4) == 0;
        if (holdWeapon_) s.weapon = static_cast<uint8_t>(raw());
        makeName(s.name);
        for (FloatSweep& sweep : floats_) sweep = floatSweep();
        for (IntSweep& sweep : ints_) sweep = intSweep();
        stars_ = below(4) != 0
                     ? IntSweep{static_cast<int32_t>(below(11)), 0}
                     : IntSweep{pick({-1, 8, 100, intMax, intMin, any()}), pick({0, 1, -1, any()})};
        frameInSegment_ = 0;
        return 1 + static_cast<long>(below(2048));
    }

    // The readings of the next frame in the segment.
    void step(Scene& s) {
        const uint32_t k = frameInSegment_++;
        float* const floats[] = {&s.orange, &s.blue, &s.red, &s.white};
        for (int i = 0; i < 4; ++i) {
            *floats[i] = floats_[i].start + floats_[i].step * static_cast<float>(k);
        }
        // Now and then one reading jumps to an edge value or any bit pattern.
        if (below(32) == 0) *floats[below(4)] = below(2) == 0 ? edgeFloat() : floatOfBits(raw());
        int32_t* const ints[] = {&s.clip, &s.ammo, &s.money};
        for (int i = 0; i < 3; ++i) *ints[i] = ints_[i].at(k);
        if (below(64) == 0) *ints[below(3)] = any();
        s.stars = stars_.at(k);
        if (!holdWeapon_) ++s.weapon;
        if (below(256) == 0) makeName(s.name);
    }

private:
    struct FloatSweep {
        float start;
        float step;
    };
    struct IntSweep {
        int32_t start;
        int32_t step;
        int32_t at(uint32_t k) const {
            return static_cast<int32_t>(static_cast<uint32_t>(start) +
                                        static_cast<uint32_t>(step) * k);
        }
    };

    uint32_t raw() { return rng_(); }
    uint32_t below(std::size_t n) { return static_cast<uint32_t>(rng_() % n); }
    int32_t any() { return static_cast<int32_t>(rng_()); }
    int32_t pick(std::initializer_list<int32_t> list) { return list.begin()[below(list.size())]; }

    float edgeFloat() {
        static const float edges[] = {NAN,
                                      -NAN,
                                      floatOfBits(0x7FC12345),
                                      floatOfBits(0x7F800001),
                                      INFINITY,
                                      -INFINITY,
                                      FLT_MAX,
                                      -FLT_MAX,
                                      FLT_MIN,
                                      FLT_TRUE_MIN,
                                      -FLT_TRUE_MIN,
                                      floatOfBits(0x007FFFFF),
                                      0.0f,
                                      -0.0f,
                                      2147483648.0f,
                                      2147483520.0f,
                                      -2147483648.0f,
                                      -2147483904.0f,
                                      1e10f,
                                      -1e10f,
                                      3997.0f,
                                      3998.0f,
                                      176.0f,
                                      0.5f,
                                      1.0f,
                                      2.0f,
                                      -1.0f,
                                      100.0f};
        return edges[below(std::size(edges))];
    }

    FloatSweep floatSweep() {
        static const float usual[] = {3123.0f, 2000.0f, 57.5f, 100.0f, 0.0f, 176.0f, 3998.0f};
        static const float steps[] = {0.0f,  0.25f, 1.0f,  -1.0f,  3.7f,        100.0f,
                                      -1e3f, 1e6f,  1e30f, -1e35f, FLT_TRUE_MIN};
        FloatSweep sweep;
        switch (below(4)) {
            case 0:
            case 1: sweep.start = usual[below(std::size(usual))]; break;
            case 2: sweep.start = edgeFloat(); break;
            default: sweep.start = floatOfBits(raw()); break;
        }
        sweep.step = below(8) != 0 ? steps[below(std::size(steps))] : floatOfBits(raw());
        return sweep;
    }

    IntSweep intSweep() {
        const int32_t start = pick({0, 1, -1, 30, 150, 1500, intMax, intMin, intMax - 1000,
                                    intMin + 1000, 65536, -65536, any()});
        const int32_t step = pick({0, 0, 1, -1, 7, -250, 1000003, 0x01000001, intMax, any()});
        return {start, step};
    }

    // Names of many lengths, past the 255 bytes the identity line holds; printable text, format
    // directives or any bytes at all.
    void makeName(std::string& name) {
        static const std::size_t lengths[] = {0,   1,   5,   16,  24,   200, 254,
                                              255, 256, 257, 300, 1000, 4095};
        const std::size_t length = below(4) != 0 ? lengths[below(std::size(lengths))] : below(5000);
        const unsigned style = below(3);
        name.clear();
        for (std::size_t i = 0; i < length; ++i) {
            if (style == 0)
                name += static_cast<char>(' ' + below(95));
            else if (style == 1)
                name += "%s%n%x%%"[i % 8];
            else
                name += static_cast<char>(raw());
        }
    }

    std::mt19937 rng_;
    FloatSweep floats_[4] = {};
    IntSweep ints_[3] = {};
    IntSweep stars_ = {};
    bool holdWeapon_ = false;
    uint32_t frameInSegment_ = 0;
};

class Soak {
public:
    Soak(uint32_t seed, const std::string& iconSetDir) : sweep_(seed), icons_(iconSetDir) {}

    void run(const std::string& pluginPath, long frames) {
        standin::drawPictures(false);
        Scene scene;
        scene.iconsDir = icons_.full();
        standin::resetHost(scene, TraceLevel::effects);
        standin::PluginModule plugin(pluginPath);
        calls_.reserve(4 * scenario::maxCallsPerFrame);
        standin::observeCalls([this](const char* name) { calls_.push_back(name); });

        if (plugin.callEntry(standin::processAttach) != 1) {
            fail("DllMain on attach did not return TRUE");
        }
        standin::tick();
        look();
        if (loadNotices_ != 1) fail("start-up did not post the load notice");
        if (!frameRegistered_) fail("start-up did not register the frame callback");
        if (!findings_.empty()) return;
        clearTrace();

        const auto started = std::chrono::steady_clock::now();
        long segmentLeft = 0;
        long sinceReload = reloadEvery;  // the start-up loaded the icons
        for (frame_ = 1; frame_ <= frames && findings_.size() < maxFindings; ++frame_) {
            bool sampled = frame_ % sampleEvery == 0 || sinceReload <= 2 ||
                           reloadEvery - frame_ % reloadEvery <= 2;
            if (segmentLeft-- <= 0) {
                segmentLeft = sweep_.startSegment(standin::scene()) - 1;
                sampled = true;
            }
            sweep_.step(standin::scene());
            standin::applyScene();
            standin::setTraceLevel(sampled ? TraceLevel::effects : TraceLevel::off);

            if (tickThisFrame()) {
                calls_.clear();
                standin::tick();
                if (!calls_.empty()) fail("a main-loop pass after start-up made host calls");
                clearTrace();
            }

            calls_.clear();
            if (!standin::frame()) fail("onPresent returned false");
            checkCalls();
            if (sampled) checkTrace();

            ++sinceReload;
            if (frame_ % reloadEvery == 0) {
                reload();
                sinceReload = 1;
                if (reloads_ == 1) {
                    rssAfterFirst_ = residentBytes();
                    texturesAfterFirst_ = standin::texturesCreated();
                }
            }
        }
        --frame_;
        seconds_ =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        // The game goes away: no main-loop pass touches the host after that.
        standin::setTraceLevel(TraceLevel::effects);
        standin::destroy();
        calls_.clear();
        standin::tick();
        if (!calls_.empty()) fail("a main-loop pass after onGameDestroy made host calls");
        look();
        clearTrace();
        standin::observeCalls(nullptr);
        if (!standin::hostHeapIsSound()) fail("the host's heap fails its check after the run");
        rssAtEnd_ = residentBytes();
        texturesAtEnd_ = standin::texturesCreated();
    }

    Result result() const {
        Result result;
        result.findings = findings_;
        result.frames = frame_;
        result.tracedFrames = tracedFrames_;
        result.reloads = reloads_;
        result.seconds = seconds_;
        result.residentAfterFirstReload = rssAfterFirst_;
        result.residentAtEnd = rssAtEnd_;
        result.texturesSinceFirstReload = texturesAtEnd_ - texturesAfterFirst_;
        return result;
    }

private:
    static constexpr std::size_t maxFindings = 8;

    // About one frame in four is preceded by a main-loop pass.
    bool tickThisFrame() const {
        return ((static_cast<uint32_t>(frame_) * 2654435761u) >> 7) % 4 == 0;
    }

    void reload() {
        ++reloads_;
        // Mostly the full set; sometimes half of it (no star, some files cut short) or nothing.
        const int which = reloads_ % 10;
        standin::scene().iconsDir = which == 3   ? icons_.partial()
                                    : which == 7 ? icons_.none()
                                                 : icons_.full();
        standin::setTraceLevel(TraceLevel::effects);
        clearTrace();
        const int chatBefore = chatMessages_;
        const std::string texts[] = {"", " ", "now", "%s%s%s%n", std::string(300, 'x')};
        calls_.clear();
        standin::reload(texts[reloads_ % std::size(texts)]);
        look();
        if (chatMessages_ != chatBefore + 1) fail("a reload did not post exactly one notice");
        clearTrace();
    }

    // The frame's calls by name, as the observer saw them: fetches, readings and drawing.
    void checkCalls() {
        const std::size_t count = calls_.size();
        if (count > scenario::maxCallsPerFrame) {
            fail("a frame made " + std::to_string(count) + " host calls");
        }
        const bool refused = standin::scene().beginRender < 0;
        int begins = 0;
        int ends = 0;
        std::size_t textures = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char* name = calls_[i];
            if (std::strcmp(name, "BeginRender") == 0) {
                ++begins;
                if (refused && i + 1 != count) fail("host calls after a refused BeginRender");
            } else if (std::strcmp(name, "EndRender") == 0) {
                ++ends;
                if (i + 1 != count) fail("host calls after EndRender");
            } else if (std::strncmp(name, "Draw", 4) == 0 || std::strcmp(name, "Print") == 0) {
                if (begins == 0) fail(std::string(name) + " before BeginRender");
                if (name[4] == 'T') ++textures;  // DrawTexture
            } else if (std::strcmp(name, "AddChatMessage") == 0 ||
                       std::strcmp(name, "LoadTextureFromFile") == 0 ||
                       std::strcmp(name, "CreateNewFont") == 0 ||
                       std::strcmp(name, "initPlugin") == 0 ||
                       std::strncmp(name, "register", 8) == 0) {
                fail(std::string("a frame called ") + name);
            }
        }
        if (begins != 1) fail("a frame made " + std::to_string(begins) + " BeginRender calls");
        if (ends != (refused ? 0 : 1)) {
            fail("a frame with BeginRender " + std::to_string(standin::scene().beginRender) +
                 " made " + std::to_string(ends) + " EndRender calls");
        }
        if (textures > maxTexturesPerFrame) {
            fail("a frame drew " + std::to_string(textures) + " textures");
        }
    }

    // A sampled frame's trace, with the arguments.
    void checkTrace() {
        const auto& lines = standin::traceLines();
        if (lines.empty() || lines.front() != "> onPresent")
            fail("a frame did not start with > onPresent");
        if (lines.empty() || lines.back() != "< onPresent true")
            fail("onPresent did not return true");
        int stars = 0;
        for (const std::string& line : lines) {
            if (startsWith(line, "DrawTexture ")) {
                const std::string handle = drawnHandle(line);
                if (handle == "null") fail("DrawTexture with a null texture: " + line);
                if (starHandles_.count(handle) != 0) ++stars;
            } else if (startsWith(line, "Print ")) {
                const long length = quotedLength(line);
                if (length < 0 || static_cast<std::size_t>(length) > scenario::maxPrintBytes) {
                    fail("Print text of " + std::to_string(length) +
                         " bytes: " + line.substr(0, 80));
                }
            }
        }
        if (stars > scenario::maxStarsPerFrame)
            fail(std::to_string(stars) + " star draws in one frame");
        ++tracedFrames_;
        clearTrace();
    }

    // The chat and the star textures in what the trace recorded since the last look.
    void look() {
        const auto& lines = standin::traceLines();
        for (; seen_ < lines.size(); ++seen_) {
            const std::string& line = lines[seen_];
            if (startsWith(line, "AddChatMessage ")) {
                ++chatMessages_;
                if (line != loadNotice && line != reloadNotice) {
                    fail("a chat message that is not a notice: " + line.substr(0, 120));
                }
                if (line == loadNotice && ++loadNotices_ > 1) fail("the load notice came twice");
            } else if (startsWith(line, "LoadTextureFromFile ") &&
                       line.find("star.png") != std::string::npos) {
                starHandles_.insert(loadedHandle(line));
            } else if (startsWith(line, "registerD3DCallback ")) {
                frameRegistered_ = true;
            }
        }
        starHandles_.erase("null");
    }

    void clearTrace() {
        standin::clearTrace();
        seen_ = 0;
    }

    void fail(const std::string& what) {
        if (findings_.size() >= maxFindings) return;
        findings_.push_back("frame " + std::to_string(frame_) + ": " + what + "\n    scene " +
                            describe(standin::scene()));
    }

    SceneSweep sweep_;
    IconFolders icons_;
    std::vector<std::string> findings_;
    std::vector<const char*> calls_;
    std::set<std::string> starHandles_;
    std::size_t seen_ = 0;
    long frame_ = 0;
    long tracedFrames_ = 0;
    int chatMessages_ = 0;
    int loadNotices_ = 0;
    int reloads_ = 0;
    double seconds_ = 0;
    long rssAfterFirst_ = 0;
    long rssAtEnd_ = 0;
    int texturesAfterFirst_ = 0;
    int texturesAtEnd_ = 0;
    bool frameRegistered_ = false;
};
}  // namespace

Result run(const std::string& pluginPath, uint32_t seed, long frames,
           const std::string& iconSetDir) {
    Soak soak(seed, iconSetDir);
    soak.run(pluginPath, frames);
    return soak.result();
}

std::string summary(const char* name, const Result& result) {
    char text[320];
    std::snprintf(text, sizeof text,
                  "%s: %ld frames (%ld traced), %d reloads in %.1f s; resident %ld KiB after the "
                  "first reload, %ld KiB at the end (%+ld KiB); %ld textures since, allowance "
                  "%ld KiB",
                  name, result.frames, result.tracedFrames, result.reloads, result.seconds,
                  result.residentAfterFirstReload / 1024, result.residentAtEnd / 1024,
                  result.growth() / 1024, result.texturesSinceFirstReload,
                  result.allowance() / 1024);
    return text;
}

}  // namespace soak
