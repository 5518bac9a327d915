// Plays --run's events in order: the host's through hostEvent and a new scene through
// changeScene; the player's edits of zorvex.ini go to the file beside the loaded module, and a
// wait moves the plug-in's clock on. The preview's run and Zorvex Studio's Play
// (tools/preview/play_web.cpp) both play their events here.
#pragma once

#include "sim/host/standin.h"
#include "sim/loader/plugin_loader.h"
#include "tools/preview/options.h"

namespace preview {

template <typename HostEvent, typename ChangeScene>
void playEvents(const RunEvents& events, standin::PluginModule& plugin, HostEvent hostEvent,
                ChangeScene changeScene) {
    events.play([&](const RunEvent& event) {
        switch (event.kind) {
            case RunEvent::Kind::host: hostEvent(event.host); break;
            case RunEvent::Kind::writeConfig: plugin.writeConfig(event.bytes); break;
            case RunEvent::Kind::removeConfig: plugin.removeConfig(); break;
            case RunEvent::Kind::wait: standin::advanceClock(event.milliseconds); break;
            case RunEvent::Kind::changeScene: {
                standin::Scene next = standin::scene();
                event.change(next);
                changeScene(next);
                break;
            }
        }
        // Nobody reads the rest: the run ends where its trace could not be written.
        return standin::traceStreamError() == 0;
    });
}

// The events on this thread: each host event runs at once, each new scene is published at once.
inline void playEventsHere(const RunEvents& events, standin::PluginModule& plugin) {
    playEvents(
        events, plugin, [](const standin::Event& event) { standin::run(event); },
        [](const standin::Scene& next) {
            standin::scene() = next;
            standin::applyScene();
        });
}

}  // namespace preview
