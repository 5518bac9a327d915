/*
 * Turns arbitrary bytes into a scene and a list of host events, plays them against a loaded
 * plug-in and returns each broken rule as a line of text. A caller decodes, resets the host to the
 * decoded scene, loads the module and then plays it. During play, the checks draw on two records:
 * the names of the host calls made in the current step, and the host's trace, which grows over the
 * run and is read from a remembered position. The icon folders are real directories deleted with
 * their owner, so that object must outlive the scenarios that use its paths.
 */
#include "fuzz/scenario.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include <utility>

#include "sim/host/escaped_text.h"

namespace scenario {

namespace fs = std::filesystem;

namespace {

constexpr int32_t intMin = std::numeric_limits<int32_t>::min();
constexpr int32_t intMax = std::numeric_limits<int32_t>::max();

// Reads the input front to back; past its end every byte is zero.
class Reader {
public:
    Reader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    // Past the end at_ stays put and zeros come back, so a caller that loops until data runs out
    // must test empty().
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(byte() | byte() << 8); }
    uint32_t u32() { return u16() | static_cast<uint32_t>(u16()) << 16; }
    // Unlike the number readers this stops at the end instead of padding, so the text may be
    // shorter than count.
    std::string bytes(std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count && !empty(); ++i) text += static_cast<char>(byte());
        return text;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Mostly a value from the list (the first is the default scene's), else any 32-bit pattern.
int32_t pickInt(Reader& in, std::initializer_list<int32_t> common) {
    // 192 of the 256 byte values choose from the list, which must not be empty because of the
    // modulo. For the weapon slot's five values, byte 7 gives index 2, which is -1. A byte from
    // 0xC0 up takes four more bytes as the value.
    const uint8_t choice = in.byte();
    if (choice < 0xC0) return common.begin()[choice % common.size()];
    return static_cast<int32_t>(in.u32());
}

// Floats as raw bit patterns half the time: NaN payloads, infinities, denormals, huge values.
float pickFloat(Reader& in, float usual) {
    const uint8_t choice = in.byte();
    // The list has twenty entries, so bytes 0 and 20 both give the usual value. 2147483648 and
    // -2147483904 are the floats nearest to the int32_t range on either side of it, where a plain
    // cast to int would be undefined.
    const float common[] = {usual,    0.0f,         -0.0f,        0.5f,          1.0f,
                            -1.0f,    2.0f,         176.0f,       3997.0f,       3998.0f,
                            NAN,      -NAN,         INFINITY,     -INFINITY,     FLT_MAX,
                            -FLT_MAX, FLT_TRUE_MIN, 2147483648.f, -2147483904.f, 1e10f};
    if (choice < 0x80) return common[choice % (sizeof common / sizeof common[0])];
    return floatOfBits(in.u32());
}

// The scene's fields in decoding order, the rows of its table (sim/host/scene_fields.h); a scene
// change names one of them.
// clang-format off
enum Field : unsigned {
    // This order is part of the input format: moving a field changes what saved inputs decode to.
    // It also indexes standin::sceneFields, so both must change together.
    fWidth, fHeight, fNoGame, fGameState, fSampReady, fMenu, fLocalActive, fBeginRender,
    fOrange, fBlue, fRed, fWhite, fWeapon, fWeaponSlot, fClip, fAmmo, fMoney, fStars, fName,
    fId, fMissing, fIcons, fieldCount,
    // Sharing its value with fieldCount puts this field just outside the reach of a change step,
    // which takes its byte modulo fieldCount.
    fInitPlugin = fieldCount,  // only at load time
};
// clang-format on

static_assert(std::size(standin::sceneFields) == fInitPlugin + 1,
              "a field of the decoding order for each row of the scene's table, in its order");

// Writes one field and leaves the others alone, which lets decode use it both for the opening
// scene and for a single change. Zero bytes must yield the default scene, hence the first list
// entries, the reversed flags and the XORs below. Fields take differing numbers of bytes, so
// altering one byte can shift the meaning of those after it.
void decodeField(Reader& in, standin::Scene& s, unsigned field, const IconFolders& folders) {
    const std::initializer_list<int32_t> counts = {
        30, 150, 0, -1, 1, 3, 5, 7, 8, 1500, -250, 20, 6, intMax, intMin, 65536, -65536};
    switch (field) {
        case fWidth:
            s.width = pickInt(in, {1920, 800, 1366, 640, 0, -1, 1, 2560, 16385, intMax, intMin});
            break;
        case fHeight:
            s.height = pickInt(in, {1080, 600, 768, 448, 0, -1, 1, 1200, 16385, intMax, intMin});
            break;
        case fNoGame: s.noGame = (in.byte() & 1) != 0; break;
        case fGameState: s.gameState = pickInt(in, {9, 8, 10, 0, -9}); break;
        // Reversed, so that a zero byte means ready.
        case fSampReady: s.sampReady = (in.byte() & 1) == 0; break;
        case fMenu: s.menu = (in.byte() & 1) != 0; break;
        case fLocalActive: s.localActive = pickInt(in, {1, 0, 2, -1, intMin}); break;
        case fBeginRender: s.beginRender = pickInt(in, {0, -1, 1, intMin, intMax}); break;
        case fOrange: s.orange = pickFloat(in, 3123.0f); break;
        case fBlue: s.blue = pickFloat(in, 2000.0f); break;
        case fRed: s.red = pickFloat(in, 57.5f); break;
        case fWhite: s.white = pickFloat(in, 100.0f); break;
        // The XOR maps a zero byte to the default weapon 31 while every value stays reachable;
        // byte 31 gives 0.
        case fWeapon: s.weapon = static_cast<uint8_t>(in.byte() ^ 31); break;
        case fWeaponSlot: s.weaponSlot = pickInt(in, {5, 0, -1, 12, intMin}); break;
        case fClip: s.clip = pickInt(in, counts); break;
        case fAmmo: s.ammo = pickInt(in, {150, 30, 0, -1, 3, 5, 20, intMax, intMin}); break;
        case fMoney: s.money = pickInt(in, {1500, 0, -250, intMax, intMin, -1}); break;
        case fStars: s.stars = pickInt(in, {3, 0, -1, 6, 7, 8, 100, intMax, intMin}); break;
        case fName: {
            // 0: the default name; up to 0xEF: that many bytes less one; above: a 16-bit length.
            const uint8_t length = in.byte();
            // Length byte 1 gives an empty name and 5 gives four bytes. The 16-bit form reaches
            // 2047 bytes, and either form comes out shorter when the input ends first.
            if (length == 0)
                s.name = "Pilot";
            else if (length < 0xF0)
                s.name = in.bytes(length - 1u);
            else
                s.name = in.bytes(in.u16() % 2048);
            break;
        }
        // As with the weapon, zero input gives the default, here 12.
        case fId: s.id = static_cast<uint16_t>(in.u16() ^ 12); break;
        // Keeps nine bits, so the mask runs from 0 to 511.
        case fMissing: s.missing = in.u16() & 0x1FFu; break;
        case fIcons: s.iconsDir = folders.folder(in.byte()); break;
        case fInitPlugin: s.initPluginResult = (in.byte() & 1) == 0; break;
    }
}

// Copies just the named field, so the rest of the running scene keeps the changes made by earlier
// steps.
void applyField(standin::Scene& to, const standin::Scene& from, unsigned field) {
    standin::copyField(standin::sceneFields[field], from, to);
}

void writeFile(const std::string& path, const void* bytes, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // The stream buffers its output, so a full disk may show only on flushing; left to the
    // destructor, that failure would pass unseen.
    if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

// Returns the game folder rather than the icon folder inside it. With valid false the icon files
// exist under the right names but hold only the start of an image.
std::string makeFolder(const std::string& root, const char* name,
                       std::initializer_list<const char*> icons, bool valid) {
    const fs::path game = fs::path(root) / name;
    const fs::path iconDir = game / "SAMPFUNCS" / "weapons_icons";
    std::error_code error;
    // create_directories also returns false, with no error set, when the path already exists. The
    // root is freshly made, so that counts as a failure too.
    if (!fs::create_directories(iconDir, error)) {
        throw std::runtime_error("cannot make " + iconDir.string());
    }
    for (const char* icon : icons) {
        const std::string path = (iconDir / icon).string();
        if (valid)
            writeFile(path, tinyPng, sizeof tinyPng);
        else
            writeFile(path, tinyPng, 20);  // the signature and a cut-off header
    }
    return game.string();
}

}  // namespace

std::string makeTempFolder(const char* stem) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "%s-%08x", stem, static_cast<unsigned>(entropy()));
        const fs::path folder = fs::temp_directory_path() / name;
        std::error_code error;
        // True means this very call made the folder, so one that already existed is never adopted.
        if (fs::create_directory(folder, error)) {
            fs::permissions(folder, fs::perms::owner_all, error);  // private, as mkdtemp makes it
            return folder.string();
        }
        // A name already taken leaves error clear and the loop tries another; a real error, such
        // as a temporary folder that cannot be written, would repeat and ends it at once.
        if (error) break;
    }
    throw std::runtime_error(std::string("cannot make a temporary folder for ") + stem);
}

