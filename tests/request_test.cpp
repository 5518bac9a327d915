// One request, one result, from the real plug-ins: why a frame drew nothing, in both builds, as
// the host saw it; which element each painted call belongs to; the chat as text and colour.
#include "tools/preview/request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness.h"
#include "tools/preview/options.h"

namespace {

// A request from the preview's own command line, so that each row reads as a run of it, with
// CONFIG as zorvex.ini's bytes, if given.
preview::Request requestOf(const std::vector<std::string>& args, preview::View view,
                           const char* config = nullptr) {
    const preview::ParseResult parsed = preview::parseOptions(args);
    // A row whose arguments do not parse fails here, but the helper still returns a request, since
    // EXPECT does not stop the test.
    EXPECT_EQ(parsed.error, "");
    preview::Request request;
    request.lite = parsed.options.lite;
    request.scene = parsed.options.scene;
    // This must follow the copy of the whole scene, which would overwrite the folder again.
    request.scene.iconsDir = harness::defaultScene().iconsDir;
    // A null config leaves the request's own default in place, while an empty string would still
    // be assigned.
    if (config != nullptr) request.config = config;
    request.events = parsed.options.events;
    request.view = view;
    return request;
}

// A macro and not a constant, because only literals join with a neighbouring literal: a row can
// write ALL_OFF "clock = on\n". The closing newline puts such an addition on a line of its own,
// still under [show].
#define ALL_OFF                                                                     \
    "[show]\nbackground = off\nbars = off\nnumbers = off\nicon = off\nammo = off\n" \
    "money = off\nstars = off\nname = off\nclock = off\n"

// One run and the exact reason expected for its empty frame. An empty `why` means that the frame
// did draw, and a null `config` that the run is given no zorvex.ini text.
struct EmptyRow {
    const char* name;
    std::vector<std::string> args;
    const char* why;
    const char* config = nullptr;
};

class EmptyFrames : public testing::TestWithParam<EmptyRow> {};

// The same reason with and without a picture: the host, not the painter, saw it.
TEST_P(EmptyFrames, SayWhyNothingWasDrawn) {
    for (const preview::View view : {preview::View::none, preview::View::panel}) {
        const preview::Result result =
            preview::run(requestOf(GetParam().args, view, GetParam().config));
        EXPECT_EQ(result.nothingDrawn, GetParam().why);
        // Checked in one direction only: a frame with a reason must have no painted calls, while
        // the row without a reason is judged by its empty text alone.
        if (*GetParam().why != '\0') EXPECT_TRUE(result.drawn.empty());
    }
}

// Most rows change one thing in the default scene, which by itself draws. "Pool" leaves out both
// the pool and the ped and expects only the pool to be named. "MenuSetBetweenFrames" opens the
// menu after a first frame, so its result must describe the last frame and not the one before. The
// lambda turns the row's name into the test's name, so names must be unique and hold only
// characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    BothBuilds, EmptyFrames,
    testing::Values(
        EmptyRow{"Drawn", {}, ""},
        EmptyRow{"NoStartUp",
                 {"--lite", "--game-state", "8"},
                 "no frame was presented: start-up never registered the frame callback"},
        EmptyRow{"NoFrameEvent",
                 {"--run", "tick"},
                 "no frame was presented: start-up never registered the frame callback"},
        EmptyRow{"BeginRender",
                 {"--begin-render", "-3"},
                 "BeginRender returned -3, below zero, so the frame ends at once"},
        EmptyRow{"Menu", {"--lite", "--menu", "1"}, "the game's menu is open"},
        EmptyRow{"MenuSetBetweenFrames",
                 {"--run", "tick,frame,set:menu=1,frame"},
                 "the game's menu is open"},
        EmptyRow{"Pool",
                 {"--missing", "pool,ped"},
                 "the local player is missing (missing: pool), so the panel is hidden for the "
                 "frame"},
        EmptyRow{"Local",
                 {"--lite", "--missing", "local"},
                 "the local player is missing (missing: local), so the panel is hidden for the "
                 "frame"},
        EmptyRow{"Ped",
                 {"--missing", "ped"},
                 "the local player is missing (missing: ped), so the panel is hidden for the "
                 "frame"},
        EmptyRow{"Inactive",
                 {"--local-active", "0"},
                 "the local player is not active (localActive is 0), so the panel is hidden for "
                 "the frame"},
        EmptyRow{"Hidden",
                 {"--run", "tick,command:hud,frame"},
                 "the HUD is hidden by its command",
                 "[zorvex]\ntoggle_command = hud\n"},
        EmptyRow{"AllOff", {}, "every element of the panel is switched off in [show]", ALL_OFF},
        // The lite build draws no clock: the clock alone on draws nothing there.
        EmptyRow{"LiteClockOnly",
                 {"--lite"},
                 "every element zorvex-lite draws is switched off in [show]",
                 ALL_OFF "clock = on\n"}),
    [](const testing::TestParamInfo<EmptyRow>& row) { return std::string(row.param.name); });

