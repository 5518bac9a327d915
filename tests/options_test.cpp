// The preview's command line read from the scene's table: each flag sets its own field, set:
// takes what the flag takes, and each refusal names the flag and the range as the row has it.
#include "tools/preview/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string errorOf(const std::vector<std::string>& args) {
    return preview::parseOptions(args).error;
}

// The fields of a scene that differ from the default scene's, by name.
std::vector<std::string> changedFields(const standin::Scene& scene) {
    const standin::Scene defaults;
    std::vector<std::string> changed;
    for (const standin::SceneField& field : standin::sceneFields) {
        std::visit(
            [&](auto member) {
                if (!(scene.*member == defaults.*member)) changed.push_back(field.member);
            },
            field.at);
    }
    return changed;
}

// Each flag lands in its own field, and in no other.
TEST(SceneFlags, EachFlagSetsItsField) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> changed;
    } rows[] = {
        {{"--size", "800x600"}, {"width", "height"}},
        {{"--no-game"}, {"noGame"}},
        {{"--game-state", "8"}, {"gameState"}},
        {{"--samp-ready", "0"}, {"sampReady"}},
        {{"--menu", "1"}, {"menu"}},
        {{"--local-active", "0"}, {"localActive"}},
        {{"--begin-render", "-1"}, {"beginRender"}},
        {{"--orange", "1"}, {"orange"}},
        {{"--blue", "inf"}, {"blue"}},
        {{"--red", "-0.5"}, {"red"}},
        {{"--white", "2"}, {"white"}},
        {{"--weapon", "255"}, {"weapon"}},
        {{"--clip", "-2147483648"}, {"clip"}},
        {{"--ammo", "2147483647"}, {"ammo"}},
        {{"--money", "-1"}, {"money"}},
        {{"--stars", "7"}, {"stars"}},
        {{"--name", ""}, {"name"}},
        {{"--id", "65535"}, {"id"}},
        {{"--missing", "pool,game"}, {"missing"}},
        {{"--icons", "/"}, {"iconsDir"}},
    };
    for (const auto& row : rows) {
        const preview::ParseResult parsed = preview::parseOptions(row.args);
        ASSERT_EQ(parsed.error, "") << row.args[0];
        EXPECT_EQ(changedFields(parsed.options.scene), row.changed) << row.args[0];
    }
    EXPECT_EQ(preview::parseOptions({"--missing", "pool,game"}).options.scene.missing,
              standin::missingPool | standin::missingGame);
}

TEST(SceneFlags, RefusalsNameTheFlagAndTheRowsRange) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } rows[] = {
        {{"--weapon", "256"}, "--weapon: '256' is not a weapon id from 0 to 255"},
        {{"--id", "-1"}, "--id: '-1' is not a player id from 0 to 65535"},
        {{"--stars", "2147483648"}, "--stars: '2147483648' is not a 32-bit whole number"},
        {{"--samp-ready", "2"}, "--samp-ready: '2' is not 0 or 1"},
        {{"--white", "lots"}, "--white: 'lots' is not a number (nan and inf are accepted)"},
        {{"--no-game=1"}, "--no-game takes no value"},
        {{"--run", "tick,set:weapon=-1"},
         "--run: set:weapon: '-1' is not a weapon id from 0 to 255"},
        // What does not change between frames is not one set: takes.
        {{"--run", "set:id=3"},
         "--run: 'id' is not one of menu, orange, blue, red, white, weapon, clip, ammo, money, "
         "stars"},
    };
    for (const auto& row : rows) EXPECT_EQ(errorOf(row.args), row.error);
}

TEST(SceneFlags, SetChangesOnlyItsField) {
    const preview::ParseResult parsed =
        preview::parseOptions({"--run", "set:weapon=24,set:red=nan,set:menu=1"});
    ASSERT_EQ(parsed.error, "");
    standin::Scene scene;
    parsed.options.events.play([&scene](const preview::RunEvent& event) {
        event.change(scene);
        return true;
    });
    EXPECT_EQ(scene.weapon, 24);
    EXPECT_TRUE(scene.red != scene.red);
    EXPECT_TRUE(scene.menu);
    EXPECT_EQ(scene.clip, standin::Scene().clip);
}

}  // namespace
