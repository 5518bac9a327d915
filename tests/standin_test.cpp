// The stand-in host itself, where a fault would hide one in the plug-in: the game objects'
// entries and record offsets, the fixed memory, the chat commands, and the trace's value formats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/virtual_call.h"
#include "sim/host/escaped_text.h"
#include "sim/host/standin.h"
#include "sim/host/trace.h"

namespace {

// Copies the bytes out with memcpy instead of casting the pointer, since a field need not be
// aligned: 0x22 is byte 34, no multiple of 4. T must be trivially copyable.
template <typename T>
T at(const void* record, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

// Starts its tests from a scene whose numbers all differ, so an entry or offset that serves the
// wrong field gives a wrong number instead of passing by chance.
class GameObjects : public testing::Test {
protected:
    void SetUp() override {
        standin::Scene scene;
        scene.gameState = 7;
        scene.red = 1.25f;
        scene.white = 2.5f;
        scene.blue = 3.75f;
        scene.weaponSlot = 4;
        scene.clip = 11;
        scene.ammo = 22;
        scene.money = -33;
        scene.orange = 44.5f;
        scene.stars = 5;
        scene.id = 0xBEEF;
        scene.localActive = 6;
        scene.weapon = 200;
        standin::resetHost(scene, standin::TraceLevel::all);
    }
};

// A fetched object is the target of the next call: entry 12 gives the one that takes the element
// switch, entry 1 the one whose entry 0 gives the money. The ASSERT_NE before each use keeps a
// null from crashing the run.
TEST_F(GameObjects, CGameEntries) {
    EXPECT_EQ(callVirtual<int32_t>(GAME, 52), 7);
    const void* hud = callVirtual<const void*>(GAME, 12);
    ASSERT_NE(hud, nullptr);
    callVirtual<void>(hud, 5, int32_t{11}, int32_t{1});
    const void* money = callVirtual<const void*>(GAME, 1);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(callVirtual<int32_t>(money, 0), -33);
    EXPECT_EQ(standin::traceLines(),
              (std::vector<std::string>{"gameState -> 7", "stockHud", "setStockHudElement 11 1",
                                        "moneySource", "money -> -33"}));
}

TEST_F(GameObjects, CPedEntries) {
    EXPECT_EQ(callVirtual<float>(PEDSELF, 8), 1.25f);
    EXPECT_EQ(callVirtual<float>(PEDSELF, 10), 2.5f);
    EXPECT_EQ(callVirtual<float>(PEDSELF, 12), 3.75f);
    EXPECT_EQ(callVirtual<int32_t>(PEDSELF, 30), 4);
    const void* weapon = callVirtual<const void*>(PEDSELF, 17, int32_t{4});
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(callVirtual<int32_t>(weapon, 4), 11);
    EXPECT_EQ(callVirtual<int32_t>(weapon, 6), 22);
}

TEST_F(GameObjects, RecordOffsetsAndFixedMemory) {
    SFSAMP* samp = SAMPFUNCS().getSAMP();
    const stPlayerPool* pool = samp->getPlayers();
    ASSERT_NE(pool, nullptr);
    // 0xBEEF has its top bit set, so a signed 16-bit reading would give -16657 and fail. In the
    // same way the weapon's 200 below would be -56 as a signed byte.
    EXPECT_EQ(at<uint16_t>(pool, 4), 0xBEEF);
    const void* local = at<const void*>(pool, 0x22);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(at<int32_t>(local, 0x0C), 6);
    EXPECT_EQ(at<uint8_t>(local, 0x165), 200);
    // These two values are read at absolute addresses, so the host must have mapped memory there
    // by now, or the read would crash the test.
    EXPECT_EQ(at<float>(reinterpret_cast<const void*>(0xB7CDB4), 0), 44.5f);
    EXPECT_EQ(at<int32_t>(reinterpret_cast<const void*>(0x58DB60), 0), 5);
}

TEST_F(GameObjects, MissingObjectsAreNull) {
    standin::scene().missing = standin::missingHud | standin::missingMoney |
                               standin::missingWeapon | standin::missingPed | standin::missingLocal;
    standin::applyScene();
    EXPECT_EQ(callVirtual<const void*>(GAME, 12), nullptr);
    EXPECT_EQ(callVirtual<const void*>(GAME, 1), nullptr);
    EXPECT_EQ(PEDSELF, nullptr);
    EXPECT_EQ(at<const void*>(SAMPFUNCS().getSAMP()->getPlayers(), 0x22), nullptr);
    // Replaces the earlier flags instead of adding to them. No applyScene follows, so getPlayers
    // has to look at the scene when it is called.
    standin::scene().missing = standin::missingPool;
    EXPECT_EQ(SAMPFUNCS().getSAMP()->getPlayers(), nullptr);
}

// EXPECT_DEATH runs the call in a child process and matches its error output, so this process
// lives on. 51 is next to the served 52, and 9 lies between 8 and 10, so an entry served one place
// off would show.
TEST_F(GameObjects, AnUnservedEntryStopsWithItsNumber) {
    EXPECT_DEATH(callVirtual<int32_t>(GAME, 51), "CGame entry 51");
    EXPECT_DEATH(callVirtual<int32_t>(PEDSELF, 9), "CPed entry 9");
}

// The parameter is auto so that appendValue gets the value in its own type, which decides the
// format: a Colour, a handle and a plain number are written differently.
std::string formatted(auto value) {
    std::string line;
    standin::appendValue(line, value);
    return line;
}

TEST(TraceFormats, Values) {
    EXPECT_EQ(formatted(1851.0f), "1851");
    EXPECT_EQ(formatted(0.5f), "0.5");
    EXPECT_EQ(formatted(-2.0f), "-2");
    EXPECT_EQ(formatted(57.5f), "57.5");
    EXPECT_EQ(formatted(0.1f), "0.1");
    EXPECT_EQ(formatted(std::nanf("")), "nan");
    EXPECT_EQ(formatted(-2147483648), "-2147483648");
    EXPECT_EQ(formatted(true), "true");
    EXPECT_EQ(formatted(standin::Colour{0x96000000}), "0x96000000");
    EXPECT_EQ(formatted(standin::Colour{0xff00cc00}), "0xFF00CC00");
    EXPECT_EQ(formatted(standin::FontHandle{1}), "font:1");
    EXPECT_EQ(formatted(standin::TextureHandle{29}), "tex:29");
    EXPECT_EQ(formatted(standin::TextureHandle{0}), "null");
    EXPECT_EQ(formatted(standin::Quoted{nullptr}), "null");
}

TEST(TraceFormats, StringsAreQuotedAndEscaped) {
    EXPECT_EQ(formatted(standin::Quoted{"SAMPFUNCS\\weapons_icons\\fist.png"}),
              R"("SAMPFUNCS\\weapons_icons\\fist.png")");
    // Space and ~ are the two ends of printable ASCII and stay as they are; newline, tab, 0x7F and
    // 0xFF become \x and two capital hex digits. The ~ also ends the \xff escape in the literal,
    // as it is no hex digit.
    EXPECT_EQ(formatted(standin::Quoted{"say \"hi\"\n\t\x7f\xff~ "}),
              R"("say \"hi\"\x0A\x09\x7F\xFF~ ")");
    EXPECT_EQ(formatted(standin::Quoted{""}), R"("")");
}

// The reader undoes what the writer wrote, every byte value included, and stops where a line
// does not hold a whole string.
TEST(TraceFormats, QuotedStringsReadBackAsWritten) {
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    for (const std::string& text : {std::string(), std::string("a\"b\\"), everyByte}) {
        const std::string line = "Print " + standin::quoted(text) + " 0xFFFFFFFF";
        std::string read;
        // The opening quote is at index 6, and the colour with its space takes 11 characters, so
        // the result is the index just past the closing quote. For the empty text the line has 19
        // characters and the result is 8.
        EXPECT_EQ(standin::readQuoted(line, 6, read), line.size() - 11);
        EXPECT_EQ(read, text);
    }
    const struct {
        const char* line;
        const char* why;
    } broken[] = {
        {R"("open)", "no closing quote"},
        {R"("cut \x4)", "an escape cut short"},
        {R"("bad \xG0")", "a digit that is not hex"},
        {R"("ends in \)", "a backslash at the end"},
        {R"(no quote)", "no opening quote"},
    };
    for (const auto& line : broken) {
        std::string read;
        EXPECT_EQ(standin::readQuoted(line.line, 0, read), std::string_view::npos) << line.why;
    }
}

TEST(Trace, NothingIsRecordedWhenOff) {
    standin::resetHost(standin::Scene{}, standin::TraceLevel::off);
    SAMPFUNCS().getRender()->DrawBox(1, 2, 3, 4, 0xFFFFFFFF);
    EXPECT_TRUE(standin::traceLines().empty());
}

// getRender is a fetch and leaves no line at this level, while the DrawBox made through it does.
TEST(Trace, TheDefaultLevelLeavesOutFetchesAndReadings) {
    standin::resetHost(standin::Scene{}, standin::TraceLevel::effects);
    SAMPFUNCS().getRender()->DrawBox(1, 2, 3, 4, 0xFFFFFFFF);
    EXPECT_EQ(standin::traceLines(), std::vector<std::string>{"DrawBox 1 2 3 4 0xFFFFFFFF"});
}

// Each registered command keeps its own handler, and the host enters one by the name as the
// plug-in registered it.
std::vector<std::string> handled;
// The handlers are plain functions without state of their own, so they report through the global
// list. Their first word tells which one was entered, the rest what text it got.
void reloadHandler(HostString text) {
    handled.push_back("reload " + std::string(text.data(), text.size()));
}
void toggleHandler(HostString text) {
    handled.push_back("toggle " + std::string(text.data(), text.size()));
}

// Of the five commands entered, two match a registered name exactly; another case, a mere prefix
// and an empty name reach no handler. A command's handler gets an empty text, while the reload
// event enters hudreload's handler with its own text, \"now\".
TEST(ChatCommands, EachNameReachesItsOwnHandler) {
    standin::resetHost(standin::Scene{}, standin::TraceLevel::effects);
    // The list is global and would otherwise keep entries from an earlier run of the test in this
    // process.
    handled.clear();
    SFSAMP* samp = SAMPFUNCS().getSAMP();
    samp->registerChatCommand(HostString("hudreload"), reloadHandler);
    samp->registerChatCommand(HostString("hudtoggle"), toggleHandler);
    // Drops the lines the two registrations left, so that the comparison below covers the events
    // alone.
    standin::clearTrace();
    standin::run({{standin::EventKind::command, "hudtoggle"},
                  {standin::EventKind::command, "HUDTOGGLE"},
                  {standin::EventKind::command, "hud"},
                  {standin::EventKind::command, ""},
                  {standin::EventKind::command, "hudreload"},
                  {standin::EventKind::reload, "now"}});
    EXPECT_EQ(standin::traceLines(),
              (std::vector<std::string>{"> onHudToggleCommand \"\"", "< onHudToggleCommand",
                                        "> onHudReloadCommand \"\"", "< onHudReloadCommand",
                                        "> onHudReloadCommand \"now\"", "< onHudReloadCommand"}));
    EXPECT_EQ(handled, (std::vector<std::string>{"toggle ", "reload ", "reload now"}));
}

// resetHost must also forget handlers registered by an earlier test in the same process, or one of
// these two calls would enter it. Level all makes sure that no call is left out of the trace.
TEST(ChatCommands, NoneBeforeRegistration) {
    standin::resetHost(standin::Scene{}, standin::TraceLevel::all);
    standin::command("hudreload");
    standin::reload("");
    EXPECT_TRUE(standin::traceLines().empty());
}

}  // namespace
