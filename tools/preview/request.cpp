// One run of the plug-in in the stand-in host, from a Request to a Result.
#include "tools/preview/request.h"

#include <algorithm>
#include <string_view>

#include "hud/panel_elements.h"
#include "sim/host/picture.h"
#include "sim/loader/plugin_loader.h"
#include "tools/preview/panel_crop.h"
#include "tools/preview/platform.h"
#if ZORVEX_RENDER_THREAD
#include "sim/host/render_thread.h"
#endif

namespace preview {

namespace {

using standin::PaintedCall;

// An element's [show] key, as the panel's table (hud/panel_elements.h) has it.
const char* keyOf(PanelElement element) {
    // The enumerator's value is the index, so panelElementNames must list the elements in the
    // enum's order.
    return panelElementNames[static_cast<std::size_t>(element)].key;
}

// Both limits are inclusive: a side of 1 and a side of maxScreenSide pass. refusal() asks this of
// the requested scene, takeLastFrame() of the scene as the events left it.
bool drawable(const standin::Scene& scene) {
    return scene.width >= 1 && scene.height >= 1 && scene.width <= standin::maxScreenSide &&
           scene.height <= standin::maxScreenSide;
}

std::string sizeOf(const standin::Scene& scene) {
    return std::to_string(scene.width) + "x" + std::to_string(scene.height);
}

bool isStar(const std::string& texturePath) {
    // Either slash ends the folder part, and a bare file name is compared whole. The match is
    // exact and case-sensitive, so "mystar.png" is no star.
    const auto slash = texturePath.find_last_of("\\/");
    return std::string_view(texturePath).substr(slash == std::string::npos ? 0 : slash + 1) ==
           "star.png";
}

// A bordered box is taken for a bar wherever it stands; the tests for trails and numbers rest on
// this.
bool isBar(const PaintedCall& call) { return call.kind == PaintedCall::Kind::borderedBox; }

// A box drawn right before a bar at the bar's corner is the trail under it.
bool isTrail(const std::vector<PaintedCall>& calls, std::size_t i) {
    // The bounds check comes before calls[i + 1] is read, so the last call is never a trail. The
    // right and bottom edges are not compared, so trail and bar may differ in size.
    return calls[i].kind == PaintedCall::Kind::box && i + 1 < calls.size() && isBar(calls[i + 1]) &&
           calls[i + 1].extent.left == calls[i].extent.left &&
           calls[i + 1].extent.top == calls[i].extent.top;
}

// Whether a text drawn before the stars, alone there, is the ammunition rather than the money:
// the ammunition stands at the panel's left, where the icon and the identity line start, the
// money several text heights to the right of it.
bool atTheLeft(const std::vector<DrawnElement>& drawn, std::size_t text) {
    // The first icon or identity line in drawing order gives the left edge, so nameStatusTexts()
    // must have named the identity line before it calls this.
    const auto left = std::find_if(drawn.begin(), drawn.end(), [](const DrawnElement& d) {
        return d.element == keyOf(PanelElement::icon) || d.element == keyOf(PanelElement::name);
    });
    // With neither one drawn there is no edge to measure from, and the lone text stays the money.
    if (left == drawn.end()) return false;
    const standin::PixelBox& ink = drawn[text].extent;
    // The limit grows with the text: for ink 14 pixels high it is 42, so a text starting 10 pixels
    // right of the icon is the ammunition and one starting 60 pixels right is the money.
    return ink.left - left->extent.left < 3 * (ink.bottom - ink.top);
}

// The status lines' texts, in the panel table's drawing order: the ammunition, the money, then
// the stars, the identity line and the clock.
void nameStatusTexts(std::vector<DrawnElement>& drawn, const std::vector<PaintedCall>& calls,
                     const std::vector<std::size_t>& texts, bool clock) {
    const auto firstStar = std::find_if(calls.begin(), calls.end(), [](const PaintedCall& c) {
        return c.kind == PaintedCall::Kind::texture && isStar(c.texturePath);
    });
    // Without a star this is calls.size(), so the split below puts every text in before.
    const std::size_t stars = static_cast<std::size_t>(firstStar - calls.begin());
    std::vector<std::size_t> before, after;
    for (const std::size_t i : texts) (i < stars ? before : after).push_back(i);
    // Without stars the last texts are the identity line and the clock.
    while (firstStar == calls.end() && !before.empty() && after.size() < (clock ? 2u : 1u)) {
        // Taking from the back and inserting at the front keeps the drawing order. With a clock
        // and no stars, texts 3, 5, 8 and 9 become before {3, 5} and after {8, 9}: ammunition,
        // money, identity line and clock.
        after.insert(after.begin(), before.back());
        before.pop_back();
    }
    const char* const late[] = {keyOf(PanelElement::name), keyOf(PanelElement::clock)};
    // The index stops at 1, so a third or later text is called the clock too instead of reading
    // past the end of late.
    for (std::size_t k = 0; k < after.size(); ++k) drawn[after[k]].element = late[k < 2 ? k : 1];
    // All of them are the money at first; the first is then renamed if there are two or more, or
    // if it is alone and stands at the left.
    for (std::size_t k = 0; k < before.size(); ++k)
        drawn[before[k]].element = keyOf(PanelElement::money);
    if (before.size() >= 2 || (before.size() == 1 && atTheLeft(drawn, before[0]))) {
        drawn[before[0]].element = keyOf(PanelElement::ammo);
    }
}

}  // namespace

std::vector<DrawnElement> drawnElements(const std::vector<PaintedCall>& calls, bool clock) {
    // names and drawn both run parallel to calls, so one index serves all three, and the indices
    // kept in statusTexts stay good for nameStatusTexts().
    const std::vector<std::string> names = elementNames(calls);
    std::vector<DrawnElement> drawn;
    std::vector<std::size_t> statusTexts;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const PaintedCall& call = calls[i];
        std::string element;
        switch (call.kind) {
            case PaintedCall::Kind::box:
                element =
                    isTrail(calls, i) ? keyOf(PanelElement::bars) : keyOf(PanelElement::background);
                break;
            case PaintedCall::Kind::borderedBox: element = keyOf(PanelElement::bars); break;
            case PaintedCall::Kind::texture:
                element = isStar(call.texturePath) ? keyOf(PanelElement::stars)
                                                   : keyOf(PanelElement::icon);
                break;
            case PaintedCall::Kind::text:
                // A bar's number comes right before its bar (or the trail under it).
                if (i + 1 < calls.size() && (isBar(calls[i + 1]) || isTrail(calls, i + 1))) {
                    element = keyOf(PanelElement::numbers);
                } else {
                    // The text's element stays empty until the loop is done, since naming it takes
                    // the place of the first star and the other status texts.
                    statusTexts.push_back(i);
                }
                break;
        }
        drawn.push_back({element, names[i], call.extent});
    }
    nameStatusTexts(drawn, calls, statusTexts, clock);
    return drawn;
}