// The order is fixed by the inputs: a zero byte selects the first folder, and reordering them
// would change the scene of saved inputs.
IconFolders::IconFolders() {
    root_ = makeTempFolder("zorvex-fuzz");
    const auto icons = {"fist.png", "grenadeicon.png", "m4icon.png", "nvgogglesicon.png",
                        "star.png"};
    folders_.push_back(makeFolder(root_, "few", icons, true));
    folders_.push_back(makeFolder(root_, "none", {}, true));
    folders_.push_back(makeFolder(root_, "broken", icons, false));
    folders_.push_back(
        makeFolder(root_, "nostar", {"fist.png", "grenadeicon.png", "m4icon.png"}, true));
}

IconFolders::~IconFolders() {
    // Small and under a private name; removed file by file so nothing else can be touched.
    std::error_code ignored;
    // fs::remove deletes a directory only when it is empty, so the order runs from the icons
    // outwards to the root. Icons a folder never had are simply not found, and a stray file leaves
    // the directories above it standing.
    for (const std::string& game : folders_) {
        const fs::path iconDir = fs::path(game) / "SAMPFUNCS" / "weapons_icons";
        for (const char* icon :
             {"fist.png", "grenadeicon.png", "m4icon.png", "nvgogglesicon.png", "star.png"}) {
            fs::remove(iconDir / icon, ignored);
        }
        fs::remove(iconDir, ignored);
        fs::remove(iconDir.parent_path(), ignored);
        fs::remove(game, ignored);
    }
    fs::remove(root_, ignored);
}

