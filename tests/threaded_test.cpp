// The threaded host: a render thread presents frames without pause while this thread starts the
// plug-in, runs main-loop passes, reloads the icons from folders with some, broken or no files,
// rewrites zorvex.ini between two themes before reloads, changes the scene, and ends with
// onGameDestroy while frames still run. Built with ThreadSanitizer (`make tsan`), a data race
// between the two threads ends the run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "fuzz/scenario.h"
#include "sim/host/picture.h"
#include "sim/host/render_thread.h"
#include "sim/loader/plugin_loader.h"
#include "tests/harness.h"

namespace {

using standin::Scene;

constexpr long minFrames = 100000;
constexpr long minOverlappingReloads = 1000;
constexpr long framesAfterDestroy = 100;
// Far more than a run needs; the render thread is stopped once the run has what it needs.
constexpr long unlimitedFrames = std::numeric_limits<long>::max();

const scenario::IconFolders& iconFolders() {
    static const scenario::IconFolders made;
    return made;
}

// A scene change between two frames: the screen, the weapon, the stars, what is missing, the
// readings and the folder the next reload reads.
class SceneChanges {
public:
    explicit SceneChanges(uint32_t seed) : rng_(seed) {}

    void next(Scene& s) {
        static const int32_t sizes[][2] = {{1920, 1080}, {800, 600}, {1366, 768}, {640, 448},
                                           {3840, 2160}, {0, 0},     {-1, -1}};
        const auto& size = sizes[below(std::size(sizes))];
        s.width = size[0], s.height = size[1];
        s.weapon = static_cast<uint8_t>(rng_());
        s.stars = static_cast<int32_t>(below(10)) - 1;
        constexpr unsigned perFrame = standin::missingPool | standin::missingLocal |
                                      standin::missingPed | standin::missingWeapon |
                                      standin::missingMoney | standin::missingHud |
                                      standin::missingName;
        s.missing = below(4) != 0 ? 0 : static_cast<unsigned>(rng_()) & perFrame;
        s.menu = below(16) == 0;
        s.red = static_cast<float>(below(200));
        s.white = static_cast<float>(below(200)) - 10.0f;
        s.money = static_cast<int32_t>(rng_());
        s.iconsDir = iconFolders().folder(below(4));
    }

private:
    uint32_t below(std::size_t n) { return static_cast<uint32_t>(rng_() % n); }