TEST(Requests, AScreenNoPictureHoldsIsRefusedForAPictureAndRunWithout) {
    // 99999 is above the limit of 16384 pixels a side, so the size is refused as soon as the view
    // asks for a picture.
    preview::Request request = requestOf({"--size", "99999x99999"}, preview::View::panel);
    EXPECT_EQ(preview::refusal(request),
              "--size: 99999x99999 cannot be drawn (a picture is 1 to 16384 pixels a side)");
    // Only the view changes, so the different answer comes from the view and not from the size.
    request.view = preview::View::report;
    EXPECT_EQ(preview::refusal(request), "");
    // The run itself goes through and gives the size as the reason for the empty frame, in other
    // words than the refusal, which names the option.
    const preview::Result result = preview::run(request);
    EXPECT_EQ(result.nothingDrawn,
              "a screen of 99999x99999 cannot be drawn (a picture is 1 to 16384 pixels a side)");
    EXPECT_EQ(result.picture, nullptr);
}

// Joins neighbouring calls of one element into a single entry, but lists an element again when it
// returns after another: numbers, numbers, bars, numbers becomes numbers, bars, numbers. The order
// of drawing is kept, and a frame without calls gives an empty list.
std::vector<std::string> elementsOf(const preview::Result& result) {
    std::vector<std::string> elements;
    for (const preview::DrawnElement& drawn : result.drawn) {
        if (elements.empty() || elements.back() != drawn.element) {
            elements.push_back(drawn.element);
        }
    }
    return elements;
}

// One run and the elements its frame must draw. The whole list is compared, so an extra, absent or
// misplaced element fails the row.
struct ElementRow {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> elements;  // in drawing order, each run of calls once
    const char* config = nullptr;
};

class DrawnElements : public testing::TestWithParam<ElementRow> {};

TEST_P(DrawnElements, EachCallIsNamedForItsElement) {
    const preview::Result result =
        preview::run(requestOf(GetParam().args, preview::View::report, GetParam().config));
    EXPECT_EQ(elementsOf(result), GetParam().elements);
}

// With numbers on, a run of numbers comes before each of the four runs of bars, so the two names
// alternate. The other rows show what drops out of that list: the lite build has no clock, zero
// stars or a missing money source removes its own entry, and a missing weapon removes the ammo but
// leaves the icon. In "Trail" the numbers are off, so nothing parts the bars and they form one
// entry; a trail call named for anything else would split it.
INSTANTIATE_TEST_SUITE_P(
    Scenes, DrawnElements,
    testing::Values(
        ElementRow{"Default",
                   {},
                   {"background", "numbers", "bars", "numbers", "bars", "numbers", "bars",
                    "numbers", "bars", "icon", "ammo", "money", "stars", "name", "clock"}},
        ElementRow{"LiteNoStars",
                   {"--lite", "--stars", "0"},
                   {"background", "numbers", "bars", "numbers", "bars", "numbers", "bars",
                    "numbers", "bars", "icon", "ammo", "money", "name"}},
        ElementRow{"NoMoneySource",
                   {"--missing", "money"},
                   {"background", "numbers", "bars", "numbers", "bars", "numbers", "bars",
                    "numbers", "bars", "icon", "ammo", "stars", "name", "clock"}},
        ElementRow{"NoWeaponNoStars",
                   {"--missing", "weapon", "--stars", "0"},
                   {"background", "numbers", "bars", "numbers", "bars", "numbers", "bars",
                    "numbers", "bars", "icon", "money", "name", "clock"}},
        ElementRow{"NoMoneyNoStarsLite",
                   {"--lite", "--missing", "money", "--stars", "0", "--size", "640x480"},
                   {"background", "numbers", "bars", "numbers", "bars", "numbers", "bars",
                    "numbers", "bars", "icon", "ammo", "name"}},
        ElementRow{"FitLayoutNoIcon",
                   {"--missing", "money", "--stars", "0", "--size", "3840x2160"},
                   {"background", "numbers", "bars", "numbers", "bars", "numbers", "bars",
                    "numbers", "bars", "ammo", "name", "clock"},
                   "[zorvex]\nlayout = fit\nscale = 2\n[show]\nicon = off\n"},
        // A trail is drawn under its bar: both are the bar's.
        ElementRow{"Trail",
                   {"--run", "tick,frame,set:red=20,frame"},
                   {"bars", "money", "stars", "name", "clock"},
                   "[motion]\ntrail = on\n[show]\nbackground = off\nnumbers = off\nicon = off\n"
                   "ammo = off\n"}),
    [](const testing::TestParamInfo<ElementRow>& row) { return std::string(row.param.name); });

TEST(Requests, TheChatIsEachMessageWithItsColour) {
    // The reload comes after the start-up tick, so its message must be the second. No picture is
    // asked for, which shows that the chat does not depend on the painter.
    const preview::Result result =
        preview::run(requestOf({"--run", "tick,reload,frame"}, preview::View::none));
    // ASSERT and not EXPECT, because the lines below index both messages and must not run on a
    // shorter chat. The colour codes in braces are expected to stay in the text as sent, apart
    // from the colour that comes with the message.
    ASSERT_EQ(result.chat.size(), 2u);
    EXPECT_EQ(result.chat[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(result.chat[0].text, "{99ff33}Zorvex Loaded: {3399ff}c0d3d by Tavrin");
    EXPECT_EQ(result.chat[1].text, "{99ff33}Zorvex: {3399ff}HUD Reloaded");
}

}  // namespace