// The constructor fills four entries, so the modulo is never by zero; index 5 gives the second
// folder.
const std::string& IconFolders::folder(unsigned index) const {
    return folders_[index % folders_.size()];
}

Scenario decode(const uint8_t* data, std::size_t size, const IconFolders& folders) {
    Reader in(data, size);
    Scenario result;
    result.scene.iconsDir = folders.folder(0);
    // The bound is inclusive to take in fInitPlugin, which matters while the plug-in loads and
    // which no later step can alter.
    for (unsigned field = 0; field <= fInitPlugin; ++field) {
        decodeField(in, result.scene, field, folders);
    }
    // Each pass consumes at least the kind byte, so the loop ends even without the step limit.
    // Bytes left after maxSteps are ignored.
    while (!in.empty() && result.steps.size() < maxSteps) {
        Step step;
        const uint8_t kind = in.byte();
        // Three of the eight values give a frame, the event with the most to check.
        switch (kind % 8) {
            case 0:
            case 1:
            case 7: step.kind = StepKind::frame; break;
            case 2: step.kind = StepKind::tick; break;
            case 3:
                step.kind = StepKind::reload;
                // One length byte allows up to 255 bytes of text; near the end of the input the
                // text is cut to what remains.
                step.text = in.bytes(in.byte());
                break;
            case 4: step.kind = StepKind::destroy; break;
            case 5:
                step.kind = StepKind::change;
                // With 22 fields, byte 30 gives field 8, fOrange.
                step.change.field = in.byte() % fieldCount;
                // This starts from the opening scene, not from the scene after earlier changes.
                // That does no harm because applyField later takes only the named field from it.
                step.change.scene = result.scene;
                decodeField(in, step.change.scene, step.change.field, folders);
                break;
            case 6: {
                step.kind = StepKind::entry;
                const unsigned long reasons[] = {standin::processAttach - 1, 2, 3};
                // The low three bits chose the step, so the bits above them pick the reason
                // without a further byte: kind 6 takes the first entry, 14 the second and 22 the
                // third.
                step.reason = reasons[(kind >> 3) % 3];
                break;
            }
        }
        result.steps.push_back(std::move(step));
    }
    return result;
}

// Call this before loading the module, since code that runs during the load already meets the host
// in this state.
void prepareHost(const Scenario& scenario) {
    standin::resetHost(scenario.scene, standin::TraceLevel::effects);
}