    std::mt19937 rng_;
};

struct Counts {
    long frames = 0;
    long reloads = 0;
    long overlappingReloads = 0;  // reloads during which a frame was presented
    long sceneChanges = 0;
    long framesAfterDestroy = 0;
    double seconds = 0;
};

Counts runThreaded(harness::Build build, uint32_t seed, const std::string& configFile) {
    standin::drawPictures(false);
    Scene scene = harness::defaultScene();
    scene.iconsDir = iconFolders().folder(0);
    harness::Plugin plugin(scene, standin::TraceLevel::off, build, configFile);
    standin::RenderThread render(unlimitedFrames);
    const auto started = std::chrono::steady_clock::now();
    plugin.start();
    EXPECT_EQ(plugin.lastEntryResult(), 1);

    SceneChanges changes(seed);
    const std::string texts[] = {"", " ", "now", "%s%s%s%n", std::string(300, 'x')};
    Counts counts;
    while (render.framesPresented() < minFrames ||
           counts.overlappingReloads < minOverlappingReloads) {
        standin::tick();
        if (counts.reloads % 2 == 0) {
            changes.next(scene);
            render.changeScene(scene);
            ++counts.sceneChanges;
        }
        const long before = render.framesPresented();
        standin::reload(texts[counts.reloads % std::size(texts)]);
        ++counts.reloads;
        if (render.framesPresented() > before) ++counts.overlappingReloads;
    }

    // The game goes away while frames still run; frames go on after it.
    const long beforeDestroy = render.framesPresented();
    standin::destroy();
    for (long i = 0; i < framesAfterDestroy; ++i) render.waitForFrame();
    standin::tick();
    render.stop();
    counts.frames = render.framesPresented();
    counts.framesAfterDestroy = counts.frames - beforeDestroy;
    counts.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(render.framesFalse(), 0) << "onPresent returned false";
    return counts;
}

void threaded(const char* name, harness::Build build, uint32_t seed,
              const std::string& configFile = {}) {
    const Counts counts = runThreaded(build, seed, configFile);
    EXPECT_GE(counts.frames, minFrames);
    EXPECT_GE(counts.overlappingReloads, minOverlappingReloads);
    EXPECT_GE(counts.framesAfterDestroy, framesAfterDestroy);
    std::printf(
        "%s: %ld frames, %ld reloads (%ld with frames during them), %ld scene changes, "
        "%ld frames after onGameDestroy, %.1f s\n",
        name, counts.frames, counts.reloads, counts.overlappingReloads, counts.sceneChanges,
        counts.framesAfterDestroy, counts.seconds);
}

TEST(Threaded, ClockBuild) { threaded("zorvex", harness::Build::clock, 20261231u); }

TEST(Threaded, LiteBuild) { threaded("zorvex-lite", harness::Build::lite, 20261232u); }

// The fit layout: the render thread makes a font whenever a scene change brings a new height.
TEST(Threaded, FitLayout) {
    const harness::TempFile config("layout = fit\n");
    threaded("zorvex, fit", harness::Build::clock, 20261233u, config.path());
}

// Two themes that differ in every way a frame can see: the layout and so the font's height, the
// corner, the scale, the opacity, the colours, the elements shown and the clock's form. The
// canvas one names its corner in a notice at each reload that reads it.
const char* const themes[] = {
    "[zorvex]\nlayout = fit\nscale = 1.5\ncorner = bottom-left\noffset_x = 30\n"
    "opacity = 0.5\ntoggle_command = hudtoggle\n"
    "[colours]\ntext = FF00FF00\nbackground = 80FF0000\nborder = 00FFFFFF\n"
    "[show]\nmoney = off\nname = off\n[clock]\nhours = 12\n",
    "layout = canvas\ncorner = top-left\n[colors]\norange = 0000FF\nstar = 80FFFFFF\n"
    "[show]\nbackground = off\nstars = off\nbars = off\n[clock]\nseconds = off\n",
};

// Each reload reads the other theme, and every fourth pass enters the toggle command, while
// the render thread presents frames and the scene changes between them.
TEST(Threaded, ReloadsSwitchThemes) {
    standin::drawPictures(false);
    Scene scene = harness::defaultScene();
    scene.iconsDir = iconFolders().folder(0);
    standin::resetHost(scene, standin::TraceLevel::off);
    standin::PluginModule plugin(ZORVEX_PLUGIN, {}, standin::PluginModule::ConfigEdits::allowed);
    plugin.writeConfig(themes[0]);
    standin::RenderThread render(unlimitedFrames);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(plugin.callEntry(standin::processAttach), 1);
    standin::tick();

    SceneChanges changes(20261234u);
    long reloads = 0, overlapping = 0;
    while (render.framesPresented() < minFrames || overlapping < minOverlappingReloads) {
        if (reloads % 4 == 0) standin::command("hudtoggle");
        if (reloads % 8 == 0) {
            changes.next(scene);
            render.changeScene(scene);
        }
        plugin.writeConfig(themes[(reloads + 1) % std::size(themes)]);
        const long before = render.framesPresented();
        standin::reload("");
        ++reloads;
        if (render.framesPresented() > before) ++overlapping;
    }
    render.stop();
    EXPECT_EQ(render.framesFalse(), 0) << "onPresent returned false";
    std::printf(
        "zorvex, two themes: %ld frames, %ld reloads (%ld with frames during them), %.1f s\n",
        render.framesPresented(), reloads, overlapping,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

// GAME goes away right after start-up: the host drops it between two frames, and the frames
// and onGameDestroy meet a null GAME.
TEST(Threaded, GameGoneAfterStartUp) {
    standin::drawPictures(false);
    Scene scene = harness::defaultScene();
    scene.missing = standin::missingGame;
    harness::Plugin plugin(scene, standin::TraceLevel::off);
    standin::RenderThread render(2000);
    plugin.start();
    standin::reload("");
    standin::destroy();
    render.finish();
    EXPECT_EQ(render.framesPresented(), 2000);
    EXPECT_EQ(render.framesFalse(), 0);
}

// The plug-in never registers its frame callback: finish() does not wait for frames.
TEST(Threaded, NoFramesWithoutRegistration) {
    Scene scene = harness::defaultScene();
    scene.sampReady = false;
    harness::Plugin plugin(scene, standin::TraceLevel::off);
    standin::RenderThread render(1000);
    plugin.start();
    render.finish();
    EXPECT_EQ(render.framesPresented(), 0);
}

TEST(Threaded, RefusesATrace) {
    harness::Plugin plugin(harness::defaultScene(), standin::TraceLevel::effects);
    EXPECT_THROW(standin::RenderThread render(1), std::logic_error);
}

}  // namespace
