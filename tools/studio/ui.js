// Zorvex Studio's page: the screen, scene and theme controls, the zorvex.ini text, the icons and the views.
// Plain script, no network: every redraw is one engine.render call, coalesced to one per animation
// frame, and every change is written back to the address after '#'.
(function () {
    'use strict';

    // The resolution sheet's sizes, in its order (the preview's defaultSheetSizes).
    const sheetSizes = [
        '640x480', '800x600', '1024x768', '1280x720', '1280x1024',
        '1366x768', '1440x900', '1600x900', '1680x1050', '1920x1080',
        '1920x1200', '2560x1080', '2560x1440', '3440x1440', '3840x2160',
    ];
    // A canvas larger than this on a side takes the browser's memory, not the plug-in's time.
    const largestSide = 8192;

    // The icon files the plug-in loads, by weapon id (hud/icon_table.h); 19 to 21 have none.
    const weaponIcons = [
        [0, 'fist'], [1, 'brassknuckleicon'], [2, 'golfclubicon'], [3, 'nitestickicon'],
        [4, 'knifecuricon'], [5, 'baticon'], [6, 'shovelicon'], [7, 'poolcueicon'],
        [8, 'katanaicon'], [9, 'chnsawicon'], [10, 'pd'], [11, 'sv'], [12, 'lb'], [13, 'wd'],
        [14, 'floweraicon'], [15, 'caneicon'], [16, 'grenadeicon'], [17, 'teargasicon'],
        [18, 'molotovicon'], [22, 'colt45icon'], [23, 'silencedicon'],
        [24, 'desert_eagleicon'], [25, 'chromegunicon'], [26, 'sawnofficon'],
        [27, 'shotgspaicon'], [28, 'micro_uziicon'], [29, 'mp5lngicon'], [30, 'ak47icon'],
        [31, 'm4icon'], [32, 'tec9icon'], [33, 'cuntgunicon'], [34, 'snipericon'],
        [35, 'rocketlaicon'], [36, 'heatseekicon'], [37, 'flameicon'], [38, 'minigunicon'],
        [39, 'satchelicon'], [40, 'bombicon'], [41, 'spraycanicon'], [42, 'fire_exicon'],
        [43, 'cameraicon'], [44, 'nvgogglesicon'], [45, 'nvgogglesicon'], [46, 'paraicon'],
    ];
    const starIcon = 'star';

    const missingWords = ['pool', 'local', 'ped', 'weapon', 'money', 'hud', 'font', 'name', 'game'];

    // The scene: the preview's flags, by the address key that carries each one.
    const sceneFields = [
        { key: 'clip', label: 'clip', kind: 'int', fallback: '30' },
        { key: 'ammo', label: 'ammunition', kind: 'int', fallback: '150' },
        { key: 'money', label: 'money', kind: 'int', fallback: '1500' },
        { key: 'stars', label: 'stars', kind: 'int', fallback: '3' },
        { key: 'orange', label: 'orange', kind: 'float', fallback: '3123' },
        { key: 'blue', label: 'blue', kind: 'float', fallback: '2000' },
        { key: 'red', label: 'red', kind: 'float', fallback: '57.5' },
        { key: 'white', label: 'white', kind: 'float', fallback: '100' },
        { key: 'name', label: 'name', kind: 'text', fallback: 'Pilot' },
        { key: 'id', label: 'id', kind: 'id', fallback: '12' },
    ];
    const sceneDefaults = {
        size: '1920x1080', weapon: '31', missing: '', view: 'panel', scale: '1',
    };
    for (const field of sceneFields) sceneDefaults[field.key] = field.fallback;

    // Every zorvex.ini key, one row each: where it lives, the control it gets and its default.
    const showKeys = ['background', 'bars', 'numbers', 'icon', 'ammo', 'money', 'stars', 'name',
        'clock'];
    const colourKeys = [
        ['background', '96000000'], ['orange', 'FFFF8000'], ['blue', 'FF3399FF'],
        ['red', 'FFFF0000'], ['white', 'FFFFFFFF'], ['border', 'FF000000'], ['text', 'FFFFFFFF'],
        ['money', 'FF00CC00'], ['icon', 'FFFFFFFF'], ['star', 'FFFFFFFF'],
    ];
    const iniKeys = [
        { section: 'zorvex', key: 'layout', kind: 'choice', choices: ['canvas', 'fit'],
            fallback: 'canvas' },
        { section: 'zorvex', key: 'scale', kind: 'range', min: 0.5, max: 3, step: 0.05,
            places: 3, fallback: '1' },
        { section: 'zorvex', key: 'corner', kind: 'choice',
            choices: ['top-right', 'top-left', 'bottom-right', 'bottom-left'],
            fallback: 'top-right', fitOnly: true },
        { section: 'zorvex', key: 'offset_x', kind: 'range', min: -1920, max: 1920, step: 1,
            places: 0, fallback: '0', fitOnly: true },
        { section: 'zorvex', key: 'offset_y', kind: 'range', min: -1080, max: 1080, step: 1,
            places: 0, fallback: '0', fitOnly: true },
        { section: 'zorvex', key: 'opacity', kind: 'range', min: 0, max: 1, step: 0.001,
            places: 3, fallback: '1' },
        { section: 'zorvex', key: 'toggle_command', kind: 'text', fallback: '' },
        ...colourKeys.map(([key, fallback]) => ({ section: 'colours', key, kind: 'colour',
            fallback })),
        ...showKeys.map((key) => ({ section: 'show', key, kind: 'switch', fallback: 'on' })),
        { section: 'clock', key: 'hours', kind: 'choice', choices: ['24', '12'], fallback: '24' },
        { section: 'clock', key: 'seconds', kind: 'switch', fallback: 'on' },
    ];
    const sectionTitles = {
        zorvex: '[zorvex]', colours: '[colours]', show: '[show]', clock: '[clock]',
    };

    // ---- zorvex.ini's text: finding a key's line and rewriting it, keeping every other line ----

    // Section names as the plug-in reads them: trimmed, any case, [colors] for [colours].
    function sectionName(line) {
        const text = line.trim();
        if (!text.startsWith('[') || !text.endsWith(']')) return null;
        const name = text.slice(1, -1).trim().toLowerCase();
        return name === 'colors' ? 'colours' : name;
    }

    // Each line's section and, for a "key = value" line, its key, with where the value starts.
    function iniLines(text) {
        let section = 'zorvex';  // lines before any section header belong to [zorvex]
        return text.split('\n').map((raw) => {
            const trimmed = raw.trim();
            const row = { raw, section, key: null, header: null };
            if (trimmed === '' || trimmed.startsWith(';') || trimmed.startsWith('#')) return row;
            const header = sectionName(raw);
            if (trimmed.startsWith('[')) {
                section = header === null ? '' : header;
                row.header = section;
                row.section = section;
                return row;
            }
            const equals = raw.indexOf('=');
            if (equals < 0) return row;
            const key = raw.slice(0, equals).trim().toLowerCase();
            if (key === '') return row;
            row.key = key;
            row.equals = equals;
            return row;
        });
    }

    // The last line that sets KEY in SECTION (a later line overrides an earlier one), or -1.
    function keyLine(lines, section, key) {
        for (let i = lines.length - 1; i >= 0; --i) {
            if (lines[i].key === key && lines[i].section === section) return i;
        }
        return -1;
    }

    function lineValue(row) {
        return row.raw.slice(row.equals + 1).trim();
    }

    // The value KEY has in TEXT as written, or null when no line sets it.
    function iniValue(text, section, key) {
        const lines = iniLines(text);
        const at = keyLine(lines, section, key);
        return at < 0 ? null : lineValue(lines[at]);
    }

    // TEXT with KEY set to VALUE: its line rewritten in place (its spacing and case kept), or a new
    // line at the end of its section, or a new section at the end. A null VALUE removes the line.
    function withIniValue(text, section, key, value) {
        const newline = text.includes('\r\n') ? '\r\n' : '\n';
        const lines = iniLines(text);
        const at = keyLine(lines, section, key);
        const raws = lines.map((row) => row.raw);
        if (at >= 0) {
            const row = lines[at];
            if (value === null) {
                raws.splice(at, 1);
                return raws.join('\n');
            }
            const after = row.raw.slice(row.equals + 1);
            const gap = after.match(/^[ \t]*/)[0];
            const end = row.raw.endsWith('\r') ? '\r' : '';
            raws[at] = row.raw.slice(0, row.equals + 1) + (gap === '' && /\s=$/.test(
                row.raw.slice(0, row.equals + 1)) ? ' ' : gap) + value + end;
            return raws.join('\n');
        }
        if (value === null) return text;
        // After the section's last key or its header; keys before any header are [zorvex]'s.
        let last = -1;
        for (let i = 0; i < lines.length; ++i) {
            const row = lines[i];
            if (row.section === section && (row.key !== null || row.header !== null)) last = i;
        }
        const end = newline === '\r\n' ? '\r' : '';
        if (last >= 0) {
            raws.splice(last + 1, 0, key + ' = ' + value + end);
            return raws.join('\n');
        }
        let body = text;
        if (body !== '' && !body.endsWith('\n')) body += newline;
        if (body.trim() !== '' && !/(\r?\n){2}$/.test(body)) body += newline;
        return body + '[' + section + ']' + newline + key + ' = ' + value + newline;
    }

    // ---- reading a value for a control, leniently; the plug-in's reader has the last word ----

    function controlValue(row, written) {
        if (written === null) return { value: row.fallback, bad: false };
        const text = written.trim();
        const word = text.toLowerCase();
        switch (row.kind) {
        case 'choice':
            return row.choices.includes(word) ? { value: word, bad: false }
                : { value: row.fallback, bad: true };
        case 'switch':
            if (['on', 'yes', 'true', '1'].includes(word)) return { value: 'on', bad: false };
            if (['off', 'no', 'false', '0'].includes(word)) return { value: 'off', bad: false };
            return { value: row.fallback, bad: true };
        case 'range': {
            const number = /^[-+]?(\d+\.?\d*|\.\d+)$/.test(text) ? Number(text) : NaN;
            return number >= row.min && number <= row.max ? { value: text, bad: false }
                : { value: row.fallback, bad: true };
        }
        case 'colour': {
            const digits = text.replace(/^(0x|#)/i, '');
            if (/^[0-9a-f]{8}$/i.test(digits)) return { value: digits.toUpperCase(), bad: false };
            if (/^[0-9a-f]{6}$/i.test(digits)) {
                return { value: 'FF' + digits.toUpperCase(), bad: false };
            }
            return { value: row.fallback, bad: true };
        }
        default:
            return { value: text, bad: false };
        }
    }

    function numberText(value, places) {
        return places === 0 ? String(Math.round(value))
            : String(Number(Number(value).toFixed(places)));
    }

    // ---- the chat line: colour codes switch the colour of what follows, as in the game ----

    function chatSpans(text, colour) {
        const spans = [];
        let current = colour;
        let rest = text;
        while (rest !== '') {
            const code = rest.match(/\{([0-9a-fA-F]{6})\}/);
            const before = code === null ? rest : rest.slice(0, code.index);
            if (before !== '') spans.push({ text: before, colour: current });
            if (code === null) break;
            current = '#' + code[1].toLowerCase();
            rest = rest.slice(code.index + code[0].length);
        }
        return spans;
    }

    // A quoted trace string's bytes as text: \\, \" and \xHH undone, then read as UTF-8.
    function traceString(quoted) {
        const bytes = [];
        for (let i = 0; i < quoted.length; ++i) {
            if (quoted[i] === '\\' && quoted[i + 1] === 'x') {
                bytes.push(parseInt(quoted.slice(i + 2, i + 4), 16));
                i += 3;
            } else if (quoted[i] === '\\') {
                bytes.push(quoted.charCodeAt(++i));
            } else {
                bytes.push(quoted.charCodeAt(i));
            }
        }
        return new TextDecoder().decode(new Uint8Array(bytes));
    }

    // The chat as the run left it: each AddChatMessage of the trace, in order, with its colour.
    function chatMessages(trace) {
        const messages = [];
        for (const line of trace.split('\n')) {
            const match = /^AddChatMessage 0x[0-9A-F]{2}([0-9A-F]{6}) "(.*)"$/.exec(line);
            if (match) messages.push({ colour: '#' + match[1].toLowerCase(),
                text: traceString(match[2]) });
        }
        return messages;
    }

    // ---- the panel's rectangle in the trace's last frame, as the preview's --crop panel cuts it ----

    const panelMargin = 16;

    function panelBounds(trace, width, height) {
        const lines = trace.split('\n');
        let start = 0;
        for (let i = 0; i < lines.length; ++i) if (lines[i] === '> onPresent') start = i;
        let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
        for (const line of lines.slice(start)) {
            const parts = line.split(' ');
            let box = null;
            if (parts[0] === 'DrawBox' || parts[0] === 'DrawBorderedBox') box = parts.slice(1, 5);
            if (parts[0] === 'DrawTexture' && parts[1] !== 'null') box = parts.slice(2, 6);
            if (box === null) continue;
            const [x, y, w, h] = box.map(Number);
            if (![x, y, w, h].every(Number.isFinite) || w <= 0 || h <= 0) continue;
            left = Math.min(left, x);
            top = Math.min(top, y);
            right = Math.max(right, x + w);
            bottom = Math.max(bottom, y + h);
        }
        if (left === Infinity) return null;
        const x0 = Math.max(0, Math.floor(left) - panelMargin);
        const y0 = Math.max(0, Math.floor(top) - panelMargin);
        const x1 = Math.min(width, Math.ceil(right) + panelMargin);
        const y1 = Math.min(height, Math.ceil(bottom) + panelMargin);
        return x1 > x0 && y1 > y0 ? { x: x0, y: y0, w: x1 - x0, h: y1 - y0 } : null;
    }

    // ---- the address after '#' ----

    function readAddress(hash) {
        const text = hash.startsWith('#') ? hash.slice(1) : hash;
        if (window.ZorvexState && typeof window.ZorvexState.parse === 'function') {
            return window.ZorvexState.parse(text);
        }
        const pairs = {};
        for (const pair of text.split('&')) {
            if (pair === '') continue;
            const equals = pair.indexOf('=');
            const key = equals < 0 ? pair : pair.slice(0, equals);
            const value = equals < 0 ? '' : pair.slice(equals + 1);
            try {
                pairs[decodeURIComponent(key)] = decodeURIComponent(value);
            } catch (bad) {
                // A pair that is not percent-encoded text is left out, as an unknown key is.
            }
        }
        return pairs;
    }

    function writeAddress(pairs) {
        if (window.ZorvexState && typeof window.ZorvexState.format === 'function') {
            return window.ZorvexState.format(pairs);
        }
        return Object.keys(pairs).map((key) => encodeURIComponent(key) + '=' +
            encodeURIComponent(pairs[key])).join('&');
    }

    // ---- the page ----

    function element(tag, attributes, children) {
        const node = document.createElement(tag);
        for (const [name, value] of Object.entries(attributes || {})) {
            if (name === 'text') node.textContent = value;
            else if (name in node && typeof value !== 'string') node[name] = value;
            else node.setAttribute(name, value);
        }
        for (const child of children || []) node.append(child);
        return node;
    }

    function isSize(text) {
        const match = /^(\d+)x(\d+)$/.exec(text);
        return match !== null && +match[1] >= 1 && +match[2] >= 1 && +match[1] <= largestSide &&
            +match[2] <= largestSide;
    }

    // The preview's checks of a scene value, so that the engine is only handed good flags.
    const sceneChecks = {
        int: (text) => /^-?\d+$/.test(text) && +text >= -2147483648 && +text <= 2147483647,
        float: (text) => /^-?((\d+\.?\d*|\.\d+)(e[-+]?\d+)?|inf|infinity|nan)$/i.test(text),
        text: () => true,
        id: (text) => /^\d+$/.test(text) && +text <= 65535,
        weapon: (text) => /^\d+$/.test(text) && +text <= 255,
    };

    const addressPause = 100;

    class Studio {
        constructor(engine) {
            this.engine = engine;
            this.state = Object.assign({}, sceneDefaults, { lite: false, png: false, ini: '' });
            this.icons = {};  // dropped files by lower-case name: what the game folder holds
            this.pending = false;
            this.controls = {};   // ini controls by "section.key"
            this.sceneInputs = {};
            this.lastAddressWrite = -Infinity;
            this.addressTimer = 0;
        }

        start() {
            this.buildControls();
            this.buildViews();
            this.load(window.location.hash);
            window.addEventListener('hashchange', () => {
                if (window.location.hash.slice(1) !== this.address) this.load(window.location.hash);
            });
            this.watchDrops();
        }

        // The state an address gives; keys it leaves out take their defaults.
        load(hash) {
            const pairs = readAddress(hash);
            const state = Object.assign({}, sceneDefaults, { lite: false, png: false, ini: '' });
            for (const key of Object.keys(sceneDefaults)) {
                if (typeof pairs[key] === 'string') state[key] = pairs[key];
            }
            if (!isSize(state.size)) state.size = sceneDefaults.size;
            if (!['panel', 'sheet', 'trace'].includes(state.view)) state.view = 'panel';
            if (state.scale !== '2') state.scale = '1';
            if (!sceneChecks.weapon(state.weapon)) state.weapon = sceneDefaults.weapon;
            for (const field of sceneFields) {
                if (!sceneChecks[field.kind](state[field.key])) state[field.key] = field.fallback;
            }
            state.missing = state.missing.split(',').filter((w) => missingWords.includes(w))
                .join(',');
            state.lite = pairs.lite === '1';
            state.png = pairs.png === '1';
            state.ini = typeof pairs.ini === 'string' ? pairs.ini : '';
            this.state = state;
            this.showState();
            this.iniText.value = state.ini;
            this.showIni();
            this.redraw();
        }

        // ---- controls ----

        buildControls() {
            const root = document.getElementById('controls');
            const screen = element('fieldset', { class: 'group' }, [element('legend', {
                text: 'Screen and build' })]);
            this.sizeSelect = element('select', { id: 'size', 'aria-label': 'screen size' },
                sheetSizes.map((size) => element('option', { value: size, text: size }))
                    .concat([element('option', { value: 'custom', text: 'other WxH' })]));
            this.customSize = element('input', { id: 'size-custom', type: 'text',
                placeholder: 'WxH', size: 10, spellcheck: 'false', 'aria-label': 'screen WxH' });
            this.sizeSelect.addEventListener('change', () => {
                if (this.sizeSelect.value === 'custom') {
                    this.customSize.hidden = false;
                    this.customSize.value = this.state.size;
                    this.customSize.focus();
                    return;
                }
                this.change({ size: this.sizeSelect.value });
            });
            this.customSize.addEventListener('input', () => {
                const ok = isSize(this.customSize.value.trim());
                this.customSize.classList.toggle('bad', !ok);
                if (ok) this.change({ size: this.customSize.value.trim() });
            });
            this.buildRadios = ['zorvex', 'zorvex-lite'].map((name) => element('input', {
                type: 'radio', name: 'build', id: 'build-' + name, value: name }));
            for (const radio of this.buildRadios) {
                radio.addEventListener('change', () => this.change({ lite: radio.value !==
                    'zorvex' }));
            }
            screen.append(row('size', this.sizeSelect, this.customSize),
                row('build', ...this.buildRadios.map((radio) => element('label', {
                    class: 'choice' }, [radio, radio.value]))));

            const scene = element('fieldset', { class: 'group' }, [element('legend', {
                text: 'Scene' })]);
            this.weaponSelect = element('select', { id: 'weapon-name', 'aria-label': 'weapon' },
                weaponIcons.map(([id, name]) => element('option', { value: String(id),
                    text: name + ' (' + id + ')' })).concat([element('option', { value: '',
                    text: 'no icon' })]));
            this.weaponId = element('input', { id: 'weapon', type: 'number', min: 0, max: 255,
                step: 1, class: 'short', 'aria-label': 'weapon id' });
            this.weaponSelect.addEventListener('change', () => {
                if (this.weaponSelect.value !== '') this.change({ weapon: this.weaponSelect.value });
            });
            this.weaponId.addEventListener('input', () => {
                const ok = sceneChecks.weapon(this.weaponId.value);
                this.weaponId.classList.toggle('bad', !ok);
                if (ok) this.change({ weapon: String(+this.weaponId.value) });
            });
            scene.append(row('weapon', this.weaponSelect, this.weaponId));
            for (const field of sceneFields) {
                const input = element('input', { id: field.key, type: 'text', spellcheck: 'false',
                    class: field.kind === 'text' ? '' : 'short', 'aria-label': field.label });
                input.addEventListener('input', () => {
                    const ok = sceneChecks[field.kind](input.value);
                    input.classList.toggle('bad', !ok);
                    if (ok) this.change({ [field.key]: input.value });
                });
                this.sceneInputs[field.key] = input;
                scene.append(row(field.label, input));
            }
            this.missingBoxes = missingWords.map((word) => {
                const box = element('input', { type: 'checkbox', id: 'missing-' + word,
                    value: word });
                box.addEventListener('change', () => this.change({ missing: this.missingBoxes
                    .filter((b) => b.checked).map((b) => b.value).join(',') }));
                return box;
            });
            scene.append(row('missing', element('span', { class: 'wrap' }, this.missingBoxes.map(
                (box) => element('label', { class: 'choice' }, [box, box.value])))));

            const theme = element('fieldset', { class: 'group theme' }, [element('legend', {
                text: 'Theme' })]);
            let section = null;
            let switches = null;
            for (const key of iniKeys) {
                if (key.section !== section) {
                    section = key.section;
                    theme.append(element('h3', { text: sectionTitles[section] }));
                    switches = null;
                }
                if (key.kind !== 'switch') {
                    theme.append(this.iniControl(key));
                    continue;
                }
                if (switches === null) {
                    switches = element('div', { class: 'switches' });
                    theme.append(switches);
                }
                switches.append(this.iniControl(key));
            }

            const icons = element('fieldset', { class: 'group' }, [element('legend', {
                text: 'Icons' })]);
            this.iconList = element('ul', { id: 'icon-list' });
            this.iconPicker = element('input', { type: 'file', id: 'icon-files', multiple: true,
                accept: '.png,image/png', 'aria-label': 'icon files' });
            this.iconPicker.addEventListener('change', () => {
                this.addIcons(Array.from(this.iconPicker.files));
                this.iconPicker.value = '';
            });
            const clear = element('button', { type: 'button', id: 'icons-clear',
                text: 'Placeholder set' });
            clear.addEventListener('click', () => {
                this.icons = {};
                this.showIcons();
                this.redraw();
            });
            icons.append(element('p', { class: 'hint', text: 'Drop PNG files or a folder onto ' +
                'the page. A file takes the place of the icon of its name (m4icon.png, ' +
                'star.png, ...); a file the game would refuse draws no icon.' }),
            row('files', this.iconPicker, clear), this.iconList);

            const ini = element('section', { class: 'ini' }, [element('h2', {
                text: 'zorvex.ini' })]);
            this.iniText = element('textarea', { id: 'ini-text', spellcheck: 'false',
                rows: 18, 'aria-label': 'zorvex.ini text', wrap: 'off' });
            this.iniText.addEventListener('input', () => {
                this.state.ini = this.iniText.value;
                this.showIni();
                this.redraw();
            });
            this.chat = element('div', { id: 'chat', class: 'chat', 'aria-live': 'polite',
                'data-empty': 'nothing' });
            const download = element('button', { type: 'button', id: 'ini-download',
                text: 'Download zorvex.ini' });
            download.addEventListener('click', () => this.downloadIni());
            ini.append(this.iniText, element('div', { class: 'chat-title',
                text: 'the chat after start-up; a bad line is named here' }), this.chat, element('p', { class: 'hint',
                text: 'Put zorvex.ini beside the plug-in, in the SAMPFUNCS folder, and type ' +
                    '/hudreload in the game.' }), download);

            root.append(element('div', { class: 'control-list' }, [screen, scene, theme, icons]),
                ini);

            function row(label, ...inputs) {
                return element('div', { class: 'row' }, [element('span', { class: 'label',
                    text: label })].concat(inputs));
            }
        }

        // One zorvex.ini key's control; moving it rewrites the key's line in the text.
        iniControl(key) {
            const id = 'ini-' + key.section + '-' + key.key;
            const label = element('label', { class: 'label', for: id, text: key.key });
            const line = element('div', { class: 'row' + (key.fitOnly ? ' fit-only' : '') },
                [label]);
            const control = { key, line, set: null };
            const write = (value) => this.setIni(key, value);
            if (key.kind === 'choice') {
                const select = element('select', { id }, key.choices.map((choice) => element(
                    'option', { value: choice, text: choice })));
                select.addEventListener('change', () => write(select.value));
                control.set = (value) => { select.value = value; };
                line.append(select);
            } else if (key.kind === 'switch') {
                const box = element('input', { type: 'checkbox', id });
                box.addEventListener('change', () => write(box.checked ? 'on' : 'off'));
                control.set = (value) => { box.checked = value === 'on'; };
                line.className = 'switch';
                line.prepend(box);
            } else if (key.kind === 'range') {
                const slider = element('input', { type: 'range', id, min: key.min, max: key.max,
                    step: key.step });
                const number = element('input', { type: 'number', id: id + '-value', min: key.min,
                    max: key.max, step: key.step, class: 'short', 'aria-label': key.key });
                slider.addEventListener('input', () => {
                    number.value = numberText(slider.value, key.places);
                    write(number.value);
                });
                number.addEventListener('input', () => {
                    const value = Number(number.value);
                    const ok = number.value !== '' && value >= key.min && value <= key.max;
                    number.classList.toggle('bad', !ok);
                    if (!ok) return;
                    slider.value = number.value;
                    write(numberText(value, key.places));
                });
                control.set = (value) => {
                    slider.value = value;
                    if (document.activeElement !== number) number.value = value;
                };
                line.append(slider, number);
            } else if (key.kind === 'colour') {
                const picker = element('input', { type: 'color', id });
                const alpha = element('input', { type: 'number', id: id + '-alpha', min: 0,
                    max: 255, step: 1, class: 'short', title: 'alpha, 0 (clear) to 255 (opaque)',
                    'aria-label': key.key + ' alpha' });
                const hex = element('code', { class: 'hex' });
                const send = () => {
                    const a = Number(alpha.value);
                    const ok = alpha.value !== '' && Number.isInteger(a) && a >= 0 && a <= 255;
                    alpha.classList.toggle('bad', !ok);
                    if (!ok) return;
                    const value = a.toString(16).padStart(2, '0').toUpperCase() +
                        picker.value.slice(1).toUpperCase();
                    hex.textContent = value;
                    write(value);
                };
                picker.addEventListener('input', send);
                alpha.addEventListener('input', send);
                control.set = (value) => {
                    picker.value = '#' + value.slice(2).toLowerCase();
                    if (document.activeElement !== alpha) alpha.value = parseInt(value.slice(0, 2), 16);
                    hex.textContent = value;
                };
                line.append(picker, element('span', { class: 'alpha-label', text: 'alpha' }),
                    alpha, hex);
            } else {
                const text = element('input', { type: 'text', id, spellcheck: 'false',
                    maxlength: 32, placeholder: 'none' });
                text.addEventListener('input', () => write(text.value.trim() === '' ? null
                    : text.value.trim()));
                control.set = (value) => {
                    if (document.activeElement !== text) text.value = value;
                };
                line.append(text);
            }
            if (key.fitOnly) line.append(element('span', { class: 'hint', text: 'fit' }));
            this.controls[key.section + '.' + key.key] = control;
            return line;
        }

        setIni(key, value) {
            this.state.ini = withIniValue(this.state.ini, key.section, key.key, value);
            const at = this.iniText.selectionStart;
            this.iniText.value = this.state.ini;
            this.iniText.selectionStart = this.iniText.selectionEnd = at;
            this.showIni();
            this.redraw();
        }

        // The controls as the text has them.
        showIni() {
            const text = this.state.ini;
            const lines = iniLines(text);
            const fit = controlValue(iniKeys[0], iniValue(text, 'zorvex', 'layout')).value === 'fit';
            for (const control of Object.values(this.controls)) {
                const { key } = control;
                const at = keyLine(lines, key.section, key.key);
                const read = controlValue(key, at < 0 ? null : lineValue(lines[at]));
                control.set(read.value);
                control.line.classList.toggle('bad', read.bad);
                control.line.classList.toggle('unset', at < 0);
                if (key.fitOnly) control.line.classList.toggle('idle', !fit);
            }
        }

        showState() {
            const { state } = this;
            const listed = sheetSizes.includes(state.size);
            this.sizeSelect.value = listed ? state.size : 'custom';
            this.customSize.hidden = listed;
            if (!listed && document.activeElement !== this.customSize) {
                this.customSize.value = state.size;
            }
            this.buildRadios[0].checked = !state.lite;
            this.buildRadios[1].checked = state.lite;
            const named = weaponIcons.some(([id]) => String(id) === state.weapon);
            this.weaponSelect.value = named ? state.weapon : '';
            if (document.activeElement !== this.weaponId) this.weaponId.value = state.weapon;
            for (const field of sceneFields) {
                const input = this.sceneInputs[field.key];
                if (document.activeElement !== input) input.value = state[field.key];
                input.classList.remove('bad');
            }
            const missing = state.missing.split(',');
            for (const box of this.missingBoxes) box.checked = missing.includes(box.value);
            for (const radio of this.viewRadios) radio.checked = radio.value === state.view;
            this.zoomBox.checked = state.scale === '2';
            this.pngBox.checked = state.png;
            this.views.dataset.view = state.view;
            // zorvex-lite reads the clock's keys and draws no clock.
            for (const control of Object.values(this.controls)) {
                const { key } = control;
                if (key.section === 'clock' || (key.section === 'show' && key.key === 'clock')) {
                    control.line.classList.toggle('lite-idle', state.lite);
                }
            }
        }

        change(values) {
            Object.assign(this.state, values);
            this.showState();
            this.redraw();
        }

        downloadIni() {
            const blob = new Blob([this.state.ini], { type: 'text/plain' });
            const link = element('a', { href: URL.createObjectURL(blob), download: 'zorvex.ini' });
            document.body.append(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(link.href), 0);
        }

        // ---- icons ----

        watchDrops() {
            document.addEventListener('dragover', (event) => {
                event.preventDefault();
                document.body.classList.add('dropping');
            });
            document.addEventListener('dragleave', (event) => {
                if (event.relatedTarget === null) document.body.classList.remove('dropping');
            });
            document.addEventListener('drop', async (event) => {
                event.preventDefault();
                document.body.classList.remove('dropping');
                const entries = Array.from(event.dataTransfer.items || [])
                    .map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry())
                    .filter((entry) => entry);
                const files = entries.length > 0 ? await filesOf(entries)
                    : Array.from(event.dataTransfer.files);
                // A .ini dropped with the icons is the player's theme.
                const ini = files.find((file) => file.name.toLowerCase() === 'zorvex.ini');
                if (ini) {
                    this.iniText.value = this.state.ini = await ini.text();
                    this.showIni();
                }
                await this.addIcons(files.filter((file) => file !== ini));
            });
        }

        async addIcons(files) {
            for (const file of files) {
                if (!file.name.toLowerCase().endsWith('.png')) continue;
                this.icons[file.name.toLowerCase()] = new Uint8Array(await file.arrayBuffer());
            }
            this.showIcons();
            this.redraw();
        }

        // The dropped files, each with what became of it in the last run.
        showIcons(trace) {
            const loads = {};
            for (const line of (trace || this.lastTrace || '').split('\n')) {
                const match = /^LoadTextureFromFile "(?:.*\\\\)?([^"\\]+)" -> (\S+)$/.exec(line);
                if (match) loads[match[1].toLowerCase()] = match[2];
            }
            const known = new Set(weaponIcons.map(([, name]) => name + '.png').concat([
                starIcon + '.png']));
            this.iconList.replaceChildren(...Object.keys(this.icons).sort().map((name) => {
                let note = 'used';
                if (!known.has(name)) note = 'no icon has this name';
                else if (loads[name] === 'null') note = 'refused: draws no icon';
                return element('li', { class: note === 'used' ? '' : 'bad' }, [
                    element('code', { text: name }), ' ' + note]);
            }));
        }

        // ---- views ----

        buildViews() {
            const root = document.getElementById('views');
            this.views = root;
            this.viewRadios = ['panel', 'sheet', 'trace'].map((view) => element('input', {
                type: 'radio', name: 'view', id: 'view-' + view, value: view }));
            for (const radio of this.viewRadios) {
                radio.addEventListener('change', () => this.change({ view: radio.value }));
            }
            this.zoomBox = element('input', { type: 'checkbox', id: 'zoom' });
            this.zoomBox.addEventListener('change', () => this.change({ scale: this.zoomBox
                .checked ? '2' : '1' }));
            this.pngBox = element('input', { type: 'checkbox', id: 'png-switch' });
            this.pngBox.addEventListener('change', () => this.change({ png: this.pngBox.checked }));
            this.timing = element('small', { id: 'redraw-time', class: 'timing' });
            this.pngLink = element('a', { id: 'png-download', download: 'zorvex.png', hidden: true,
                text: 'Download PNG' });
            this.error = element('p', { id: 'studio-error', class: 'error', hidden: true });
            const bar = element('div', { class: 'view-bar' }, this.viewRadios.map((radio) =>
                element('label', { class: 'tab' }, [radio, radio.value])).concat([
                element('label', { class: 'choice zoom' }, [this.zoomBox, 'doubled']),
                element('label', { class: 'choice' }, [this.pngBox, 'PNG']), this.pngLink,
                this.timing]));
            this.panelCanvas = element('canvas', { id: 'panel-view', class: 'picture' });
            this.panelCaption = element('p', { class: 'caption' });
            this.sheetHolder = element('div', { class: 'sheet-picture' });
            this.reportHolder = element('div', { class: 'sheet-report' });
            this.traceHolder = element('div', { class: 'trace-view' });
            root.prepend(bar, this.error,
                element('div', { class: 'view view-panel' }, [this.panelCanvas,
                    this.panelCaption]),
                element('div', { class: 'view view-sheet' }, [this.sheetHolder,
                    this.reportHolder]),
                element('div', { class: 'view view-trace' }, [this.traceHolder]));
            // The engine's fixed points are shown in the views they belong to.
            const report = document.getElementById('report');
            if (report) this.reportHolder.append(report);
            const trace = document.getElementById('trace');
            if (trace) this.traceHolder.append(trace);
        }

        // ---- redrawing ----

        // One redraw per animation frame, however many changes came before it.
        redraw() {
            this.writeState();
            if (this.pending) return;
            this.pending = true;
            document.body.removeAttribute('data-ready');
            window.requestAnimationFrame(() => {
                this.pending = false;
                this.draw();
            });
        }

        // The address follows at most every addressPause ms, since the browser ignores a flood of
        // history updates (a dragged slider); the last change is always written.
        writeState() {
            const wait = this.lastAddressWrite + addressPause - performance.now();
            if (wait > 0) {
                if (!this.addressTimer) {
                    this.addressTimer = setTimeout(() => {
                        this.addressTimer = 0;
                        this.writeState();
                    }, wait);
                }
                return;
            }
            this.lastAddressWrite = performance.now();
            const { state } = this;
            const pairs = {};
            for (const key of Object.keys(sceneDefaults)) {
                if (state[key] !== sceneDefaults[key]) pairs[key] = state[key];
            }
            if (state.lite) pairs.lite = '1';
            if (state.png) pairs.png = '1';
            if (state.ini !== '') pairs.ini = state.ini;
            this.address = writeAddress(pairs);
            const url = window.location.href.split('#')[0] + (this.address === '' ? ''
                : '#' + this.address);
            history.replaceState(null, '', url);
        }

        flags() {
            const { state } = this;
            const flags = [];
            if (state.view !== 'sheet') flags.push('--size', state.size);
            flags.push('--weapon', state.weapon);
            for (const field of sceneFields) flags.push('--' + field.key, state[field.key]);
            if (state.missing !== '') flags.push('--missing', state.missing);
            return flags;
        }

        async draw() {
            const { state } = this;
            const started = performance.now();
            let result;
            try {
                result = await this.engine.render({
                    lite: state.lite, flags: this.flags(),
                    ini: state.ini === '' ? null : state.ini,
                    icons: Object.keys(this.icons).length > 0 ? this.icons : null,
                    view: state.view, png: state.png,
                });
            } catch (failed) {
                this.error.hidden = false;
                this.error.textContent = String(failed && failed.message || failed);
                document.body.setAttribute('data-ready', '1');
                return;
            }
            if (this.pending) return;  // a newer change is on its way
            this.error.hidden = true;
            writeFixedPoints(result, state);
            this.lastTrace = result.trace || '';
            this.showChat(this.lastTrace, result.notice || '');
            this.showIcons(this.lastTrace);
            if (state.view === 'sheet') this.showSheet(result);
            else this.showPanel(result);
            this.pngLink.hidden = !result.pngDataUrl;
            if (result.pngDataUrl) {
                this.pngLink.href = result.pngDataUrl;
                this.pngLink.download = 'zorvex-' + (state.view === 'sheet' ? 'sheet'
                    : state.size) + '.png';
            }
            const ms = typeof result.ms === 'number' ? result.ms : performance.now() - started;
            this.timing.textContent = 'redrawn in ' + ms.toFixed(1) + ' ms';
        }

        // The game's chat after the run, the notice among its lines; the notice alone when the
        // trace holds no message.
        showChat(trace, notice) {
            let messages = chatMessages(trace);
            if (messages.length === 0 && notice !== '') {
                messages = [{ colour: '#ffffff', text: notice }];
            }
            this.chat.replaceChildren(...messages.map((message) => element('div', {
                class: 'chat-line' + (message.text === notice ? ' notice' : '') },
            chatSpans(message.text, message.colour).map((span) => element('span', {
                text: span.text, style: 'color:' + span.colour })))));
        }

        showPanel(result) {
            const image = result.image;
            const canvas = this.panelCanvas;
            if (!image) {
                canvas.width = canvas.height = 0;
                this.panelCaption.textContent = 'no picture';
                return;
            }
            const [width, height] = this.state.size.split('x').map(Number);
            const crop = panelBounds(result.trace || '', image.width, image.height);
            const from = crop || { x: 0, y: 0, w: image.width, h: image.height };
            const zoom = this.state.scale === '2' ? 2 : 1;
            canvas.width = from.w * zoom;
            canvas.height = from.h * zoom;
            const context = canvas.getContext('2d');
            context.imageSmoothingEnabled = false;
            context.drawImage(image, from.x, from.y, from.w, from.h, 0, 0, canvas.width,
                canvas.height);
            this.panelCaption.textContent = (crop ? 'the panel of ' : 'nothing drawn on ') +
                width + 'x' + height + (crop ? ', x ' + crop.x + '-' + (crop.x + crop.w) +
                ', y ' + crop.y + '-' + (crop.y + crop.h) : '') + (zoom === 2 ? ', doubled'
                : ', 1:1');
        }

        showSheet(result) {
            this.sheetHolder.replaceChildren(...(result.image ? [result.image] : []));
            if (result.image) result.image.classList.add('picture');
            if (!document.getElementById('report')) {
                this.reportHolder.replaceChildren(element('pre', { class: 'report',
                    text: result.report || '' }));
            }
        }
    }

    // What tests read: the trace, the notice, the sheet's report and the PNG, then data-ready.
    function writeFixedPoints(result, state) {
        const text = (id, value) => {
            const node = document.getElementById(id);
            if (node) node.textContent = value;
        };
        text('trace', result.trace || '');
        text('notice', result.notice || '');
        text('report', state.view === 'sheet' ? result.report || '' : '');
        const png = document.getElementById('png');
        if (png) {
            if (state.png && result.pngDataUrl) png.src = result.pngDataUrl;
            else png.removeAttribute('src');
        }
        document.body.setAttribute('data-ready', '1');
    }

    // Every file under the dropped entries, folders walked to the end.
    async function filesOf(entries) {
        const files = [];
        const walk = async (entry) => {
            if (entry.isFile) {
                files.push(await new Promise((done, failed) => entry.file(done, failed)));
                return;
            }
            const reader = entry.createReader();
            for (;;) {
                const batch = await new Promise((done, failed) => reader.readEntries(done, failed));
                if (batch.length === 0) break;
                for (const child of batch) await walk(child);
            }
        };
        for (const entry of entries) await walk(entry);
        return files;
    }

    window.ZorvexStudioUi = {
        sheetSizes, weaponIcons, iniKeys, iniValue, withIniValue, chatSpans, chatMessages,
        panelBounds,
        start(engine) {
            const studio = new Studio(engine);
            studio.start();
            return studio;
        },
    };
}());