float floatOfBits(uint32_t bits) {
    float value;
    // Copying the bytes keeps the exact pattern, and a pointer cast would break the aliasing
    // rules. 0x3F800000 becomes 1.0f.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The header's declaration states the size, which is what lets makeFolder use sizeof before this
// definition; a table of another length must change both.
const unsigned char tinyPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0B, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0xF8, 0x0F, 0x04, 0x00, 0x09, 0xFB, 0x03, 0xFD, 0xFB, 0x5E, 0x6B, 0x2B,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Compared with the whole trace line, so a change to the plug-in's text, its colours or the
// trace's format must be repeated here.
const std::string loadNotice =
    "AddChatMessage 0xFFFFFFFF \"{99ff33}Zorvex Loaded: {3399ff}c0d3d by Tavrin\"";
const std::string reloadNotice =
    "AddChatMessage 0xFFFFFFFF \"{99ff33}Zorvex: {3399ff}HUD Reloaded\"";

// Searching backwards from position 0 tests the start alone, without scanning the rest of the
// line.
bool startsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// Counts the bytes after unescaping, so a limit applies to the text the plug-in passed and not to
// its longer form in the trace. A quoted string that readQuoted cannot read also gives -1.
long quotedLength(const std::string& line) {
    std::string text;
    const std::size_t open = line.find('"');
    if (open == std::string::npos || standin::readQuoted(line, open, text) == std::string::npos) {
        return -1;
    }
    return static_cast<long>(text.size());
}

std::string loadedHandle(const std::string& line) {
    // The last arrow is used because the file path earlier in the line could hold the same
    // characters. A line ending in " -> tex:3" gives "tex:3"; one without an arrow gives an empty
    // string.
    const std::size_t arrow = line.rfind(" -> ");
    return arrow == std::string::npos ? std::string() : line.substr(arrow + 4);
}

// The caller must have checked the prefix, since a line shorter than it would make substr throw.
// In "DrawTexture tex:3 10 20" the handle runs from position 12 to the space at 17; with no
// further space it runs to the end of the line.
std::string drawnHandle(const std::string& line) {
    const std::size_t start = std::strlen("DrawTexture ");
    return line.substr(start, line.find(' ', start) - start);
}

namespace {

// Holds the state of one run, from attach to the last step. Its counters span the whole run, so an
// instance serves one freshly loaded module and is not reused.
class Checker {
public:
    Checker(const Scenario& scenario, standin::PluginModule& module)
        : scenario_(scenario), module_(module) {}

    std::vector<std::string> run() {
        // Only spares reallocation, as clear() keeps the capacity between steps; the limit on
        // calls is checked in checkFrame.
        calls_.reserve(4 * maxCallsPerFrame);
        // The observer captures this object, so it is taken off again before run returns. It
        // stores the name pointers without copying the text.
        standin::observeCalls([this](const char* name) { calls_.push_back(name); });
        expect(module_.callEntry(standin::processAttach) == 1,
               "DllMain on attach did not return TRUE");
        // Reads what attaching wrote, so that notices and registrations made there count towards
        // the totals of the run.
        look("attach");
        for (const Step& step : scenario_.steps) {
            ++step_;
            // Ends a run that has gone wrong before it floods the report. One step can add several
            // findings, so more than eight may come back.
            if (findings_.size() >= 8) break;
            calls_.clear();
            play(step);
        }
        standin::observeCalls(nullptr);
        // The reload texts crossed into the plug-in as the host's strings, the long ones in the
        // host's heap, which the plug-in's handler freed there.
        expect(standin::hostHeapIsSound(), "the host's heap fails its check after the run");
        return findings_;
    }

private:
    void play(const Step& step) {
        switch (step.kind) {
            case StepKind::tick:
                standin::tick();
                // calls_ was cleared before this step, so whatever it holds came from this pass.
                if (destroyed_)
                    expect(calls_.empty(), "a main-loop pass after onGameDestroy made host calls");
                look("tick");
                break;
            case StepKind::frame: {
                // The trace is never cut between steps, so the length before the event marks where
                // this frame's lines begin.
                const std::size_t first = standin::traceLines().size();
                standin::frame();
                // Star draws are matched against the handles that look gathered in earlier steps.
                checkFrame(first);
                look("frame");
                break;
            }
            case StepKind::reload:
                standin::reload(step.text);
                look("reload");
                break;
            case StepKind::destroy: {
                const std::size_t first = standin::traceLines().size();
                standin::destroy();
                // Trace lines show that the destroy event reached the plug-in. Without them it had
                // no handler registered yet, and later ticks may still make host calls.
                if (standin::traceLines().size() > first) destroyed_ = true;
                look("destroy");
                break;
            }
            case StepKind::entry:
                expect(module_.callEntry(step.reason) == 1, "DllMain did not return TRUE");
                expect(calls_.empty(), "DllMain with a reason other than attach made host calls");
                look("entry");
                break;
            case StepKind::change:
                // The field is set first and applyScene then brings the host in line with it.
                // Lines this may trace wait for the next look, since seen_ does not move here.
                applyField(standin::scene(), step.change.scene, step.change.field);
                standin::applyScene();
                break;
        }
    }

    // The frame just played: its calls in order as the observer saw them, and its trace lines
    // (with the arguments) from "> onPresent" to "< onPresent ...".
    void checkFrame(std::size_t first) {
        const auto& lines = standin::traceLines();
        // No new lines means that no frame callback is registered, which is allowed as long as no
        // host call was made either.
        if (lines.size() == first) {
            expect(calls_.empty(), "an unregistered frame made host calls");
            return;
        }
        expect(lines[first] == "> onPresent", "a frame did not start with > onPresent");
        expect(lines.back() == "< onPresent true", "onPresent did not return true");
        expect(calls_.size() <= maxCallsPerFrame, "a frame made " + std::to_string(calls_.size()) +
                                                      " host calls, more than " +
                                                      std::to_string(maxCallsPerFrame));
        // Whatever the result, nothing may follow a refused BeginRender or the EndRender.
        for (std::size_t i = 0; i < calls_.size(); ++i) {
            // The observed names carry no results, so a refusal is read from the scene's
            // beginRender. With EndRender at index 40 there must be exactly 41 calls.
            const bool closing = std::strcmp(calls_[i], "EndRender") == 0;
            const bool opening = std::strcmp(calls_[i], "BeginRender") == 0;
            if (closing || (opening && standin::scene().beginRender < 0)) {
                expect(i + 1 == calls_.size(), std::string("host calls after ") + calls_[i]);
                break;
            }
        }
        long begin = 0;
        bool sawBegin = false;
        int ends = 0;
        int stars = 0;
        // Skips the opening and closing lines already checked above, leaving those traced inside
        // the frame.
        for (std::size_t i = first + 1; i + 1 < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (startsWith(line, "BeginRender -> ")) {
                expect(!sawBegin, "two BeginRender calls in one frame");
                sawBegin = true;
                // Takes the result from the trace, so the EndRender count below is judged by what
                // the plug-in was told.
                begin = std::strtol(line.c_str() + std::strlen("BeginRender -> "), nullptr, 10);
                continue;
            }
            if (line == "EndRender") ++ends;
            if (startsWith(line, "DrawTexture ")) {
                const std::string handle = drawnHandle(line);
                // A texture that failed to load has the handle "null", and drawing with it is a
                // finding even when its icon file is missing or broken.
                expect(handle != "null", "DrawTexture with a null texture: " + line);
                if (starHandles_.count(handle) != 0) ++stars;
            }
            if (startsWith(line, "Print ")) {
                const long length = quotedLength(line);
                // The test for -1 comes first because the cast would turn it into a huge size. The
                // line is cut to 80 characters to keep the finding readable.
                expect(length >= 0 && static_cast<std::size_t>(length) <= maxPrintBytes,
                       "Print text of " + std::to_string(length) + " bytes: " + line.substr(0, 80));
            }
        }
        expect(sawBegin, "a frame without BeginRender");
        // A refused BeginRender must have no EndRender, an accepted one exactly one. If no
        // BeginRender was traced, begin is still 0 and one EndRender is expected, besides the
        // finding above.
        const int wanted = begin < 0 ? 0 : 1;
        expect(ends == wanted, "a frame with BeginRender " + std::to_string(begin) + " made " +
                                   std::to_string(ends) + " EndRender calls");
        expect(stars <= maxStarsPerFrame, std::to_string(stars) + " star draws in one frame");
    }

    // Everything recorded since the last look: the chat, the start-up's registrations, and which
    // textures are stars.
    void look(const char* what) {
        const auto& lines = standin::traceLines();
        // seen_ lives on between calls, so each line is examined once and the counters below do
        // not count it again.
        for (; seen_ < lines.size(); ++seen_) {
            const std::string& line = lines[seen_];
            if (startsWith(line, "AddChatMessage ")) {
                expect(line == loadNotice || line == reloadNotice,
                       "a chat message that is not a notice: " + line);
                if (line == loadNotice) ++loadNotices_;
                // Counted over the whole run, so a repeat many steps later is caught as well.
                expect(loadNotices_ <= 1, "the load notice came twice");
            } else if (startsWith(line, "LoadTextureFromFile ")) {
                // The name is matched with its extension, so the folder called "nostar" does not
                // make its other icons count as stars.
                if (line.find("star.png") != std::string::npos)
                    starHandles_.insert(loadedHandle(line));
            } else if (startsWith(line, "registerD3DCallback") ||
                       startsWith(line, "CreateNewFont") ||
                       startsWith(line, "registerChatCommand") ||
                       startsWith(line, "registerGameDestructorCallback")) {
                // One total for the four kinds of registration. A start-up that makes one of each
                // uses up the limit, and the first line of a second one brings it to five.
                ++registrations_;
                expect(registrations_ <= 4, std::string("start-up ran twice (") + what + ")");
            }
        }
    }

    // Records and carries on, so one run can report several broken rules; callers must not rely on
    // the condition holding afterwards.
    void expect(bool holds, const std::string& what) {
        if (holds) return;
        findings_.push_back("step " + std::to_string(step_) + ": " + what);
    }

    // Held by reference, so the scenario and the module must outlive the checker.
    const Scenario& scenario_;
    standin::PluginModule& module_;
    std::vector<std::string> findings_;
    std::vector<const char*> calls_;  // the host calls of the current step, by name
    // Stays -1 during the attach, so a failure there reads "step -1" and the first scripted event
    // is step 0.
    long step_ = -1;
    bool destroyed_ = false;
    std::size_t seen_ = 0;
    int loadNotices_ = 0;
    int registrations_ = 0;
    // Handles gathered over the run and never removed. A failed load adds "null", whose draws are
    // reported separately.
    std::set<std::string> starHandles_;
};

}  // namespace

std::vector<std::string> play(const Scenario& scenario, standin::PluginModule& module) {
    return Checker(scenario, module).run();
}

std::vector<Input> inputsIn(const std::string& folder) {
    std::vector<Input> inputs;
    std::error_code error;
    // The overload with an error code returns false for a missing folder instead of throwing, so
    // such a folder counts as empty.
    if (!fs::is_directory(folder, error)) return inputs;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Only the folder's own files are read; subfolders are passed over, not searched.
        if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
        std::ifstream file(entry.path(), std::ios::binary);
        // The braces keep this from being parsed as a function declaration; the iterator pair
        // still fills the vector with the file's bytes.
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                   std::istreambuf_iterator<char>()};
        inputs.push_back({entry.path().filename().string(), std::move(bytes)});
    }
    // Directory order is unspecified, so sorting makes runs and their reports comparable between
    // machines.
    std::sort(inputs.begin(), inputs.end(),
              [](const Input& a, const Input& b) { return a.name < b.name; });
    return inputs;
}

