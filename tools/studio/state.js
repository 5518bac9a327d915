// The page's state in its address, after '#': key=value pairs joined by '&', each part
// percent-encoded, so that a theme is shared as a link. The scene's keys are its fields' names,
// the preview's flags without their dashes, from the scene's table the page carries
// (ZorvexStudioAssets.tables.scene); `ini` is the whole zorvex.ini text, `view` panel, screen,
// sheet or trace, `png=1` the picture as a PNG too, `zoom=2` the panel view doubled.
//
//   ZorvexState.parse('#size=1366x768&lite=1&ini=...')  -> {size: '1366x768', lite: true, ...}
//   ZorvexState.write(state)                             -> '#size=1366x768&lite=1&...'
//   ZorvexState.toRender(state) -> {lite, scene, ini, view, png}, engine.render's request
//                                  without icons
//
// A state holds only what differs from the preview's defaults: a scene key that is absent takes
// the preview's default, ini absent is no file, view absent is 'panel'. Keys the page does not
// know are kept as they were read (state.unknown) and written back, after the known ones.
'use strict';

const ZorvexState = (() => {
    // In the order they are written: the table's. The icons are the page's own files.
    const sceneKeys = ZorvexStudioAssets.tables.scene.filter((field) => field.kind !== 'folder')
        .map((field) => field.name);
    const views = ['panel', 'screen', 'sheet', 'trace'];

    function decode(part) {
        try {
            return decodeURIComponent(part);
        } catch (e) {
            return part;  // a stray '%' stays as it is
        }
    }

    function parse(address) {
        const state = {lite: false, png: false, view: 'panel', ini: null, unknown: []};
        const text = address.startsWith('#') ? address.slice(1) : address;
        for (const pair of text.split('&')) {
            if (pair === '') continue;
            const equals = pair.indexOf('=');
            const key = decode(equals < 0 ? pair : pair.slice(0, equals));
            const value = equals < 0 ? '' : decode(pair.slice(equals + 1));
            if (sceneKeys.includes(key)) {
                state[key] = value;
            } else if (key === 'lite' || key === 'png') {
                state[key] = value === '1';
            } else if (key === 'zoom' && value === '2') {
                state.zoom = 2;
            } else if (key === 'view' && views.includes(value)) {
                state.view = value;
            } else if (key === 'ini') {
                state.ini = value;
            } else {
                state.unknown.push([key, value]);
            }
        }
        return state;
    }

    function write(state) {
        const pairs = [];
        const add = (key, value) =>
            pairs.push(encodeURIComponent(key) + '=' + encodeURIComponent(value));
        for (const key of sceneKeys) {
            if (state[key] !== undefined && state[key] !== null) add(key, String(state[key]));
        }
        if (state.lite) add('lite', '1');
        if (state.ini !== undefined && state.ini !== null) add('ini', state.ini);
        if (state.view && state.view !== 'panel') add('view', state.view);
        if (state.png) add('png', '1');
        if (state.zoom === 2) add('zoom', '2');
        for (const [key, value] of state.unknown || []) add(key, value);
        return '#' + pairs.join('&');
    }

    // The state's scene: its fields that differ from the defaults, by name.
    function toScene(state) {
        const scene = {};
        for (const key of sceneKeys) {
            if (state[key] !== undefined && state[key] !== null) scene[key] = String(state[key]);
        }
        return scene;
    }

    function toRender(state) {
        return {
            lite: !!state.lite,
            scene: toScene(state),
            ini: state.ini === undefined ? null : state.ini,
            view: state.view || 'panel',
            png: !!state.png,
        };
    }

    return {sceneKeys, views, parse, write, toScene, toRender};
})();