std::string emptyFrameText(standin::EmptyFrame why, const standin::Scene& scene, bool lite) {
    using standin::EmptyFrame;
    const auto missing = [](const char* what) {
        return std::string("the local player is missing (missing: ") + what +
               "), so the panel is hidden for the frame";
    };
    switch (why) {
        case EmptyFrame::drew: return "";
        case EmptyFrame::noFrame:
            return "no frame was presented: start-up never registered the frame callback";
        case EmptyFrame::beginRenderFailed:
            return "BeginRender returned " + std::to_string(scene.beginRender) +
                   ", below zero, so the frame ends at once";
        case EmptyFrame::menuOpen: return "the game's menu is open";
        case EmptyFrame::poolMissing: return missing("pool");
        case EmptyFrame::localMissing: return missing("local");
        case EmptyFrame::pedMissing: return missing("ped");
        case EmptyFrame::localInactive:
            return "the local player is not active (localActive is " +
                   std::to_string(scene.localActive) + "), so the panel is hidden for the frame";
        case EmptyFrame::hiddenByCommand: return "the HUD is hidden by its command";
        case EmptyFrame::nothingShown:
            return lite ? "every element zorvex-lite draws is switched off in [show]"
                        : "every element of the panel is switched off in [show]";
    }
    // Reached for a value that no case names; callers then see the same empty text as for a frame
    // that drew.
    return "";
}

std::string refusal(const Request& request) {
    // The sheet takes its sizes from sheetSizes, and the other views return no picture, so the
    // scene's size is not held against them.
    if ((request.view == View::screen || request.view == View::panel) && !drawable(request.scene)) {
        return "--size: " + sizeOf(request.scene) + " cannot be drawn (a picture is 1 to " +
               std::to_string(standin::maxScreenSide) + " pixels a side)";
    }
    return "";
}