std::string describe(const standin::Scene& s) {
    char text[512];
    // Floats are printed in hexadecimal so that finite values are exact: 57.5 appears as
    // 0x1.ccp+5. The name is given by length alone, as it may hold any bytes. A long icon path is
    // cut at the buffer's end, not written past it.
    std::snprintf(text, sizeof text,
                  "%dx%d noGame=%d gameState=%d sampReady=%d menu=%d localActive=%d "
                  "beginRender=%d orange=%a blue=%a red=%a white=%a weapon=%u slot=%d clip=%d "
                  "ammo=%d money=%d stars=%d name=%zu bytes id=%u missing=0x%X icons=%s "
                  "initPlugin=%d",
                  s.width, s.height, s.noGame, s.gameState, s.sampReady, s.menu, s.localActive,
                  s.beginRender, s.orange, s.blue, s.red, s.white, s.weapon, s.weaponSlot, s.clip,
                  s.ammo, s.money, s.stars, s.name.size(), s.id, s.missing, s.iconsDir.c_str(),
                  s.initPluginResult);
    return text;
}

std::string describe(const Scenario& scenario) {
    std::string text = "scene: " + describe(scenario.scene) + "\n";
    // Indexed by the value of StepKind, so the names must follow the enum's order.
    const char* const kinds[] = {"tick", "frame", "reload", "destroy", "entry", "change"};
    for (const Step& step : scenario.steps) {
        text += kinds[static_cast<int>(step.kind)];
        // Names the changed field but not its new value, which has to be taken from the input
        // itself.
        if (step.kind == StepKind::change)
            text += std::string(" ") + standin::sceneFields[step.change.field].member;
        if (step.kind == StepKind::entry) text += " " + std::to_string(step.reason);
        text += ' ';
    }
    return text;
}

}  // namespace scenario
