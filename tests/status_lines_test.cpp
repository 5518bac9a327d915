// The status lines: weapon icon and ammunition, money, stars, identity and clock.
#include <gtest/gtest.h>

#include <limits>
#include <regex>

#include "tests/harness.h"

using harness::Plugin;
using harness::frameOf;
using harness::linesNamed;
using standin::Scene;
using standin::TraceLevel;
using Lines = std::vector<std::string>;

namespace {

// The Print at the ammunition text's position, or "" when there is none.
std::string ammunitionText(const Lines& lines) {
    // The position picks out the line, as other white text is printed elsewhere. The raw string
    // needs the delimiter re because the pattern holds a parenthesis followed by a quote, which
    // would end a plain one. Being static, the pattern is compiled once.
    static const std::regex ammunition(R"re(Print font:1 "(.*)" 0xFFFFFFFF 1515 171 .*)re");
    for (const std::string& line : lines) {
        std::smatch match;
        if (std::regex_match(line, match, ammunition)) return match[1];
    }
    return "";
}

// Finds the icon by its place and size, then cuts out the handle: \"DrawTexture \" is 12
// characters, so the handle runs from index 12 to the next space, as in \"tex:29\".
std::string weaponIcon(const Lines& lines) {
    for (const std::string& line : linesNamed(lines, "DrawTexture")) {
        if (line.find(" 1509 46 128 128 ") != std::string::npos)
            return line.substr(12, line.find(' ', 12) - 12);
    }
    return "";
}

// ammo is the total, clip included: 150 with a clip of 30 is shown as \"120-30\". weapon is cast
// to uint8_t for the scene, so a row must keep it within 0 to 255.
struct WeaponCase {
    int weapon;
    int32_t clip;
    int32_t ammo;
    const char* icon;  // texture handle, "" for none
    const char* text;  // ammunition text, "" for none
};

class Weapons : public testing::TestWithParam<WeaponCase> {};

TEST_P(Weapons, IconAndAmmunition) {
    const WeaponCase& c = GetParam();
    Scene scene = harness::defaultScene();
    scene.weapon = static_cast<uint8_t>(c.weapon);
    scene.clip = c.clip;
    scene.ammo = c.ammo;
    const Lines lines = frameOf(scene);
    EXPECT_EQ(weaponIcon(lines), c.icon);
    EXPECT_EQ(ammunitionText(lines), c.text);
}

constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();

// Textures are numbered in load order, and ids 19 to 21 have none: id 15 is tex:16, but id 25 is
// tex:23. The rest is total minus clip and wraps at 32 bits: int32Min - 1 gives 2147483647, and
// int32Max - int32Min gives -1, after which the clip brings its own minus sign.
INSTANTIATE_TEST_SUITE_P(
    Table, Weapons,
    testing::Values(
        // Ids 0 to 15: the icon, no text.
        WeaponCase{0, 30, 150, "tex:1", ""}, WeaponCase{15, 30, 150, "tex:16", ""},
        // The ids that show the total alone.
        WeaponCase{16, 0, 5, "tex:17", "5"}, WeaponCase{25, 1, 20, "tex:23", "20"},
        WeaponCase{36, 1, 7, "tex:34", "7"}, WeaponCase{38, 1, 500, "tex:36", "500"},
        WeaponCase{46, 1, 1, "tex:44", "1"},
        // The composite text: the rest, then the clip.
        WeaponCase{31, 30, 150, "tex:29", "120-30"}, WeaponCase{37, 10, 100, "tex:35", "90-10"},
        WeaponCase{24, 0, 0, "tex:22", "0-0"}, WeaponCase{24, 5, 3, "tex:22", "-2-5"},
        WeaponCase{30, 1, int32Min, "tex:28", "2147483647-1"},
        WeaponCase{30, int32Min, int32Max, "tex:28", "-1--2147483648"},
        // Ids 44 and 45 share a file but have textures of their own.
        WeaponCase{44, 1, 2, "tex:42", "1-1"}, WeaponCase{45, 1, 2, "tex:43", "1-1"},
        // No icon, yet the composite text.
        WeaponCase{19, 1, 3, "", "2-1"}, WeaponCase{20, 1, 3, "", "2-1"},
        WeaponCase{21, 1, 3, "", "2-1"}, WeaponCase{47, 1, 3, "", "2-1"},
        WeaponCase{255, 1, 3, "", "2-1"}),
    [](const testing::TestParamInfo<WeaponCase>& info) {
        // The index is needed because ids such as 24 and 30 have more than one row, and the names
        // of a suite's tests must differ.
        return "Id" + std::to_string(info.param.weapon) + "Case" + std::to_string(info.index);
    });

// The icon goes by the weapon's id, which the scene still gives; just the text needs the weapon
// object.
TEST(Weapons, AMissingWeaponObjectShowsTheIconWithoutText) {
    Scene scene = harness::defaultScene();
    scene.missing = standin::missingWeapon;
    const Lines lines = frameOf(scene);
    EXPECT_EQ(weaponIcon(lines), "tex:29");
    EXPECT_EQ(ammunitionText(lines), "");
}

// Level all is needed, as readings are left out at the effects level. The slot's weapon is fetched
// twice, yet the clip and the total are read once each.
TEST(Weapons, TheAmmunitionIsReadOnTheWeaponInTheCurrentSlot) {
    Scene scene = harness::defaultScene();
    scene.weaponSlot = 3;
    Plugin plugin(scene, TraceLevel::all);
    plugin.start();
    const Lines lines = plugin.frame();
    EXPECT_EQ(linesNamed(lines, "weaponInSlot"), (Lines{"weaponInSlot 3", "weaponInSlot 3"}));
    EXPECT_EQ(linesNamed(lines, "ammoInClip"), Lines{"ammoInClip -> 30"});
    EXPECT_EQ(linesNamed(lines, "ammoTotal"), Lines{"ammoTotal -> 150"});
}

TEST(Money, SignedAmounts) {
    for (const auto& [amount, text] : std::vector<std::pair<int32_t, std::string>>{
             {0, "$0"}, {-250, "$-250"}, {int32Max, "$2147483647"}, {int32Min, "$-2147483648"}}) {
        Scene scene = harness::defaultScene();
        scene.money = amount;
        // Index 5 is the money: the four numbers and the ammunition are printed before it. The
        // sign comes after the dollar, and int32Min checks that the amount is not negated on the
        // way, which would overflow.
        EXPECT_EQ(linesNamed(frameOf(scene), "Print")[5],
                  "Print font:1 \"" + text + "\" 0xFF00CC00 1650 123 false false 0 0 0 0");
    }
}

TEST(Money, NoMoneySourceOrNoGameMeansNoMoneyLine) {
    for (unsigned missing : {standin::missingMoney, standin::missingGame}) {
        Scene scene = harness::defaultScene();
        scene.missing = missing;
        const Lines lines = frameOf(scene);
        for (const std::string& print : linesNamed(lines, "Print")) {
            EXPECT_EQ(print.find("0xFF00CC00"), std::string::npos) << print;
        }
        // The frame is still drawn, so the money is missing on its own and not because nothing was
        // printed.
        EXPECT_EQ(linesNamed(lines, "DrawBox").size(), 1u);
    }
}

// Keeps the textures that are the star's, tex:45 with the full icon set, so the weapon's icon
// drops out. The 19 characters cut off are \"DrawTexture tex:45 \", which leaves position, size
// and colour.
Lines starsOf(int32_t count, int32_t width = 1920, int32_t height = 1080) {
    Scene scene = harness::defaultScene();
    scene.stars = count;
    scene.width = width;
    scene.height = height;
    Lines stars;
    for (const std::string& line : linesNamed(frameOf(scene), "DrawTexture")) {
        if (line.rfind("DrawTexture tex:45 ", 0) == 0) stars.push_back(line.substr(19));
    }
    return stars;
}

TEST(Stars, NoneForZeroOrBelow) {
    EXPECT_EQ(starsOf(0), Lines{});
    EXPECT_EQ(starsOf(-1), Lines{});
    EXPECT_EQ(starsOf(int32Min), Lines{});
}

TEST(Stars, EachPositionScaledOnItsOwn) {
    EXPECT_EQ(starsOf(6), (Lines{"1650 149 32 32 0 0xFFFFFFFF", "1689 149 32 32 0 0xFFFFFFFF",
                                 "1728 149 32 32 0 0xFFFFFFFF", "1767 149 32 32 0 0xFFFFFFFF",
                                 "1806 149 32 32 0 0xFFFFFFFF", "1845 149 32 32 0 0xFFFFFFFF"}));
    // 1689 x 1366 / 1920 is 1201.7 and gives 1202, and 1728 gives 1229. The steps are therefore
    // 28, 27 and 28; adding a rounded step of 28 each time would put the third star at 1230. The
    // size is cut, not rounded: 32 becomes 22.8 and then 22.
    const Lines at1366 = starsOf(4, 1366, 768);
    ASSERT_EQ(at1366.size(), 4u);
    EXPECT_EQ(at1366[0], "1174 106 22 22 0 0xFFFFFFFF");
    EXPECT_EQ(at1366[1].substr(0, 4), "1202");
    EXPECT_EQ(at1366[2].substr(0, 4), "1229");
    EXPECT_EQ(at1366[3].substr(0, 4), "1257");
}

// Tests the limit itself, one above it and the largest count, which would keep a loop without a
// limit drawing for a very long time.
TEST(Stars, TheRowStopsAtSeven) {
    EXPECT_EQ(starsOf(7).size(), 7u);
    EXPECT_EQ(starsOf(8).size(), 7u);
    EXPECT_EQ(starsOf(int32Max).size(), 7u);
}

TEST(Stars, NoStarTextureNoRow) {
    Scene scene = harness::defaultScene();
    scene.iconsDir = "/nonexistent/zorvex-icons";
    const Lines lines = frameOf(scene);
    EXPECT_EQ(linesNamed(lines, "DrawTexture"), Lines{});
    EXPECT_EQ(linesNamed(lines, "Print").size(),
              8u);  // four numbers, ammunition, money, identity, clock
}

// Gives \"(none)\" when no line is found, so that a missing line is not taken for an empty
// identity.
std::string identityOf(const Scene& scene) {
    static const std::regex identity(R"re(Print font:1 "(.*)" 0xFFFFFFFF 1515 193 .*)re");
    for (const std::string& line : frameOf(scene)) {
        std::smatch match;
        if (std::regex_match(line, match, identity)) return match[1];
    }
    return "(none)";
}

TEST(Identity, NameAndId) {
    Scene scene = harness::defaultScene();
    EXPECT_EQ(identityOf(scene), "Pilot[12]");
    scene.id = 0;
    EXPECT_EQ(identityOf(scene), "Pilot[0]");
    // The largest 16-bit id; read as signed it would show as -1.
    scene.id = 65535;
    EXPECT_EQ(identityOf(scene), "Pilot[65535]");
}

TEST(Identity, TheNameIsDataNotAFormat) {
    Scene scene = harness::defaultScene();
    scene.name = "%s%n%d\\\"";
    // The name ends in a backslash and a quote. The trace escapes both, which makes four
    // characters, and this literal escapes those once more. The directives must come out
    // unchanged.
    EXPECT_EQ(identityOf(scene), "%s%n%d\\\\\\\"[12]");
}

TEST(Identity, ANullNameShowsOnlyTheId) {
    Scene scene = harness::defaultScene();
    scene.missing = standin::missingName;
    EXPECT_EQ(identityOf(scene), "[12]");
}

TEST(Identity, ALongNameIsCutAt255Bytes) {
    Scene scene = harness::defaultScene();
    scene.name = std::string(300, 'A');
    // The limit holds for the whole text, not the name alone, so 300 letters leave no room for the
    // id. With 250 letters the id still fits, as the text is 254 bytes long.
    EXPECT_EQ(identityOf(scene), std::string(255, 'A'));
    scene.name = std::string(250, 'B');
    EXPECT_EQ(identityOf(scene), std::string(250, 'B') + "[12]");
}

// Across, the factor is 640 / 1920, a third; down, it is 448 / 1080. Positions are rounded: 149
// down becomes 61.8 and then 62. The icons stay square, with both sides taken at a third and cut:
// 128 gives 42 and 32 gives 10.
TEST(Layout, At640x448) {
    Scene scene = harness::defaultScene();
    scene.width = 640;
    scene.height = 448;
    const Lines lines = frameOf(scene);
    const Lines textures = linesNamed(lines, "DrawTexture");
    ASSERT_EQ(textures.size(), 4u);
    EXPECT_EQ(textures[0], "DrawTexture tex:29 503 19 42 42 0 0xFFFFFFFF");
    EXPECT_EQ(textures[1], "DrawTexture tex:45 550 62 10 10 0 0xFFFFFFFF");
    EXPECT_EQ(textures[2], "DrawTexture tex:45 563 62 10 10 0 0xFFFFFFFF");
    const Lines prints = linesNamed(lines, "Print");
    ASSERT_EQ(prints.size(), 8u);
    EXPECT_NE(prints[4].find(" 505 71 "), std::string::npos);
    EXPECT_NE(prints[5].find(" 550 51 "), std::string::npos);
    EXPECT_NE(prints[6].find(" 505 80 "), std::string::npos);
    EXPECT_NE(prints[7].find(" 600 80 "), std::string::npos);
}

TEST(Builds, TheLiteBuildPrintsOneLineFewerTheClock) {
    // The changes vary what comes before the clock; weapon 3, for one, prints no ammunition. The
    // clock must be the one difference whatever the number of lines.
    for (const auto& change : std::vector<void (*)(Scene&)>{
             [](Scene&) {}, [](Scene& s) { s.white = 0; }, [](Scene& s) { s.weapon = 3; }}) {
        Scene scene = harness::defaultScene();
        change(scene);
        const Lines clock = linesNamed(frameOf(scene, harness::Build::clock), "Print");
        const Lines lite = linesNamed(frameOf(scene, harness::Build::lite), "Print");
        // Must stop the test on failure: the std::equal below takes its length from lite and would
        // read past the end of a shorter clock list.
        ASSERT_EQ(lite.size() + 1, clock.size());
        EXPECT_TRUE(std::equal(lite.begin(), lite.end(), clock.begin()));
        // The time differs from run to run, so the clock is matched by its shape. Being the last
        // line, it has no part in the comparison above.
        EXPECT_TRUE(std::regex_match(
            clock.back(), std::regex(R"(Print font:1 "\d\d:\d\d:\d\d" 0xFFFFFFFF 1800 193 .*)")))
            << clock.back();
    }
}

}  // namespace
