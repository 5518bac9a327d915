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
//   ZorvexPage.setBackdrop(image) the player's screenshot under every picture (null: the
//                                 preview's backdrop), kept in the page only, and redraws
//   ZorvexPage.lastResult         the result shown last
//   ZorvexPage.onRender(fn)       fn(result, state) after each redraw (engine.render's result),
//                                 which shows its picture
//   ZorvexPage.onAddress(fn)      fn(written) when the state is written to the address or, too
//                                 large for it, is not (written false)
//   ZorvexPage.addressLimit       the longest address written, in characters
//   ZorvexPage.setSheetWidth(px)  the sheet's picture painted at most px wide (0: at 1:1), and
//                                 redrawn when the sheet is in view
//   ZorvexPage.setScreenRoom(w, h) the screen view's picture painted to fit w x h device pixels,
//                                 and redrawn when that view is shown
'use strict';

const ZorvexPage = (() => {
    const listeners = [];
    const addressListeners = [];
    // Browsers take addresses of about 2 MB; one near that opens as a blank page.
    const addressLimit = 1 << 20;
    let engine = null;
    let state = ZorvexState.parse(location.hash);
    let icons = null;
    let backdrop = null;
    let sheetWidth = 0;
    // The room the screen view gives its picture, in device pixels, or null before it is known.
    let screenRoom = null;
    let drawing = false;
    let again = false;
    let addressWritten = -Infinity;
    let addressTimer = 0;
    // The last redraw of a file the plug-in ignores whole, which any other such file with the
    // same notice and the same scene draws the same: {key, result}.
    let ignoredWhole = null;
    // The result shown last (engine.render's).
    let lastResult = null;

    const byId = (id) => document.getElementById(id);

    function show(result) {
        lastResult = result;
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
        document.body.removeAttribute('data-ready');
        if (drawing) {
            again = true;
            return;
        }
        drawing = true;
        try {
            do {
                // In a task of its own, after those of the change that asked for it.
                await new Promise((done) => setTimeout(done, 0));
                again = false;
                const drawn = state;
                const request = Object.assign(ZorvexState.toRender(drawn),
                                              {icons, backdrop, sheetWidth,
                                               screenWidth: screenWidthOf(drawn)});
                const result = await renderOf(request);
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

    // The width the screen view paints a state's screen at: the screen fitted to the room, never
    // wider than itself; 0 (at 1:1) until the room is known or for a size that is no size.
    function screenWidthOf(drawn) {
        const size = /^(\d+)x(\d+)$/.exec(drawn.size || ZorvexStudioAssets.tables.scene.size);
        if (!screenRoom || !size) return 0;
        const fit = Math.min(1, screenRoom.width / size[1], screenRoom.height / size[2]);
        return Math.max(1, Math.ceil(size[1] * fit));
    }

    // A file the plug-in ignores whole draws as any other with its notice: such a redraw is the
    // last one's when only the text changed.
    async function renderOf(request) {
        const read = request.ini === null ? null : engine.readIni(request.ini);
        if (!read || !read.wholeFile) return engine.render(request);
        const key = JSON.stringify([request.lite, request.scene, request.view, request.png,
                                    request.sheetWidth, request.screenWidth, read.notice]);
        if (ignoredWhole && ignoredWhole.key === key && ignoredWhole.icons === request.icons &&
            ignoredWhole.backdrop === request.backdrop) {
            return ignoredWhole.result;
        }
        // A file over the limit is refused by its size alone: one just over it draws the same.
        const limit = ZorvexStudioAssets.tables.maxConfigBytes;
        const cut = request.ini.length > limit ? request.ini.slice(0, limit + 1) : request.ini;
        const result = await engine.render(Object.assign({}, request, {ini: cut}));
        ignoredWhole = {key, icons: request.icons, backdrop: request.backdrop, result};
        return result;
    }

    // The address follows the state at most every addressPause ms, the last state always: browsers
    // ignore (Chromium) or refuse (Safari, 100 in 30 s) a flood of history updates, as a dragged
    // slider makes.
    const addressPause = 400;
    // Each write is a task of its own: a long address takes a browser tens of milliseconds.
    function writeAddress() {
        if (!addressTimer) {
            const wait = Math.max(0, addressWritten + addressPause - performance.now());
            addressTimer = setTimeout(() => {
                addressTimer = 0;
                writeAddressNow();
            }, wait);
        }
    }

    function writeAddressNow() {
        addressWritten = performance.now();
        const address = ZorvexState.write(state);
        const written = address.length <= addressLimit;
        if (written) {
            try {
                history.replaceState(null, '', address);
            } catch (refused) {
                // The next change writes it.
            }
        }
        for (const listener of addressListeners) listener(written);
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
        get lastResult() { return lastResult; },
        setState(next) {
            state = next;
            writeAddress();
            redraw();
        },
        setIcons(next) {
            icons = next;
            redraw();
        },
        setBackdrop(next) {
            backdrop = next;
            redraw();
        },
        onRender(listener) { listeners.push(listener); },
        onAddress(listener) { addressListeners.push(listener); },
        setSheetWidth(width) {
            if (width === sheetWidth) return;
            sheetWidth = width;
            if (state.view === 'sheet') redraw();
        },
        setScreenRoom(width, height) {
            const before = screenWidthOf(state);
            screenRoom = {width, height};
            if (state.view === 'screen' && screenWidthOf(state) !== before) redraw();
        },
        addressLimit,
    };
})();
