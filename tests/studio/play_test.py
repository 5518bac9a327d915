#!/usr/bin/env python3
"""Zorvex Studio's Play button in headless Chromium, held to the native preview.

  play_test.py --page HTML --native PREVIEW scene STATE
      STATE's Play to its end: the plug-in started up once (one "> DllMain"), a frame drawn
      and shown at every step, and the whole trace, start-up and every frame, equal to
      `PREVIEW --trace ARGS --run EVENTS` of the steps the page made (the clock's text aside).
      With a trail in STATE's zorvex.ini, the trail's box is drawn from the frame after the
      red bar's first drop and in no frame before it.
  play_test.py --page HTML --native PREVIEW stops STATE
      A play stopped by a change of the page's state and by an input in the text box: it draws
      no frame after the change, and the page's own picture is back in view.
  play_test.py --page HTML --native PREVIEW clock STATE -- FLAGS...
      The program's run at --trace=all equals the native preview's, the plug-in's clock line
      ("clock -> N") included: the web build's plug-in reads the stand-in's clock.

STATE and FLAGS take {NAME.ini} as tests/studio/studio_test.py does.
"""

import argparse
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Browser, BrowserError  # noqa: E402
from studio_test import (Configs, check_page_alone, fail, open_ready,  # noqa: E402
                         run_native, trace_difference)

PLAY_ENDED = "ZorvexPlay.last !== null && !ZorvexPlay.playing"
# The page's own path for zorvex.ini in the program's file system (tools/studio/engine.js).
PAGE_CONFIG = "/input/zorvex.ini"
# Which of the two pictures the page shows: its own panel's, the play's.
SHOWN = ("({panel: getComputedStyle(document.getElementById('panel-view')).display !== 'none',"
         " play: getComputedStyle(document.getElementById('play-view')).display !== 'none'})")
# The trail's colour when [colours] trail is not given.
TRAIL_BOX = "0xB4FFFFFF"


def play_to_end(browser):
    browser.evaluate("document.getElementById('play').click()")
    browser.wait_for("ZorvexPlay.playing || (ZorvexPlay.last && ZorvexPlay.last.error)",
                     "a play started")
    browser.wait_for(PLAY_ENDED, "the play's end")
    return browser.evaluate("ZorvexPlay.last")


def native_args(args, config_path):
    return [config_path if arg == PAGE_CONFIG else arg for arg in args]


def frames_of(trace):
    """The trace's frames, each the lines from its "> onPresent" to the next frame's."""
    frames = []
    for line in trace:
        if line == "> onPresent":
            frames.append([])
        elif frames:
            frames[-1].append(line)
    return frames


def check_scene(args, configs):
    state = configs.expand_state(args.state)
    with Browser() as browser:
        open_ready(browser, args.page, state)
        ini = browser.evaluate("ZorvexPage.state.ini")
        play = play_to_end(browser)
        check_page_alone(browser, args.page)
    if play["error"] or not play["ended"]:
        fail(f"the play did not run to its end: {play['error'] or 'stopped'}")
    trace, events = play["trace"], play["events"]
    starts = sum(1 for line in trace if line.startswith("> DllMain"))
    if starts != 1:
        fail(f"the plug-in started up {starts} times in one play, not once")
    frames = events.count("frame")
    if play["frames"] != frames or play["pictures"] != frames or frames < 2:
        fail(f"{play['frames']} steps, {play['pictures']} pictures shown for {frames} frames")
    # The file the page put beside the plug-in: its text as UTF-8.
    config = os.path.join(configs.folder, "play.ini")
    with open(config, "w", encoding="utf-8") as f:
        f.write(ini or "")
    native = run_native(args.native, native_args(play["args"], config) +
                        ["--run", ",".join(events)]).splitlines()
    difference = trace_difference(trace, native)
    if difference:
        fail(f"the play's trace against the native run of its steps: {difference}")
    drop = events.index("set:red=60")
    first_after = events[:drop].count("frame")
    drawn = frames_of(trace)
    trail = [i for i, frame in enumerate(drawn) if any(
        line.startswith("DrawBox ") and line.endswith(TRAIL_BOX) for line in frame)]
    if ini and "trail = on" in ini:
        if not trail or trail[0] != first_after:
            fail(f"the trail's box is first drawn in frame {trail[0] if trail else None}, "
                 f"the first frame after the drop is {first_after}")
    print(f"{frames} frames from one start-up as natively ({len(trace)} lines), "
          f"{play['fps']:.1f} frames a second, the trail in {len(trail)} frames")


