// The page around the engine: reads the state from the address, redraws on every change and
// writes the fixed points the tests read:
//   <pre id="trace">   the default-level trace of the state, always
//   <pre id="notice">  the config notice, colour codes included, or nothing
//   <pre id="report">  view=sheet: the layout report's lines
//   <img id="png">     png=1: the whole screen as a PNG data URL
//   <body data-ready="1"> once all of them are written for the current state
//
// The controls and views (tools/studio/ui.js) build on ZorvexPage:
//   ZorvexPage.state              the current state (tools/studio/state.js)
//   ZorvexPage.setState(state)    writes it to the address and redraws
//   ZorvexPage.setIcons(icons)    the player's icon files ({name: bytes} or null), and redraws
//   ZorvexPage.icons              those files
//   ZorvexPage.onRender(fn)       fn(result, state) after each redraw (engine.render's result),
//                                 which shows its picture
'use strict';

const ZorvexPage = (() => {
    const listeners = [];
    let engine = null;
    let state = ZorvexState.parse(location.hash);
    let icons = null;
    let drawing = false;
    let again = false;
    let addressWritten = -Infinity;
    let addressTimer = 0;

    const byId = (id) => document.getElementById(id);

    function show(result) {
        byId('trace').textContent = result.trace;
        byId('notice').textContent = result.notice;
        byId('report').textContent = state.view === 'sheet' ? result.report : '';
        byId('error').textContent = result.error;
        const png = byId('png');
        if (state.png && result.pngDataUrl) {
            png.src = result.pngDataUrl;
            png.hidden = false;
        } else {
            png.removeAttribute('src');
            png.hidden = true;
        }
        for (const listener of listeners) listener(result, state);
    }

    // One redraw at a time; changes meanwhile make one more, of the latest state.
    async function redraw() {
        if (!engine) return;
        if (drawing) {
            again = true;
            return;
        }
        drawing = true;
        try {
            do {
                again = false;
                document.body.removeAttribute('data-ready');
                const drawn = state;
                const request = Object.assign(ZorvexState.toRender(drawn), {icons});
                const result = await engine.render(request);
                if (!again && drawn === state) {
                    show(result);
                    document.body.dataset.ready = '1';
                }
            } while (again);
        } finally {
            // A redraw that threw does not keep the next change from drawing.
            drawing = false;
        }
    }

    // The address follows the state at most every addressPause ms, the last state always: browsers
    // ignore (Chromium) or refuse (Safari, 100 in 30 s) a flood of history updates, as a dragged
    // slider makes.
    const addressPause = 400;
    function writeAddress() {
        const wait = addressWritten + addressPause - performance.now();
        if (wait > 0) {
            if (!addressTimer) {
                addressTimer = setTimeout(() => {
                    addressTimer = 0;
                    writeAddress();
                }, wait);
            }
            return;
        }
        addressWritten = performance.now();
        try {
            history.replaceState(null, '', ZorvexState.write(state));
        } catch (refused) {
            // The next change writes it.
        }
    }

    window.addEventListener('hashchange', () => {
        if (ZorvexState.write(state) === location.hash) return;
        state = ZorvexState.parse(location.hash);
        redraw();
    });

    window.addEventListener('load', async () => {
        engine = await ZorvexEngine.create();
        redraw();
    });

    return {
        get state() { return state; },
        get engine() { return engine; },
        get icons() { return icons; },
        setState(next) {
            state = next;
            writeAddress();
            redraw();
        },
        setIcons(next) {
            icons = next;
            redraw();
        },
        onRender(listener) { listeners.push(listener); },
    };
})();