namespace {

#if ZORVEX_RENDER_THREAD
// The events on this thread while a render thread presents the frames; a frame event waits for
// the render thread's next frame.
void playThreaded(const Request& request, standin::PluginModule& plugin) {
    // The render thread's object is made before the first event is played and finished after the
    // last. A new scene is handed to it, where playEventsHere() writes standin::scene() directly,
    // because here the frames are presented on another thread.
    standin::RenderThread render(request.threads);
    playEvents(
        request.events, plugin,
        [&render](const standin::Event& event) {
            if (event.kind == standin::EventKind::frame) {
                render.waitForFrame();
            } else {
                standin::run(event);
            }
        },
        [&render](const standin::Scene& next) { render.changeScene(next); });
    render.finish();
}
#endif

bool editsConfig(const std::vector<RunEvent>& events) {
    // Removing the file counts as an edit just as writing it does; run() uses the answer to choose
    // the module's ConfigEdits.
    return std::any_of(events.begin(), events.end(), [](const RunEvent& e) {
        return e.kind == RunEvent::Kind::writeConfig || e.kind == RunEvent::Kind::removeConfig;
    });
}

// What the last frame left: its elements and findings, its picture, and why it drew nothing.
void takeLastFrame(const Request& request, Result& result) {
    const standin::EmptyFrame why = standin::lastFrameEmpty();
    // The reason is set for View::none too. The checks further down replace it where the host says
    // the frame drew but there is nothing to see.
    result.nothingDrawn = emptyFrameText(why, request.scene, request.lite);
    if (request.view == View::none) return;
    const standin::Scene& scene = standin::scene();
    // The current scene is tested, not the request's, since a changeScene event may have set a
    // size that refusal() never saw.
    if (!drawable(scene) && why == standin::EmptyFrame::drew) {
        result.nothingDrawn = "a screen of " + sizeOf(scene) +
                              " cannot be drawn (a picture is 1 to " +
                              std::to_string(standin::maxScreenSide) + " pixels a side)";
    }
    const std::vector<PaintedCall>& calls = standin::lastPictureCalls();
    // The lite build draws no clock, so without stars only one text is then moved to the end as
    // the identity line.
    result.drawn = drawnElements(calls, !request.lite);
    const standin::Raster* picture = standin::lastPicture();
    if (picture != nullptr) {
        result.findings = findLayoutProblems(calls, {picture->width(), picture->height()});
    }
    standin::CropRect bounds{};
    const bool onScreen = standin::lastPictureBounds(bounds);
    if (why == standin::EmptyFrame::drew && picture != nullptr && !onScreen) {
        result.nothingDrawn = "the panel is off the screen";
    }
    if (request.view == View::report) return;
    if (picture == nullptr) {
        // No frame left a picture, so a fresh raster of the requested size takes its place. The
        // Result owns it, and picture points to it; the pointer survives a move of the Result
        // because the raster itself lies on the heap.
        result.ownPicture =
            std::make_unique<standin::Raster>(request.scene.width, request.scene.height);
        picture = result.ownPicture.get();
    }
    result.picture = picture;
    // Without bounds on the screen crop stays unset, while picture still holds the whole screen.
    if (request.view == View::panel && onScreen) {
        result.crop = panelCrop(bounds, {picture->width(), picture->height()});
    }
}

}  // namespace

Result run(const Request& request) {
    Result result;
    // The host is reset before the module is loaded, and the echoes and painting are set before
    // its entry is called, so they hold from start-up on.
    standin::resetHost(request.scene, request.trace);
    standin::echoTrace(request.traceEcho);
    standin::echoChat(request.chatEcho);
    standin::drawPictures(request.view != View::none);
    const bool edits = editsConfig(request.events) || request.config.has_value();
    standin::PluginModule plugin(pluginPath(request.lite), {},
                                 edits ? standin::PluginModule::ConfigEdits::allowed
                                       : standin::PluginModule::ConfigEdits::none);
    // Written before the entry is called, so the file is there when the plug-in starts.
    if (request.config) plugin.writeConfig(*request.config);
    plugin.callEntry(standin::processAttach);
    // The sheet returns from this branch without playing request.events, and leaves trace, drawn
    // and nothingDrawn empty.
    if (request.view == View::sheet) {
        // Start-up, then a frame per size: the plug-in reads the resolution at each use.
        standin::tick();
        result.tiles = drawTileFrames(request.sheetSizes);
        standin::drawPictures(false);
        // layOutSheet() also writes each tile's place, so it must be given result.tiles itself and
        // not a copy.
        result.ownPicture = layOutSheet(result.tiles);
        result.picture = result.ownPicture.get();
        result.chat = standin::chatMessages();
        return result;
    }
#if ZORVEX_RENDER_THREAD
    if (request.threads > 0) {
        playThreaded(request, plugin);
    } else {
        playEventsHere(request.events, plugin);
    }
#else
    playEventsHere(request.events, plugin);
#endif
    result.trace = standin::traceLines();
    result.chat = standin::chatMessages();
    result.texturesLoaded = standin::texturesCreated() > 0;
    result.texturesRefused = standin::texturesRefused() > 0;
    takeLastFrame(request, result);
    return result;
}

}  // namespace preview