def check_stops(args, configs):
    stop_by = {
        "a change of the state": "ZorvexPage.setState(Object.assign({}, ZorvexPage.state, "
                                 "{money: '7'}))",
        "an input in the text box": "(() => { const text = document.getElementById('ini-text');"
                                    " text.value += '\\n'; text.dispatchEvent("
                                    "new Event('input', {bubbles: true})); })()",
    }
    with Browser() as browser:
        open_ready(browser, args.page, configs.expand_state(args.state))
        for what, change in stop_by.items():
            browser.wait_for("document.body.dataset.ready === '1'", "the redraw")
            browser.evaluate("document.getElementById('play').click()")
            browser.wait_for("ZorvexPlay.playing && ZorvexPlay.last.frames > 5", "a play")
            playing = browser.evaluate(SHOWN)
            if playing != {"panel": False, "play": True}:
                fail(f"while the play runs the page shows {json.dumps(playing)}")
            before = browser.evaluate(f"(() => {{ {change}; return ZorvexPlay.last.frames; }})()")
            browser.wait_for("!ZorvexPlay.playing", f"the play stopped by {what}")
            after = browser.evaluate(f"Object.assign({SHOWN}, {{stopped: ZorvexPlay.last.stopped,"
                                     " frames: ZorvexPlay.last.frames})")
            # The change is seen before the next step, or, for an input, at once.
            if after != {"stopped": True, "frames": before, "panel": True, "play": False}:
                fail(f"after {what} at frame {before} the play is {json.dumps(after)}")
        check_page_alone(browser, args.page)
    print("stopped by " + " and by ".join(stop_by))


def check_clock(args, configs):
    flags = configs.expand_flags(args.flags)
    native = run_native(args.native, ["--trace=all"] + flags).splitlines()
    if not any(line.startswith("clock -> ") for line in native):
        fail("the native trace reads no clock: the state needs a motion key")
    with Browser() as browser:
        open_ready(browser, args.page, configs.expand_state(args.state))
        web = browser.evaluate("""(async () => {
            const engine = ZorvexPage.engine;
            const request = Object.assign(ZorvexState.toRender(ZorvexPage.state),
                                          {icons: ZorvexPage.icons});
            const {files, records, scene} = await engine.inputs(request);
            const run = engine.run(request.lite, scene.concat(['--trace=all']), files, records);
            return run.out;
        })()""")
        check_page_alone(browser, args.page)
    difference = trace_difference(web, native)
    if difference:
        fail(f"--trace=all: {difference}")
    clocks = sum(1 for line in web if line.startswith("clock -> "))
    print(f"{len(web)} lines at --trace=all as natively, {clocks} clock reads")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--native", required=True)
    parser.add_argument("command", choices=["scene", "stops", "clock"])
    parser.add_argument("state")
    parser.add_argument("flags", nargs="*")
    args = parser.parse_args()
    if args.flags[:1] == ["--"]:
        args.flags = args.flags[1:]
    if not os.path.isfile(args.page):
        fail(f"no page {args.page}: run `make web` first")
    checks = {"scene": check_scene, "stops": check_stops, "clock": check_clock}
    try:
        with tempfile.TemporaryDirectory(prefix="zorvex-studio-play-") as folder:
            checks[args.command](args, Configs(folder))
    except BrowserError as e:
        fail(str(e))


if __name__ == "__main__":
    main()
