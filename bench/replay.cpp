// Parses a frame's full trace into a compact list of host calls and replays it. See replay.h.
//
// Besides the traced calls the replay makes the memory reads the plug-in makes and the trace
// does not show, so the floor pays for them too: after each getPlayers the pool's local player
// id and record pointer and the record's localActive and weapon id (memcpy from the same byte
// offsets); the fixed word 0xB7CDB4 after the background box and 0x58DB60 with every texture
// drawn; GAME and PEDSELF read anew for every game operation. A frame that read the clock reads
// the stand-in's, as the plug-in's import of it does in the stand-in.
#include "bench/replay.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "host/game_layout.h"
#include "host/virtual_call.h"
#include "sim/host/escaped_text.h"
#include "sim/loader/plugin_loader.h"

namespace bench {

namespace {

using namespace gameLayout;

// The value must be made, and the call or read that gave it kept, though nothing uses it: what
// Google Benchmark's DoNotOptimize does for such a value, for the Windows build too, which has
// no Google Benchmark.
template <typename T>
inline __attribute__((always_inline)) void keep(const T& value) {
    // The asm text is empty, so it adds no instruction of its own. The operand makes the compiler
    // produce the value, in a register or in memory, and the memory clobber stops it from carrying
    // earlier loads across this point, so repeated reads of one address stay separate reads.
    asm volatile("" : : "r,m"(value) : "memory");
}

// Copies the bytes instead of dereferencing a cast pointer, so neither the alignment of the offset
// nor the aliasing rules matter. There is no null check: the caller must know that base + offset
// is readable for sizeof(T) bytes.
template <typename T>
T readAt(const void* base, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(base) + offset, sizeof value);
    return value;
}

// rfind with position 0 can match only at the start of the line, so this is a prefix test. Lines
// that open with "> " or "< " are dropped and the rest count as calls.
bool isCallLine(const std::string& line) {
    return line.rfind("> ", 0) != 0 && line.rfind("< ", 0) != 0;
}

// Copies the call lines of the half-open range [from, to); to must not exceed lines.size(). The
// result owns its strings, so it outlives a reset of the host's trace.
std::vector<std::string> callLines(const std::vector<std::string>& lines, std::size_t from,
                                   std::size_t to) {
    std::vector<std::string> calls;
    for (std::size_t i = from; i < to; ++i) {
        if (isCallLine(lines[i])) calls.push_back(lines[i]);
    }
    return calls;
}

// A trace line split into its words; a quoted string is one word, unescaped, marked quoted.
struct Word {
    std::string text;
    // Lets a string whose content is -> be told from the result arrow, and lets a string be
    // refused where a number is due.
    bool quoted = false;
};

// Throws, so parsing stops at the first bad line. verifyReplay catches the exception and returns
// its text as the mismatch.
[[noreturn]] void fail(const std::string& line, const std::string& why) {
    throw std::runtime_error("cannot replay \"" + line + "\": " + why);
}

// Print font:1 "a b" gives three words: Print, font:1 and a b, the last one marked quoted. Runs of
// spaces give no empty words, and an empty line gives an empty list.
std::vector<Word> wordsOf(const std::string& line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        Word word;
        if (line[i] == '"') {
            word.quoted = true;
            // The returned index is where scanning goes on after the string; npos means that no
            // closing quote was found.
            i = standin::readQuoted(line, i, word.text);
            if (i == std::string_view::npos) fail(line, "a string that does not close");
        } else {
            // For the last word find returns npos, which min turns into the line's length, so i
            // lands on the end and the loop stops.
            const std::size_t end = std::min(line.find(' ', i), line.size());
            word.text = line.substr(i, end - i);
            i = end;
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Reads the arguments of one line, in order; the result after "->" is not needed to replay.
class Arguments {
public:
    // Keeps a reference to the line for its error messages, so the line must outlive this object.
    // Parsing is done here; the readers below then take the words one after another and must be
    // called in the order of the call's arguments.
    explicit Arguments(const std::string& line) : line_(line), words_(wordsOf(line)) {
        if (words_.empty()) fail(line, "empty line");
        for (std::size_t i = 1; i < words_.size(); ++i) {
            if (!words_[i].quoted && words_[i].text == "->") {
                // Cuts the arrow and all that follows, so that end() compares against the
                // arguments alone: weaponInSlot 3 -> X leaves weaponInSlot and 3.
                words_.resize(i);
                break;
            }
        }
    }
    const std::string& name() const { return words_[0].text; }

    int32_t integer() { return number<int32_t>("an integer"); }
    uint32_t colour() {
        const std::string& word = next(false);
        uint32_t value = 0;
        const char* first = word.data() + 2;
        const char* last = word.data() + word.size();
        // The length is tested first, so the digits are parsed only from a word of 0x and eight
        // more characters. Eight hex digits cannot overflow 32 bits, and comparing ptr with the
        // end refuses a word with a stray character among them.
        if (word.size() != 10 || word.compare(0, 2, "0x") != 0 ||
            std::from_chars(first, last, value, 16).ptr != last) {
            fail(line_, "'" + word + "' is not a colour");
        }
        return value;
    }
    float real() { return number<float>("a float"); }
    bool boolean() {
        const std::string& word = next(false);
        if (word != "true" && word != "false") fail(line_, "'" + word + "' is not a bool");
        return word == "true";
    }
    const std::string& text() { return next(true); }
    // "tex:N" or "font:N" as N, null as 0.
    int handle(const char* prefix) {
        // Handles are numbered from 1, which leaves 0 free for null. With the prefix tex: the word
        // tex:3 gives 3, while tex:0, a bare tex: and a number too large for an int all leave
        // number below 1 and are refused.
        const std::string& word = next(false);
        if (word == "null") return 0;
        const std::size_t length = std::strlen(prefix);
        int number = 0;
        const char* last = word.data() + word.size();
        if (word.compare(0, length, prefix) != 0 ||
            std::from_chars(word.data() + length, last, number).ptr != last || number < 1) {
            fail(line_, "'" + word + "' is not a " + prefix + " handle");
        }
        return number;
    }
    // To be called after the last argument has been read. Without it, a call recorded with an
    // extra argument would be replayed without that argument and no error would be raised here.
    void end() const {
        if (next_ != words_.size()) fail(line_, "more arguments than the call takes");
    }

private:
    // The next word as a T, read whole by std::from_chars.
    template <typename T>
    T number(const char* what) {
        const std::string& word = next(false);
        T value{};
        const auto parsed = std::from_chars(word.data(), word.data() + word.size(), value);
        // Both tests are needed: ec reports a word with no number or one out of range, ptr a word
        // only partly read. As an integer, 1.5 parses as 1 and stops at the point, so it is
        // refused.
        if (parsed.ec != std::errc() || parsed.ptr != word.data() + word.size()) {
            fail(line_, "'" + word + "' is not " + what);
        }
        return value;
    }

    // Takes one word and moves on. The reference stays valid as long as this object does, because
    // words_ is not changed after construction.
    const std::string& next(bool quoted) {
        if (next_ >= words_.size()) fail(line_, "missing argument");
        const Word& word = words_[next_++];
        if (word.quoted != quoted) fail(line_, quoted ? "expected a string" : "unexpected string");
        return word.text;
    }

    const std::string& line_;
    std::vector<Word> words_;
    // Word 0 is the call's name, so the arguments start at 1.
    std::size_t next_ = 1;
};

// Returns a copy, so the lines stay as they are while the host goes on tracing. from must not
// exceed the present number of lines.
std::vector<std::string> linesSince(std::size_t from) {
    const auto& lines = standin::traceLines();
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
}

}  // namespace

// Draws a frame with the scene's own red value, sets the value to 40, and draws another, so that
// the plug-in meets a change between two frames. This alters the host's scene for good, until the
// next reset; record() therefore saves the scene after the lead has run.
void startTrail() {
    standin::frame();
    standin::scene().red = 40.0f;
    standin::applyScene();
    standin::frame();
}

Recording record(const std::string& pluginPath, const standin::Scene& scene,
                 const std::string& configFile, Lead lead) {
    standin::resetHost(scene, standin::TraceLevel::all);
    standin::PluginModule module(pluginPath, configFile);
    module.callEntry(standin::processAttach);
    standin::tick();
    const std::size_t startUpEnd = standin::traceLines().size();
    if (lead != nullptr) lead();
    const std::size_t frameStart = standin::traceLines().size();
    standin::frame();
    const auto& lines = standin::traceLines();
    Recording recording;
    recording.startUp = callLines(lines, 0, startUpEnd);
    recording.frame = callLines(lines, frameStart, lines.size());
    // The scene as the lead left it, not the parameter: trace lines carry results, and
    // verifyReplay compares whole lines, so it must run against the same values.
    recording.scene = standin::scene();
    if (lines.size() == frameStart) throw std::runtime_error(pluginPath + " drew no frame");
    // The host keeps the callbacks of this copy registered until the next reset; the copy stays
    // mapped as the host leaves plug-ins loaded.
    standin::resetHost(scene, standin::TraceLevel::off);
    return recording;
}

// Turns each line of the frame into an Op here, with text parsed and handles resolved, so that
// frame() does no parsing or lookup inside the timed loop. A line that cannot be translated throws
// std::runtime_error.
Replay::Replay(const Recording& recording) {
    // Start-up's resources, made again in the same order so the numbers match.
    SFRender* render = api_.getRender();
    for (const std::string& line : recording.startUp) {
        Arguments args(line);
        if (args.name() == "LoadTextureFromFile") {
            textures_.push_back(render->LoadTextureFromFile(args.text().c_str()));
        } else if (args.name() == "CreateNewFont") {
            // The arguments are read in separate statements because C++ does not fix the order in
            // which the arguments of one call are evaluated, and these must be taken from the line
            // from left to right.
            const std::string face = args.text();
            const int height = args.integer();
            const auto flags = static_cast<unsigned long>(args.integer());
            fonts_.push_back(render->CreateNewFont(face.c_str(), height, flags));
        }
    }

    // Trace number N is element N - 1 of textures_, so tex:3 is textures_[2]. A null handle passes
    // through as nullptr; a number beyond what start-up loaded throws.
    auto texture = [&](int number, const std::string& line) -> void* {
        if (number == 0) return nullptr;
        if (static_cast<std::size_t>(number) > textures_.size()) fail(line, "unknown texture");
        return textures_[static_cast<std::size_t>(number) - 1];
    };

    bool drewBox = false;
    for (const std::string& line : recording.frame) {
        Arguments args(line);
        const std::string& name = args.name();
        Op op{};
        struct Simple {
            const char* name;
            Kind kind;
        };
        // Calls whose line holds a name and no arguments. One that takes arguments needs a branch
        // of its own further down, or args.end() refuses its line.
        static const Simple simple[] = {
            {"getGame", Kind::getGame},
            {"getRender", Kind::getRender},
            {"getSAMP", Kind::getSAMP},
            {"getChat", Kind::getChat},
            {"getPlayers", Kind::getPlayers},
            {"getScreenResolution", Kind::getScreenResolution},
            {"isGTAMenuActive", Kind::isGTAMenuActive},
            {"IsInitialized", Kind::IsInitialized},
            {"BeginRender", Kind::BeginRender},
            {"EndRender", Kind::EndRender},
            {"gameState", Kind::gameState},
            {"stockHud", Kind::stockHud},
            {"moneySource", Kind::moneySource},
            {"money", Kind::money},
            {"redValue", Kind::redValue},
            {"whiteValue", Kind::whiteValue},
            {"blueValue", Kind::blueValue},
            {"currentWeaponSlot", Kind::currentWeaponSlot},
            {"ammoInClip", Kind::ammoInClip},
            {"ammoTotal", Kind::ammoTotal},
            {"clock", Kind::clock},
        };
        bool known = false;
        for (const Simple& s : simple) {
            if (name == s.name) {
                op.kind = s.kind;
                known = true;
            }
        }
        if (known) {
            // No arguments; the result is what the host gives.
        } else if (name == "GetPlayerName" || name == "weaponInSlot") {
            op.kind = name == "GetPlayerName" ? Kind::GetPlayerName : Kind::weaponInSlot;
            op.number[0] = args.integer();
        } else if (name == "DrawBox" || name == "DrawBorderedBox") {
            op.kind = name == "DrawBox" ? Kind::DrawBox : Kind::DrawBorderedBox;
            // The background box comes first; a trail's boxes follow it.
            op.flag[0] = op.kind == Kind::DrawBox && !drewBox;
            // Updated after the flag is set, so of two DrawBox lines the first gets true and the
            // second false. A DrawBorderedBox before them does not change that.
            drewBox = drewBox || op.kind == Kind::DrawBox;
            for (int i = 0; i < 4; ++i) op.number[i] = args.integer();
            op.colour[0] = args.colour();
            if (op.kind == Kind::DrawBorderedBox) {
                op.number[4] = args.integer();
                op.colour[1] = args.colour();
            }
        } else if (name == "DrawTexture") {
            op.kind = Kind::DrawTexture;
            op.handle = texture(args.handle("tex:"), line);
            for (int i = 0; i < 4; ++i) op.number[i] = args.integer();
            op.real[0] = args.real();
            op.colour[0] = args.colour();
        } else if (name == "Print") {
            op.kind = Kind::Print;
            const int font = args.handle("font:");
            // Unlike a null texture, which is passed on as an argument, a null font is refused:
            // Print is called on the font itself.
            if (font == 0 || static_cast<std::size_t>(font) > fonts_.size()) {
                fail(line, "unknown font");
            }
            op.handle = fonts_[static_cast<std::size_t>(font) - 1];
            // The Op keeps only a pointer into the string stored in texts_. That container must
            // therefore leave its elements in place as it grows; moving a short string would move
            // its characters too and leave earlier pointers dangling.
            op.text = texts_.emplace_back(args.text()).c_str();
            op.colour[0] = args.colour();
            op.real[0] = args.real();
            op.real[1] = args.real();
            op.flag[0] = args.boolean();
            op.flag[1] = args.boolean();
            // Elements 2 to 5 become the four members of the rect that frame() passes to Print, in
            // this order.
            for (int i = 2; i < 6; ++i) op.real[i] = args.real();
        } else {
            // A frame that makes a new kind of host call stops here until the call has a Kind, a
            // case in this constructor, and a label and table entry in frame().
            fail(line, "not a call a frame makes");
        }
        args.end();
        ops_.push_back(op);
    }
}

// Runs the list once from start to end. The pointers below start as null on each call and are
// filled by the recorded getter operations; most later operations use them unchecked, so the
// recording must hold each getter before the calls that depend on it.
void Replay::frame() {
    SFGame* game = nullptr;
    SFRender* render = nullptr;
    SFSAMP* samp = nullptr;
    stPlayerPool* pool = nullptr;
    const void* weapon = nullptr;
    const void* source = nullptr;
    // Direct threading: every operation ends in a jump of its own to the next one, so the
    // branch predictor learns the fixed sequence far better than through one shared switch.
    // One operation to a line, each a label, as the jump table reads:
    // clang-format off
    static const void* const operations[] = {
        &&op_getGame,
        &&op_getRender,
        &&op_getSAMP,
        &&op_getChat,
        &&op_getPlayers,
        &&op_getScreenResolution,
        &&op_isGTAMenuActive,
        &&op_IsInitialized,
        &&op_GetPlayerName,
        &&op_BeginRender,
        &&op_EndRender,
        &&op_DrawBox,
        &&op_DrawBorderedBox,
        &&op_DrawTexture,
        &&op_Print,
        &&op_gameState,
        &&op_stockHud,
        &&op_moneySource,
        &&op_money,
        &&op_redValue,
        &&op_whiteValue,
        &&op_blueValue,
        &&op_currentWeaponSlot,
        &&op_weaponInSlot,
        &&op_ammoInClip,
        &&op_ammoTotal,
        &&op_clock,
    };
    // The kind is the index into the table, so the entries must stand in the order of the enum,
    // with clock as its last value. The assertion checks the count, not the order.
    static_assert(sizeof operations / sizeof operations[0] ==
                  static_cast<std::size_t>(Kind::clock) + 1);
    const Op* next = ops_.data();
    const Op* const end = next + ops_.size();
// Leaves frame() at the end of the list, otherwise steps to the next Op and jumps to its label.
// Labels as values are a GNU extension, which GCC and Clang accept. The do/while wrapper makes it
// one statement, so it can follow an if without braces.
#define NEXT_OP()                                                         \
    do {                                                                  \
        if (next == end) return;                                          \
        op = next++;                                                      \
        goto* operations[static_cast<std::size_t>(op->kind)];             \
    } while (false)
    const Op* op = nullptr;
    // Enters the chain; with an empty list it returns at once.
    NEXT_OP();
    op_getGame: game = api_.getGame(); NEXT_OP();
    op_getRender: render = api_.getRender(); NEXT_OP();
    op_getSAMP: samp = api_.getSAMP(); NEXT_OP();
    op_getChat: keep(samp->getChat()); NEXT_OP();
    op_getPlayers: {
        pool = samp->getPlayers();
        // The reads below go through the pool and then through the record it points to, so a null
        // at either step goes straight to the next operation.
        if (pool == nullptr) NEXT_OP();
        keep(readAt<uint16_t>(pool, localPlayerIdOffset));
        const void* local = readAt<const void*>(pool, localPlayerOffset);
        if (local == nullptr) NEXT_OP();
        keep(readAt<int32_t>(local, localActiveOffset));
        keep(readAt<uint8_t>(local, currentWeaponIdOffset));
        NEXT_OP();
    }
    op_getScreenResolution: {
        int width = 0;
        int height = 0;
        game->getScreenResolution(&width, &height);
        keep(width);
        keep(height);
        NEXT_OP();
    }
    op_isGTAMenuActive: keep(game->isGTAMenuActive()); NEXT_OP();
    op_IsInitialized: keep(samp->IsInitialized()); NEXT_OP();
    op_GetPlayerName:
        // Uses the pool from the latest getPlayers operation, which must have been non-null.
        keep(pool->GetPlayerName(op->number[0]));
        NEXT_OP();
    op_BeginRender: keep(render->BeginRender()); NEXT_OP();
    op_EndRender: render->EndRender(); NEXT_OP();
    op_DrawBox:
        render->DrawBox(op->number[0], op->number[1], op->number[2], op->number[3],
                        op->colour[0]);
        // The address is absolute, so the process must have memory mapped there before a replay
        // runs.
        if (op->flag[0]) keep(readAt<float>(reinterpret_cast<const void*>(orangeValueAddress), 0));
        NEXT_OP();
    op_DrawBorderedBox:
        render->DrawBorderedBox(op->number[0], op->number[1], op->number[2], op->number[3],
                                op->colour[0], op->number[4], op->colour[1]);
        NEXT_OP();
    op_DrawTexture:
        // Done again for each texture, just before it is drawn; the memory clobber in keep() stops
        // the compiler from merging these reads into one.
        keep(readAt<int32_t>(reinterpret_cast<const void*>(starCountAddress), 0));
        render->DrawTexture(static_cast<stTextureInfo*>(op->handle), op->number[0],
                            op->number[1], op->number[2], op->number[3], op->real[0],
                            op->colour[0]);
        NEXT_OP();
    op_Print:
        static_cast<stFontInfo*>(op->handle)->Print(
            op->text, op->colour[0], op->real[0], op->real[1], op->flag[0], op->flag[1],
            rect<float>{op->real[2], op->real[3], op->real[4], op->real[5]});
        NEXT_OP();
    op_gameState:
        keep(callVirtual<int32_t>(GAME, gameStateEntry));
        NEXT_OP();
    op_stockHud:
        keep(callVirtual<const void*>(GAME, stockHudEntry));
        NEXT_OP();
    // Kept for op_money, which makes its virtual call on this pointer.
    op_moneySource: source = callVirtual<const void*>(GAME, moneySourceEntry); NEXT_OP();
    op_money: keep(callVirtual<int32_t>(source, moneyEntry)); NEXT_OP();
    op_redValue:
        keep(callVirtual<float>(PEDSELF, redValueEntry));
        NEXT_OP();
    op_whiteValue:
        keep(callVirtual<float>(PEDSELF, whiteValueEntry));
        NEXT_OP();
    op_blueValue:
        keep(callVirtual<float>(PEDSELF, blueValueEntry));
        NEXT_OP();
    op_currentWeaponSlot:
        keep(callVirtual<int32_t>(PEDSELF, currentWeaponSlotEntry));
        NEXT_OP();
    op_weaponInSlot:
        // Replaces the previous weapon, so the ammunition operations that follow refer to the slot
        // asked for last.
        weapon = callVirtual<const void*>(PEDSELF, weaponInSlotEntry, op->number[0]);
        NEXT_OP();
    op_ammoInClip:
        keep(callVirtual<int32_t>(weapon, ammoInClipEntry));
        NEXT_OP();
    op_ammoTotal:
        keep(callVirtual<int32_t>(weapon, ammoTotalEntry));
        NEXT_OP();
    op_clock: keep(standin::readClock()); NEXT_OP();
#undef NEXT_OP
    // clang-format on
}

// Rebuilds and replays the recording in a fresh, fully traced host and compares the result with it
// line by line. Returns an empty string when they agree, otherwise a description of the first
// difference.
std::string verifyReplay(const Recording& recording, const standin::Scene& scene) {
    auto isResource = [](const std::string& line) {
        return line.rfind("LoadTextureFromFile ", 0) == 0 || line.rfind("CreateNewFont ", 0) == 0;
    };
    std::vector<std::string> expected;
    for (const std::string& line : recording.startUp) {
        if (isResource(line)) expected.push_back(line);
    }
    // The start-up part holds only the resource lines, since the Replay constructor repeats
    // nothing else of start-up; the frame's lines are all expected.
    expected.insert(expected.end(), recording.frame.begin(), recording.frame.end());

    standin::resetHost(scene, standin::TraceLevel::all);
    std::vector<std::string> made;
    try {
        Replay replay(recording);
        // Filtered like the expected list, so other calls the constructor makes, such as
        // getRender, do not count as differences.
        for (const std::string& line : linesSince(0)) {
            if (isResource(line)) made.push_back(line);
        }
        // Taken after the constructor has run, so its calls stay out of the frame's part.
        const std::size_t frameStart = standin::traceLines().size();
        replay.frame();
        const std::vector<std::string> frame = linesSince(frameStart);
        made.insert(made.end(), frame.begin(), frame.end());
    } catch (const std::exception& error) {
        // Tracing is switched off on this path as well, so a failed check does not leave the host
        // recording.
        standin::resetHost(scene, standin::TraceLevel::off);
        return error.what();
    }
    standin::resetHost(scene, standin::TraceLevel::off);
    for (std::size_t i = 0; i < std::max(expected.size(), made.size()); ++i) {
        const std::string want = i < expected.size() ? expected[i] : "(no line)";
        const std::string got = i < made.size() ? made[i] : "(no line)";
        if (want != got) {
            return "line " + std::to_string(i + 1) + ": recorded \"" + want + "\", replayed \"" +
                   got + "\"";
        }
    }
    return std::string();
}

}  // namespace bench
