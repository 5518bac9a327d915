// Zorvex Studio's controls and views: the screen, scene and theme controls, the zorvex.ini text
// kept in step with them, the chat, the icons and the views. Built on ZorvexPage (page.js), which
// holds the state, writes it to the address and redraws; every control here makes a new state.
(function () {
    'use strict';

    // The tables the C++ owns, as `zorvex-preview --describe` printed them at build time:
    // zorvex.ini's keys, the icon files by weapon id, the sheet's sizes, the scene's fields.
    const tables = ZorvexStudioAssets.tables;
    const sheetSizes = tables.sheetSizes;
    const weaponIcons = tables.icons.map(([id, file]) => [id, file.replace(/\.png$/, '')]);
    const starIcon = tables.star.replace(/\.png$/, '');
    const missingWords = tables.missing;
    // The example themes (docs/themes), each a preset a theme starts from, by name.
    const presets = ZorvexStudioAssets.themes || {};

    // The scene's fields by name, each with its control and its check, from the scene's table.
    // The screen's size, the weapon and what is missing have controls of their own; the icons
    // are the dropped files.
    const sceneFields = tables.scene.filter((field) =>
        !['size', 'missing', 'folder'].includes(field.kind) && field.name !== 'weapon');
    const sceneField = Object.fromEntries(tables.scene.map((field) => [field.name, field]));
    const sceneDefaults = Object.fromEntries(tables.scene.map((field) => [field.name,
        field.default]));

    // Every zorvex.ini key, one row each: where it lives, the control it gets and its default.
    // A number that may also be off is typed; the others have a control of their kind.
    // The reader takes scale in either layout, but only the fit layout draws with it.
    const scaledInFitOnly = (key) => key.section === 'zorvex' && key.name === 'scale';
    const controlKinds = { word: 'choice', switch: 'switch', 'switch-auto': 'switch',
        number: 'range', 'number-or-off': 'warning', colour: 'colour', command: 'text',
        'colour-or-word': 'colour-or-word', face: 'face', integers: 'integers', ratio: 'ratio' };
    // What a typed control shows while empty: the value it stands for, or its form.
    const placeholders = { warning: 'off', text: 'none', integers: 'DX DY', ratio: 'screen',
        'colour-or-word': 'money', face: 'Consolas' };
    const iniKeys = tables.keys.map((key, index) => {
        const row = { index, section: key.section, key: key.name, kind: controlKinds[key.kind],
            fallback: key.default, fitOnly: key.needsFit || scaledInFitOnly(key),
            clockOnly: key.clockOnly,
            allowed: key.allowed };
        if (key.kind === 'word') row.choices = key.words;
        // auto: shown a while after a change; the box shows it half set.
        if (key.kind === 'switch-auto') row.auto = true;
        if (key.kind === 'number') {
            // A key that takes any decimals moves by a fiftieth of its range.
            row.min = key.least;
            row.max = key.most;
            row.step = key.decimals < 0 ? (key.most - key.least) / 50 : 10 ** -key.decimals;
            row.places = key.decimals < 0 ? 3 : key.decimals;
        }
        return row;
    });
    const layoutKey = iniKeys.find((key) => key.section === 'zorvex' && key.key === 'layout');

    // ---- zorvex.ini's text, as the plug-in's reader takes it (engine.readIni) ----

    function readIni(text) {
        return ZorvexPage.engine.readIni(text);
    }

    // The last line that sets the key (a later line overrides an earlier one), or null.
    function keyLine(read, key) {
        let found = null;
        for (const line of read.lines) if (line[2] === key.index) found = line;
        return found;
    }

    // TEXT with KEY set to VALUE: its value rewritten in place (the line's spacing and case kept),
    // or a new line after its section's last, or a new section at the end. A null VALUE removes
    // the line.
    function withIniValue(text, section, name, value) {
        const key = iniKeys.find((row) => row.section === section && row.key === name);
        const read = readIni(text);
        const newline = text.includes('\r\n') ? '\r\n' : '\n';
        const end = newline === '\r\n' ? '\r' : '';
        const at = keyLine(read, key);
        const raws = text.split('\n');
        if (at !== null) {
            if (value === null) {
                raws.splice(at[0] - 1, 1);
                return raws.join('\n');
            }
            // The value's bytes; its ends are blanks or '=', so each side decodes whole.
            const bytes = new TextEncoder().encode(text);
            const decoder = new TextDecoder();
            return decoder.decode(bytes.subarray(0, at[3])) + value +
                decoder.decode(bytes.subarray(at[4]));
        }
        if (value === null) return text;
        let last = 0;
        for (const line of read.lines) if (line[1] === section) last = line[0];
        if (last > 0) {
            raws.splice(last, 0, name + ' = ' + value + end);
            return raws.join('\n');
        }
        let body = text;
        if (body !== '' && !body.endsWith('\n')) body += newline;
        if (body.trim() !== '' && !/(\r?\n){2}$/.test(body)) body += newline;
        return body + '[' + section + ']' + newline + name + ' = ' + value + newline;
    }

    // The text after an edit in the text box, whose value holds line feeds only: the lines the
    // edit left alone keep their ends as the file had them, and the new ones take the file's.
    function typedInto(text, typed) {
        const shown = text.replace(/\r\n?/g, '\n');
        if (shown === text) return typed;
        let head = 0;
        const most = Math.min(shown.length, typed.length);
        while (head < most && shown[head] === typed[head]) ++head;
        let tail = 0;
        while (tail < most - head &&
               shown[shown.length - 1 - tail] === typed[typed.length - 1 - tail]) ++tail;
        // Where the shown text's index AT stands in the file's.
        const inText = (at) => {
            let i = 0;
            for (let j = 0; j < at; ++j) i += text[i] === '\r' && text[i + 1] === '\n' ? 2 : 1;
            return i;
        };
        const newline = text.includes('\r\n') ? '\r\n' : '\n';
        const added = typed.slice(head, typed.length - tail).replace(/\n/g, newline);
        return text.slice(0, inText(head)) + added + text.slice(inText(shown.length - tail));
    }

    // A picture's scale as shown: pixels on the page for each of its own.
    function scaleText(scale) {
        const whole = Math.round(scale);
        return (whole >= 1 && Math.abs(scale - whole) < 0.005 ? whole : scale.toFixed(2)) + ':1';
    }

    function numberText(value, places) {
        return places === 0 ? String(Math.round(value))
            : String(Number(Number(value).toFixed(places)));
    }

    // The text's lines: one more than its line feeds.
    function lineCount(text) {
        let count = 1;
        for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) ++count;
        return count;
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

    // The chat as the run left it: each message, in order, in its colour (0xAARRGGBB's RGB).
    function chatMessages(chat) {
        return (chat || []).map((message) => ({ colour: '#' + message.colour.slice(4)
            .toLowerCase(), text: message.text }));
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
        return match !== null && +match[1] >= 1 && +match[2] >= 1 &&
            +match[1] <= tables.largestSide && +match[2] <= tables.largestSide;
    }

    // A scene value the preview takes, by its field's kind and range, so that a control only
    // hands on values the run takes.
    function sceneValueOk(field, text) {
        switch (field.kind) {
        case 'whole':
            return /^-?\d+$/.test(text) && +text >= field.least && +text <= field.greatest;
        case 'real':
            return /^-?((\d+\.?\d*|\.\d+)(e[-+]?\d+)?|inf|infinity|nan)$/i.test(text);
        case 'switch':
        case 'presence':
            return text === '0' || text === '1';
        default:
            return true;
        }
    }

    const stepPause = 600;
    const keptSteps = 100;
    // The bad lines listed under the text; the marks in the text are for every one.
    const listedBadLines = 200;
    const lineHeight = 18;  // px, the text's and its gutter's (ui.css .editor)
    const textPadding = 6;
    // A text box lays out 64 Ki characters, or 5000 lines, in about 50 to 100 ms: a text beyond
    // half that, or 1000 lines, is shown read only, its lines cut at shownChars. A zorvex.ini of
    // every key is under 2 KB.
    const editedChars = 32 * 1024;
    const editedLines = 1000;
    const shownChars = 2000;

    class Studio {
        constructor(page) {
            this.page = page;
            this.shown = page.state;  // the state the controls show
            this.text = '';           // zorvex.ini's text, as the box or the read-only view shows it
            this.big = false;         // the text is shown read only
            this.lines = 1;
            this.lineStarts = null;   // the read-only view's lines: where each starts
            this.icons = {};          // dropped files by lower-case name: the game folder's
            this.controls = {};       // ini controls by "section.key"
            this.sceneInputs = {};
            this.lastLoads = [];
            this.lastNotice = null;
            this.badByLine = new Map();  // the text's bad lines: number -> the reader's text
            this.past = [];              // states to undo to, the latest last
            this.future = [];            // states to redo, the next last
            this.lastStep = -Infinity;
        }

        start() {
            this.buildControls();
            this.buildViews();
            this.showSteps();
            this.show(this.page.state);
            this.page.onRender((result, state) => this.rendered(result, state));
            this.page.onAddress((written) => {
                this.addressNote.textContent = written ? '' : 'This theme is too large to ' +
                    'share as a link: its address would pass 1 MB, so the address keeps the ' +
                    'last state that fitted. Download zorvex.ini to share it.';
            });
            this.watchDrops();
        }

        // A scene value as the run takes it: the state's, or the preview's default.
        scene(key) {
            const value = this.shown[key];
            return value === undefined || value === null ? sceneDefaults[key] : String(value);
        }

        // The controls and the text as STATE has them: at start, and when the address changed.
        show(state) {
            this.shown = state;
            this.showState();
            const text = typeof state.ini === 'string' ? state.ini : '';
            this.setText(text);
            this.showIni();
        }

        // A control's change: the state with VALUES, leaving out the scene's defaults so that the
        // address holds only what differs.
        // SOURCE names what made the change: quick changes from one source are one step.
        change(values, source = Object.keys(values).join(',')) {
            const next = Object.assign({}, this.page.state, values);
            for (const key of Object.keys(sceneDefaults)) {
                if (next[key] === sceneDefaults[key]) delete next[key];
            }
            this.remember(source);
            this.shown = next;
            this.showState();
            this.page.setState(next);
        }

        // ---- undo and redo: the states before each change; the changes of one run of typing
        // or of one control, from one source less than stepPause ms apart, are one step, and
        // those of one drag on the screen view (a source 'drag:N') however slow it is. A null
        // source is a step of its own. ----

        remember(source = null) {
            const now = performance.now();
            const same = source !== null && source === this.lastSource &&
                (now - this.lastStep <= stepPause || source.startsWith('drag:'));
            if (!same) {
                this.past.push(this.page.state);
                if (this.past.length > keptSteps) this.past.shift();
                this.future = [];
            }
            this.lastStep = now;
            this.lastSource = source;
            this.showSteps();
        }

        step(from, to) {
            if (from.length === 0) return;
            to.push(this.page.state);
            const state = from.pop();
            this.lastStep = -Infinity;
            // Every control shows the state, the one with the focus too.
            this.restoring = true;
            try {
                this.show(state);
            } finally {
                this.restoring = false;
            }
            this.page.setState(state);
            this.showSteps();
        }

        // A control with the focus keeps what is being typed in it, but for undo and redo.
        mayRewrite(input) {
            return this.restoring || document.activeElement !== input;
        }

        undo() { this.step(this.past, this.future); }
        redo() { this.step(this.future, this.past); }

        showSteps() {
            this.undoButton.disabled = this.past.length === 0;
            this.redoButton.disabled = this.future.length === 0;
        }

        // No zorvex.ini and the preview's scene; the view stays.
        reset() {
            const state = this.page.state;
            const next = { lite: false, png: state.png, view: state.view, zoom: state.zoom,
                ini: null, unknown: state.unknown };
            // A step of its own, however soon after the last change.
            this.remember();
            this.show(next);
            this.page.setState(next);
        }

        // ---- controls ----

        buildControls() {
            const root = document.getElementById('controls');
            const button = (id, text, action) => {
                const made = element('button', { type: 'button', id, text });
                made.addEventListener('click', action);
                return made;
            };
            this.iniFile = element('input', { type: 'file', id: 'ini-file', accept: '.ini,.txt',
                hidden: true, tabindex: -1 });
            this.iniFile.addEventListener('change', async () => {
                const file = this.iniFile.files[0];
                this.iniFile.value = '';
                if (file) await this.openIni(file);
            });
            this.presetMenu = element('select', { id: 'preset',
                'aria-label': 'start from a preset' }, [element('option', { value: '',
                text: 'Start from a preset\u2026' })].concat(Object.keys(presets).map((name) =>
                element('option', { value: name, text: name }))));
            this.presetMenu.addEventListener('change', () => {
                const name = this.presetMenu.value;
                this.presetMenu.value = '';
                if (name !== '') this.changeIni(presets[name]);
            });
            this.backdropFile = element('input', { type: 'file', id: 'backdrop-file',
                accept: '.png,.jpg,.jpeg,image/png,image/jpeg', hidden: true, tabindex: -1 });
            this.backdropFile.addEventListener('change', async () => {
                const file = this.backdropFile.files[0];
                this.backdropFile.value = '';
                if (file) await this.openBackdrop(file);
            });
            this.flatBackdrop = button('backdrop-flat', 'Flat backdrop', () => this.setBackdrop(
                null, ''));
            this.flatBackdrop.disabled = true;
            this.backdropNote = element('span', { id: 'backdrop-note', class: 'hint',
                role: 'status' });
            this.undoButton = button('undo', 'Undo', () => this.undo());
            this.redoButton = button('redo', 'Redo', () => this.redo());
            this.addressNote = element('p', { id: 'address-note', class: 'note', role: 'status' });
            const toolbar = element('div', { class: 'toolbar' }, [
                button('ini-open', 'Open zorvex.ini\u2026', () => this.iniFile.click()),
                this.iniFile,
                button('reset', 'Reset to defaults', () => this.reset()),
                this.undoButton, this.redoButton, this.presetMenu,
                button('backdrop-open', 'Open backdrop\u2026', () => this.backdropFile.click()),
                this.backdropFile, this.flatBackdrop, this.backdropNote,
            ]);
            // In the zorvex.ini text too: the controls rewrite it, which the box's own undo
            // cannot step back over. A one-line text box keeps its own.
            document.addEventListener('keydown', (event) => {
                const typing = event.target instanceof HTMLInputElement &&
                    event.target.type === 'text';
                const key = event.key.toLowerCase();
                if (typing || !(event.ctrlKey || event.metaKey) || (key !== 'z' && key !== 'y')) {
                    return;
                }
                event.preventDefault();
                if (event.shiftKey || key === 'y') this.redo(); else this.undo();
            });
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
                    this.customSize.value = this.scene('size');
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
            this.weaponId = element('input', { id: 'weapon', type: 'number',
                min: sceneField.weapon.least, max: sceneField.weapon.greatest, step: 1,
                class: 'short', 'aria-label': 'weapon id' });
            this.weaponSelect.addEventListener('change', () => {
                const weapon = this.weaponSelect.value;
                if (weapon !== '') this.change({ weapon });
            });
            this.weaponId.addEventListener('input', () => {
                const ok = sceneValueOk(sceneField.weapon, this.weaponId.value);
                this.weaponId.classList.toggle('bad', !ok);
                if (ok) this.change({ weapon: String(+this.weaponId.value) });
            });
            scene.append(row('weapon', this.weaponSelect, this.weaponId));
            for (const field of sceneFields) {
                const input = element('input', { id: field.name, type: 'text', spellcheck: 'false',
                    class: field.kind === 'text' ? '' : 'short',
                    'aria-label': 'scene ' + field.name });
                input.addEventListener('input', () => {
                    const ok = sceneValueOk(field, input.value);
                    input.classList.toggle('bad', !ok);
                    if (ok) this.change({ [field.name]: input.value });
                });
                this.sceneInputs[field.name] = input;
                scene.append(row(field.name, input));
            }
            this.missingBoxes = missingWords.map((word) => {
                const box = element('input', { type: 'checkbox', id: 'missing-' + word,
                    value: word, 'aria-label': 'missing ' + word });
                box.addEventListener('change', () => this.change({ missing: this.missingBoxes
                    .filter((b) => b.checked).map((b) => b.value).join(',') }));
                return box;
            });
            scene.append(row('missing', element('span', { class: 'wrap' }, this.missingBoxes.map(
                (box) => element('label', { class: 'choice' }, [box, box.value])))));

            const theme = element('fieldset', { class: 'group theme' }, [element('legend', {
                text: 'Theme' })]);
            this.ignoredNote = element('p', { id: 'ignored-note', class: 'note bad',
                role: 'status' });
            theme.append(element('p', { class: 'legend', id: 'legend' }, [
                element('span', { class: 'unset-mark', text: 'italic' }), ' not in the file: ' +
                    'the default applies. ',
                element('span', { class: 'bad-mark', text: 'red' }), ' a bad line: the ' +
                    'default applies, the reason under the control. ',
                element('span', { class: 'idle-mark', text: 'dashed' }), ' needs layout = fit, ' +
                    'and is off until it is chosen (the clock\'s keys: the zorvex build).']),
            this.ignoredNote);
            let section = null;
            let switches = null;
            for (const key of iniKeys) {
                if (key.section !== section) {
                    section = key.section;
                    theme.append(element('h3', { text: '[' + section + ']' }));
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
                text: 'Shipped set' });
            clear.addEventListener('click', () => {
                this.setIcons({});
            });
            icons.append(element('p', { class: 'hint', text: 'Drop PNG files or a folder onto ' +
                'the page. A file takes the place of the icon of its name (m4icon.png, ' +
                'star.png, ...); a file the game would refuse draws no icon.' }),
            row('files', this.iconPicker, clear), this.iconList);

            const ini = element('section', { class: 'ini' }, [element('h2', {
                text: 'zorvex.ini' })]);
            this.iniText = element('textarea', { id: 'ini-text', spellcheck: 'false',
                rows: 18, 'aria-label': 'zorvex.ini text', wrap: 'off',
                'aria-describedby': 'ini-caret' });
            this.iniText.addEventListener('input', () => this.changeIni(
                typedInto(this.text, this.iniText.value), 'text'));
            this.gutter = element('div', { class: 'gutter', 'aria-hidden': 'true' });
            this.marks = element('div', { class: 'marks', 'aria-hidden': 'true' });
            this.viewLines = element('div', { class: 'view-lines' });
            this.viewer = element('div', { id: 'ini-view', class: 'ini-view', tabindex: 0,
                role: 'region', 'aria-label': 'zorvex.ini text, read only', hidden: true },
            [this.viewLines]);
            this.bigNote = element('p', { id: 'big-note', class: 'note', role: 'status' });
            const editor = element('div', { class: 'editor', id: 'ini-editor' }, [this.gutter,
                element('div', { class: 'text-box' }, [this.marks, this.iniText, this.viewer])]);
            for (const scroller of [this.iniText, this.viewer]) {
                scroller.addEventListener('scroll', () => this.showLines());
                new ResizeObserver(() => this.showLines()).observe(scroller);
            }
            for (const event of ['keyup', 'click', 'focus', 'select']) {
                this.iniText.addEventListener(event, () => this.showCaretLine());
            }
            this.caretNote = element('p', { id: 'ini-caret', class: 'caret-note' });
            this.badList = element('ol', { id: 'bad-lines', 'aria-label': 'bad lines' });
            this.chat = element('div', { id: 'chat', class: 'chat', 'data-empty': 'nothing' });
            // Announced when the notice changes, not on every redraw.
            this.announce = element('div', { id: 'chat-announce', class: 'visually-hidden',
                'aria-live': 'polite' });
            const download = element('button', { type: 'button', id: 'ini-download',
                text: 'Download zorvex.ini' });
            download.addEventListener('click', () => this.downloadIni());
            this.copyNote = element('span', { id: 'copy-note', class: 'hint', role: 'status' });
            const copyIni = element('button', { type: 'button', id: 'ini-copy',
                text: 'Copy zorvex.ini' });
            copyIni.addEventListener('click', () => this.copy(this.text, 'zorvex.ini copied'));
            const copyLink = element('button', { type: 'button', id: 'link-copy',
                text: 'Copy link' });
            copyLink.addEventListener('click', () => this.copy(this.shareLink(),
                'link copied: it opens this theme and scene in Zorvex Studio'));
            ini.append(this.bigNote, editor, this.caretNote, this.badList, element('div', { class: 'chat-title',
                text: 'the chat after start-up: the game names the first bad line' }), this.chat,
            this.announce,
            element('p', { class: 'hint',
                text: 'Put zorvex.ini beside the plug-in, in the SAMPFUNCS folder, and type ' +
                    '/hudreload in the game.' }), element('div', { class: 'toolbar' }, [
                download, copyIni, copyLink, this.copyNote]));

            root.append(toolbar, this.addressNote, element('div', { class: 'control-list' },
                [screen, scene, theme, icons]), ini);

            function row(label, ...inputs) {
                return element('div', { class: 'row' }, [element('span', { class: 'label',
                    text: label })].concat(inputs));
            }
        }

        // One zorvex.ini key's control; moving it rewrites the key's line in the text.
        iniControl(key) {
            const id = 'ini-' + key.section + '-' + key.key;
            // Named with its section: [colours] money is not [show] money.
            const name = '[' + key.section + '] ' + key.key;
            const label = element('label', { class: 'label', for: id, text: key.key,
                title: name + ': ' + key.allowed });
            const line = element('div', { class: 'row' + (key.fitOnly ? ' fit-only' : '') },
                [label]);
            const reason = element('span', { class: 'bad-reason', id: id + '-reason' });
            const control = { key, line, reason, set: null };
            const write = (value) => this.setIni(key, value);
            if (key.kind === 'choice') {
                const select = element('select', { id, 'aria-label': name,
                    'aria-describedby': reason.id }, key.choices.map((choice) => element(
                    'option', { value: choice, text: choice })));
                select.addEventListener('change', () => write(select.value));
                control.set = (value) => { select.value = value; };
                line.append(select);
            } else if (key.kind === 'switch') {
                const box = element('input', { type: 'checkbox', id, 'aria-label': name,
                    'aria-describedby': reason.id });
                box.addEventListener('change', () => write(box.checked ? 'on' : 'off'));
                control.set = (value) => {
                    box.checked = value === 'on';
                    box.indeterminate = value === 'auto';
                };
                line.className = 'switch';
                line.prepend(box);
            } else if (key.kind === 'range') {
                const slider = element('input', { type: 'range', id, min: key.min, max: key.max,
                    step: key.step, 'aria-label': name, 'aria-describedby': reason.id });
                const number = element('input', { type: 'number', id: id + '-value', min: key.min,
                    max: key.max, step: key.step, class: 'short', 'aria-label': name + ' value' });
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
                    if (this.mayRewrite(number)) number.value = value;
                };
                line.append(slider, number);
            } else if (key.kind === 'colour') {
                const picker = element('input', { type: 'color', id, 'aria-label': name,
                    'aria-describedby': reason.id });
                const alpha = element('input', { type: 'number', id: id + '-alpha', min: 0,
                    max: 255, step: 1, class: 'short', title: 'alpha, 0 (clear) to 255 (opaque)',
                    'aria-label': name + ' alpha' });
                const hex = element('input', { type: 'text', id: id + '-hex', class: 'hex',
                    maxlength: 8, size: 8, spellcheck: 'false', placeholder: 'AARRGGBB',
                    'aria-label': name + ' AARRGGBB' });
                const send = () => {
                    const a = Number(alpha.value);
                    const ok = alpha.value !== '' && Number.isInteger(a) && a >= 0 && a <= 255;
                    alpha.classList.toggle('bad', !ok);
                    if (!ok) return;
                    const value = a.toString(16).padStart(2, '0').toUpperCase() +
                        picker.value.slice(1).toUpperCase();
                    hex.value = value;
                    hex.classList.remove('bad');
                    write(value);
                };
                picker.addEventListener('input', send);
                alpha.addEventListener('input', send);
                // Typed, the value is written as it stands once it is whole.
                hex.addEventListener('input', () => {
                    const ok = /^[0-9A-Fa-f]{8}$/.test(hex.value);
                    hex.classList.toggle('bad', !ok);
                    if (ok) write(hex.value.toUpperCase());
                });
                control.set = (value) => {
                    picker.value = '#' + value.slice(2).toLowerCase();
                    if (this.mayRewrite(alpha)) {
                        alpha.value = parseInt(value.slice(0, 2), 16);
                    }
                    if (this.mayRewrite(hex)) {
                        hex.value = value;
                        hex.classList.remove('bad');
                    }
                };
                line.append(picker, element('span', { class: 'alpha-label', text: 'alpha' }),
                    alpha, hex);
            } else {
                const text = element('input', { type: 'text', id, spellcheck: 'false',
                    maxlength: 32, placeholder: placeholders[key.kind],
                    'aria-label': name, 'aria-describedby': reason.id });
                text.addEventListener('input', () => write(text.value.trim() === '' ? null
                    : text.value.trim()));
                control.set = (value) => {
                    if (this.mayRewrite(text)) text.value = value;
                };
                line.append(text);
            }
            line.append(reason);
            if (key.fitOnly) {
                // Off in the canvas layout, which draws without it: the control writes nothing.
                control.idleReason = element('span', { class: 'idle-reason', id: id + '-idle',
                    text: 'off: needs layout = fit' });
                for (const input of line.querySelectorAll('input, select')) {
                    input.setAttribute('aria-describedby', reason.id + ' ' + control.idleReason.id);
                }
                line.append(control.idleReason);
            }
            this.controls[key.section + '.' + key.key] = control;
            return line;
        }

        // SOURCE: what makes the change (a drag's changes are one step), the control's own key
        // if none.
        setIni(key, value, source = 'ini:' + key.section + '.' + key.key) {
            const text = withIniValue(this.text, key.section, key.key, value);
            const at = this.iniText.selectionStart;
            this.changeIni(text, source);
            if (!this.big) this.iniText.selectionStart = this.iniText.selectionEnd = at;
        }

        // The text is the file: an empty one is no file, as a player who clears it expects.
        changeIni(text, source = null) {
            this.setText(text);
            this.showIniSoon();
            this.change({ ini: text === '' ? null : text }, source);
        }

        // The controls as the plug-in reads the text: each shows the value that applies, a bad
        // line's key its default, marked with the reader's reason; the text's bad lines marked
        // and listed, each with the same text as the notice's.
        showIni() {
            if (!ZorvexPage.engine) return;  // shown once the engine is there
            const read = readIni(this.text);
            const fit = read.values[layoutKey.index] === 'fit';
            const badByLine = new Map(read.bad.map(([number, text]) => [number, text]));
            const reasons = new Map();  // key index -> the reasons of its lines
            for (const [number, , key] of read.lines) {
                if (key >= 0 && badByLine.has(number)) {
                    reasons.set(key, (reasons.get(key) || []).concat([badByLine.get(number)]));
                }
            }
            for (const control of Object.values(this.controls)) {
                const { key } = control;
                const at = keyLine(read, key);
                const said = reasons.get(key.index) || [];
                control.set(read.values[key.index]);
                control.line.classList.toggle('bad', said.length > 0);
                control.line.classList.toggle('unset', at === null);
                control.reason.textContent = said.join('; ');
                if (key.fitOnly) {
                    control.line.classList.toggle('idle', !fit);
                    control.idleReason.hidden = fit;
                    for (const input of control.line.querySelectorAll('input, select')) {
                        input.disabled = !fit;
                    }
                }
            }
            this.ignoredNote.textContent = read.wholeFile ? read.notice +
                ': the plug-in reads none of it, so every control shows its default.' : '';
            this.badByLine = badByLine;
            this.showBadList(read.bad);
            this.showLines();
            this.showCaretLine();
        }

        // The reading in a task of its own, after the input's: a large text takes the two.
        showIniSoon() {
            if (this.iniPending) return;
            this.iniPending = true;
            setTimeout(() => {
                this.iniPending = false;
                this.showIni();
            }, 0);
        }

        showBadList(bad) {
            const items = bad.slice(0, listedBadLines).map(([number, text]) => {
                const go = element('button', { type: 'button', text,
                    'data-line': String(number) });
                go.addEventListener('click', () => this.selectLine(number));
                return element('li', {}, [go]);
            });
            if (bad.length > listedBadLines) {
                items.push(element('li', { text: 'and ' + (bad.length - listedBadLines) +
                    ' more, marked in the text' }));
            }
            this.badList.replaceChildren(...items);
        }

        // The text in the box, or, too large for a text box to lay out in time, in a view that
        // draws only the lines in sight, read only. The controls still rewrite it.
        setText(text) {
            this.text = text;
            // Counted only when short: a long text's lines are found in the reading's task.
            const count = text.length > editedChars ? null : lineCount(text);
            this.big = count === null || count > editedLines;
            this.iniText.hidden = this.big;
            this.viewer.hidden = !this.big;
            this.lineStarts = null;
            this.lines = count;
            if (!this.big) {
                // A text box holds its lines apart by line feeds only.
                const shown = text.replace(/\r\n?/g, '\n');
                if (this.iniText.value !== shown) this.iniText.value = shown;
                this.bigNote.textContent = '';
            }
        }

        // Where each of a long text's lines starts, found once for the text.
        indexLines() {
            const text = this.text;
            const starts = [0];
            for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) {
                starts.push(at + 1);
            }
            this.lineStarts = starts;
            this.lines = starts.length;
            this.viewLines.style.height = 2 * textPadding + this.lines * lineHeight + 'px';
            this.bigNote.textContent = 'This text is ' + this.lines.toLocaleString('en') +
                ' lines, ' + text.length.toLocaleString('en') + ' characters: too large to ' +
                'edit here, so it is shown read only, each line cut at ' + shownChars +
                ' characters. The controls still rewrite it, and Download keeps all of it.';
        }

        // The numbers and the bad lines' bands of the lines in sight, as the text scrolls; in the
        // read-only view the lines themselves too.
        showLines() {
            if (this.big && this.lineStarts === null) this.indexLines();
            const scroller = this.big ? this.viewer : this.iniText;
            const first = Math.max(0, Math.floor((scroller.scrollTop - textPadding) / lineHeight));
            const shown = Math.ceil(scroller.clientHeight / lineHeight) + 2;
            const count = this.lines;
            const numbers = [];
            const bands = [];
            const texts = [];
            for (let line = first + 1; line <= Math.min(count, first + shown); ++line) {
                const offset = textPadding + (line - 1) * lineHeight;
                const top = offset - scroller.scrollTop + 'px';
                const bad = this.badByLine.get(line);
                numbers.push(element('div', { text: String(line), style: 'top:' + top,
                    class: bad ? 'bad' : '', title: bad || '', 'data-line': String(line) }));
                if (bad) bands.push(element('div', { style: 'top:' + top }));
                if (this.big) {
                    const start = this.lineStarts[line - 1];
                    const end = line < count ? this.lineStarts[line] - 1 : this.text.length;
                    const cut = Math.min(end, start + shownChars);
                    texts.push(element('div', { style: 'top:' + offset + 'px',
                        text: this.text.slice(start, cut) + (cut < end ? '\u2026' : '') }));
                }
            }
            this.gutter.style.minWidth = String(count).length + 'ch';
            this.gutter.replaceChildren(...numbers);
            this.marks.replaceChildren(...bands);
            if (this.big) this.viewLines.replaceChildren(...texts);
        }

        // The reason of the bad line the caret is on, for the keyboard and screen readers.
        showCaretLine() {
            if (this.big) return;
            const line = lineCount(this.text.slice(0, this.iniText.selectionStart));
            const bad = this.badByLine.get(line);
            this.caretNote.textContent = bad || '';
        }

        selectLine(number) {
            if (this.big) {
                this.viewer.scrollTop = Math.max(0, (number - 3) * lineHeight);
                this.viewer.focus();
                return;
            }
            const text = this.text;
            let start = 0;
            for (let line = 1; line < number && start >= 0; ++line) {
                start = text.indexOf('\n', start);
                if (start >= 0) ++start;
            }
            if (start < 0) return;
            const end = text.indexOf('\n', start);
            this.iniText.focus();
            this.iniText.setSelectionRange(start, end < 0 ? text.length : end);
            this.iniText.scrollTop = Math.max(0, (number - 3) * lineHeight);
            this.showLines();
            this.showCaretLine();
        }

        // A file opened with the button, as one dropped: UTF-8, or UTF-16 with its byte-order
        // mark (Notepad's "Unicode"), which the plug-in reads as the same text.
        async openIni(file) {
            const bytes = new Uint8Array(await file.arrayBuffer());
            const utf16 = bytes[0] === 0xFF && bytes[1] === 0xFE ? 'utf-16le'
                : bytes[0] === 0xFE && bytes[1] === 0xFF ? 'utf-16be' : null;
            this.changeIni(new TextDecoder(utf16 || 'utf-8', { ignoreBOM: !utf16 }).decode(bytes));
        }

        showState() {
            const state = this.shown;
            const size = this.scene('size');
            const listed = sheetSizes.includes(size);
            if (this.mayRewrite(this.customSize)) {
                this.sizeSelect.value = listed ? size : 'custom';
                this.customSize.hidden = listed;
                if (!listed) this.customSize.value = size;
            }
            this.customSize.classList.toggle('bad', !listed && !isSize(size));
            this.buildRadios[0].checked = !state.lite;
            this.buildRadios[1].checked = !!state.lite;
            const weapon = this.scene('weapon');
            const named = weaponIcons.some(([id]) => String(id) === weapon);
            this.weaponSelect.value = named ? weapon : '';
            if (this.mayRewrite(this.weaponId)) this.weaponId.value = weapon;
            for (const field of sceneFields) {
                const input = this.sceneInputs[field.name];
                const value = this.scene(field.name);
                if (this.mayRewrite(input)) input.value = value;
                input.classList.toggle('bad', !sceneValueOk(field, value));
            }
            const missing = this.scene('missing').split(',');
            for (const box of this.missingBoxes) box.checked = missing.includes(box.value);
            const view = state.view || 'panel';
            for (const radio of this.viewRadios) radio.checked = radio.value === view;
            this.zoomBox.checked = state.zoom === 2;
            this.pngBox.checked = !!state.png;
            this.views.dataset.view = view;
            // zorvex-lite reads the clock's keys and draws no clock.
            for (const control of Object.values(this.controls)) {
                if (control.key.clockOnly) control.line.classList.toggle('lite-idle', !!state.lite);
            }
        }

        // The page's address, but for a page opened from disk only its file's name: the folders
        // it lies in are the player's own.
        shareLink() {
            const address = ZorvexState.write(this.page.state);
            if (location.protocol !== 'file:') return location.origin + location.pathname + address;
            return decodeURIComponent(location.pathname.split('/').pop()) + address;
        }

        async copy(text, done) {
            try {
                await navigator.clipboard.writeText(text);
                this.copyNote.textContent = done;
            } catch (refused) {
                this.copyNote.textContent = 'the browser did not let the page copy: ' +
                    'select the text and copy it';
            }
        }

        downloadIni() {
            const blob = new Blob([this.text], { type: 'text/plain' });
            const link = element('a', { href: URL.createObjectURL(blob), download: 'zorvex.ini' });
            document.body.append(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(link.href), 0);
        }

        // ---- the backdrop: the preview's flat gradient, or the player's own screenshot of the
        // game, under the panel in every view; in the page only, never in the address ----

        async openBackdrop(file) {
            let image = null;
            if (/^image\/(png|jpeg)$/.test(file.type) || /\.(png|jpe?g)$/i.test(file.name)) {
                try {
                    image = await createImageBitmap(file);
                } catch (unreadable) {
                    image = null;
                }
            }
            if (!image) {
                this.backdropNote.textContent = file.name + ' is not a PNG or JPEG picture ' +
                    'the browser can read: the backdrop stays as it was';
                return;
            }
            this.setBackdrop(image, 'backdrop: ' + file.name + ', ' + image.width + 'x' +
                image.height + ', scaled to cover the screen');
        }

        setBackdrop(image, note) {
            this.flatBackdrop.disabled = image === null;
            this.backdropNote.textContent = note;
            this.page.setBackdrop(image);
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
                // The entries must be taken before the first await: the drop's data goes then.
                const entries = Array.from(event.dataTransfer.items || [])
                    .map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry())
                    .filter((entry) => entry);
                const dropped = Array.from(event.dataTransfer.files);
                const files = entries.length > 0 ? await filesOf(entries) : dropped;
                // A zorvex.ini dropped with the icons is the player's theme.
                const ini = files.find((file) => file.name.toLowerCase() === 'zorvex.ini');
                if (ini) await this.openIni(ini);
                await this.addIcons(files.filter((file) => file !== ini));
            });
        }

        async addIcons(files) {
            const icons = Object.assign({}, this.icons);
            for (const file of files) {
                if (!file.name.toLowerCase().endsWith('.png')) continue;
                icons[file.name.toLowerCase()] = new Uint8Array(await file.arrayBuffer());
            }
            this.setIcons(icons);
        }

        // The game folder's files are matched by name as Windows matches them: in any case.
        setIcons(icons) {
            this.icons = icons;
            this.showIcons();
            this.page.setIcons(Object.keys(icons).length > 0 ? icons : null);
        }

        // The dropped files, each with what became of it in the last run.
        showIcons() {
            const loads = {};
            for (const [file, handle] of this.lastLoads) loads[file.toLowerCase()] = handle;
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
            this.viewRadios = ZorvexState.views.map((view) => element('input', {
                type: 'radio', name: 'view', id: 'view-' + view, value: view }));
            for (const radio of this.viewRadios) {
                radio.addEventListener('change', () => this.change({ view: radio.value }));
            }
            this.zoomBox = element('input', { type: 'checkbox', id: 'zoom' });
            this.zoomBox.addEventListener('change', () => this.change({
                zoom: this.zoomBox.checked ? 2 : 1 }));
            this.pngBox = element('input', { type: 'checkbox', id: 'png-switch' });
            this.pngBox.addEventListener('change', () => this.change({ png: this.pngBox.checked }));
            this.timing = element('small', { id: 'redraw-time', class: 'timing' });
            this.pngLink = element('a', { id: 'png-download', download: 'zorvex.png', hidden: true,
                text: 'Download PNG' });
            const bar = element('div', { class: 'view-bar' }, this.viewRadios.map((radio) =>
                element('label', { class: 'tab' }, [radio, radio.value])).concat([
                element('label', { class: 'choice zoom' }, [this.zoomBox, 'doubled']),
                element('label', { class: 'choice' }, [this.pngBox, 'PNG']), this.pngLink,
                this.timing]));
            this.viewBar = bar;
            this.panelCanvas = element('canvas', { id: 'panel-view', class: 'picture',
                role: 'img', 'aria-label': 'nothing drawn yet' });
            this.panelCaption = element('p', { class: 'caption', id: 'panel-caption' });
            this.screenCanvas = element('canvas', { id: 'screen-view', class: 'picture',
                role: 'img', 'aria-label': 'nothing drawn yet' });
            this.screenCaption = element('p', { class: 'caption', id: 'screen-caption' });
            this.panelView = element('div', { class: 'view view-panel' }, [element('div', {
                class: 'picture-box' }, [this.panelCanvas]), this.panelCaption]);
            this.screenView = element('div', { class: 'view view-screen' }, [element('div', {
                class: 'picture-box' }, [this.screenCanvas]), this.screenCaption]);
            this.sheetHolder = element('div', { class: 'sheet-picture', id: 'sheet-picture' });
            this.sheetZoom = element('button', { type: 'button', id: 'sheet-zoom',
                'aria-pressed': 'false', text: 'Sheet at 1:1' });
            this.sheetZoom.addEventListener('click', () => {
                const full = this.sheetHolder.classList.toggle('full');
                this.sheetZoom.setAttribute('aria-pressed', String(full));
                this.fitSheet();
            });
            // Fitted, the sheet and the screen are painted at the views' size: a fraction of the
            // pixels of 1:1.
            new ResizeObserver(() => {
                this.fitSheet();
                this.fitPictures();
            }).observe(root);
            this.reportHolder = element('div', { class: 'sheet-report' });
            this.traceHolder = element('div', { class: 'trace-view' });
            root.replaceChildren(bar, this.panelView, this.screenView,
                element('div', { class: 'view view-sheet' }, [
                    element('div', { class: 'view-bar' }, [this.sheetZoom]), this.sheetHolder,
                    element('p', { class: 'sheet-note', text: 'Each size\'s line says whether ' +
                        'its panel stays on the screen and clear of itself. Text is measured ' +
                        'in the browser\'s fonts, which may be wider or narrower than the ' +
                        'game\'s Consolas: a finding that names a text may differ in the game.' }),
                    this.reportHolder]),
                element('div', { class: 'view view-trace' }, [this.traceHolder]));
            // The page's fixed points are shown in the views they belong to.
            const error = document.getElementById('error');
            if (error) {
                error.classList.add('error');
                bar.after(error);
            }
            const report = document.getElementById('report');
            if (report) this.reportHolder.append(report);
            const trace = document.getElementById('trace');
            if (trace) this.traceHolder.append(trace);
        }

        // ---- after each redraw ----

        rendered(result, state) {
            // The address was changed by hand, or the engine that reads the text just came.
            if (state !== this.shown || !this.readerShown) this.show(state);
            this.readerShown = true;
            this.lastLoads = result.loads || [];
            this.showChat(result.chat, result.notice || '');
            this.showIcons();
            const view = state.view || 'panel';
            if (view === 'sheet') this.showSheet(result);
            else if (view === 'screen') this.showScreen(result);
            else this.showPanel(result, state);
            this.pngLink.hidden = !result.pngDataUrl;
            if (result.pngDataUrl) {
                this.pngLink.href = result.pngDataUrl;
                this.pngLink.download = 'zorvex-' + this.scene('size') + '.png';
            }
            this.timing.textContent = 'redrawn in ' + result.ms.toFixed(1) + ' ms';
        }

        // The game's chat after the run, the notice among its lines; a changed notice is
        // announced.
        showChat(chat, notice) {
            const messages = chatMessages(chat);
            this.chat.replaceChildren(...messages.map((message) => element('div', {
                class: 'chat-line' + (message.text === notice ? ' notice' : '') },
            chatSpans(message.text, message.colour).map((span) => element('span', {
                text: span.text, style: 'color:' + span.colour })))));
            if (notice !== this.lastNotice) {
                this.announce.textContent = notice.replace(/\{[0-9a-fA-F]{6}\}/g, '');
                this.lastNotice = notice;
            }
        }

        // The engine's picture is the panel cut out at 1:1, shown to fit the view; doubled, at
        // twice that, the view scrolling.
        showPanel(result, state) {
            const image = result.image;
            const canvas = this.panelCanvas;
            const size = this.scene('size');
            this.views.dataset.zoom = state.zoom === 2 ? '2' : '1';
            this.shownPicture = null;
            if (!image) {
                canvas.width = canvas.height = 0;
                // Why, as the run said: the scene it refused, or what the host saw of the frame.
                const why = state.view === 'trace' ? '' : 'Nothing drawn at ' + size + ': ' +
                    (result.error || result.nothingDrawn);
                this.panelCaption.textContent = why;
                canvas.setAttribute('aria-label', why || 'no picture in the trace view');
                return;
            }
            canvas.width = image.width;
            canvas.height = image.height;
            canvas.getContext('2d').drawImage(image, 0, 0);
            canvas.setAttribute('aria-label', 'The panel at ' + size + ': ' +
                drawnNames(result));
            this.shownPicture = { view: 'panel', width: image.width, height: image.height,
                zoom: state.zoom === 2 ? 2 : 1 };
            this.fitPictures();
        }

        // The whole screen, painted at the size it is shown at, over the backdrop.
        showScreen(result) {
            const image = result.image;
            const canvas = this.screenCanvas;
            const size = this.scene('size');
            this.shownPicture = null;
            if (!image) {
                canvas.width = canvas.height = 0;
                const why = 'Nothing drawn at ' + size + ': ' +
                    (result.error || result.nothingDrawn);
                this.screenCaption.textContent = why;
                canvas.setAttribute('aria-label', why);
                return;
            }
            canvas.width = image.width;
            canvas.height = image.height;
            canvas.getContext('2d').drawImage(image, 0, 0);
            canvas.setAttribute('aria-label', 'The screen at ' + size + ': ' +
                drawnNames(result));
            const [width, height] = size.split('x').map(Number);
            this.shownPicture = { view: 'screen', width, height, zoom: 1 };
            this.fitPictures();
        }

        // The room the views give a picture, in CSS pixels: their width, and the height they
        // are kept to (in one column, 46 % of the window above the controls) less their bar's
        // and the caption's.
        pictureRoom(view) {
            const oneColumn = matchMedia('(max-width: 1099px)').matches;
            const height = (oneColumn ? innerHeight * 0.46 : innerHeight) -
                this.viewBar.offsetHeight - (oneColumn ? 40 : 60);
            return { width: Math.max(view.clientWidth, 40), height: Math.max(height, 40) };
        }

        // The picture shown scaled to its view, and its caption with the true scale; the screen
        // view's painted size follows the room.
        fitPictures() {
            const screenRoom = this.pictureRoom(this.screenView.clientWidth > 0
                ? this.screenView : this.views);
            this.page.setScreenRoom(screenRoom.width * (devicePixelRatio || 1),
                screenRoom.height * (devicePixelRatio || 1));
            const shown = this.shownPicture;
            if (!shown) return;
            const view = shown.view === 'screen' ? this.screenView : this.panelView;
            const canvas = shown.view === 'screen' ? this.screenCanvas : this.panelCanvas;
            const room = this.pictureRoom(view);
            const fit = Math.min(1, room.width / shown.width, room.height / shown.height);
            const scale = fit * shown.zoom;
            canvas.style.width = shown.width * scale + 'px';
            canvas.style.height = shown.height * scale + 'px';
            const caption = shown.view === 'screen' ? this.screenCaption : this.panelCaption;
            caption.textContent = 'the ' + shown.view + ' at ' + this.scene('size') +
                (shown.zoom === 2 ? ', doubled' : '') + ', shown at ' + scaleText(scale);
        }

        fitSheet() {
            const full = this.sheetHolder.classList.contains('full');
            const width = Math.round((this.views.clientWidth - 20) * (devicePixelRatio || 1));
            this.page.setSheetWidth(full ? 0 : Math.max(width, 200));
        }

        showSheet(result) {
            if (this.sheetTiles) this.sheetTiles.disconnect();
            this.sheetTiles = null;
            let picture = result.image;
            if (picture && picture.tiled) {
                this.sheetTiles = new SheetTiles(picture);
                picture = this.sheetTiles.holder;
            }
            this.sheetHolder.replaceChildren(...(picture ? [picture] : []));
            if (picture) {
                picture.classList.add('picture');
                picture.setAttribute('role', 'img');
                picture.setAttribute('aria-label', 'The panel at each size of the sheet; ' +
                    'the report under it says what each size found.');
            }
        }
    }

    // The sheet at 1:1, some thousands of pixels a side, which a browser takes longer than a
    // frame to paint at once: painted a square at a time as each comes near the view, each in a
    // task of its own. `pending` counts the squares in sight not yet painted.
    class SheetTiles {
        constructor(picture) {
            const side = 512;
            this.picture = picture;
            this.queue = [];
            this.pending = 0;
            this.holder = element('div', { class: 'sheet-tiles', style: 'width:' + picture.width +
                'px;height:' + picture.height + 'px' });
            this.observer = new IntersectionObserver((entries) => {
                for (const entry of entries) {
                    if (!entry.isIntersecting) continue;
                    this.observer.unobserve(entry.target);
                    this.queue.push(entry.target);
                    ++this.pending;
                }
                this.paintSoon();
            }, { rootMargin: '256px' });
            for (let y = 0; y < picture.height; y += side) {
                for (let x = 0; x < picture.width; x += side) {
                    const w = Math.min(side, picture.width - x);
                    const h = Math.min(side, picture.height - y);
                    const spot = element('div', { style: 'left:' + x + 'px;top:' + y +
                        'px;width:' + w + 'px;height:' + h + 'px' });
                    Object.assign(spot.dataset, { x, y, w, h });
                    this.holder.append(spot);
                    this.observer.observe(spot);
                }
            }
        }

        paintSoon() {
            if (this.timer || this.queue.length === 0) return;
            this.timer = setTimeout(() => {
                this.timer = 0;
                const spot = this.queue.shift();
                const { x, y, w, h } = spot.dataset;
                const canvas = this.picture.paint(+x, +y, +w, +h);
                if (canvas) spot.append(canvas);
                --this.pending;
                this.paintSoon();
            }, 0);
        }

        disconnect() {
            this.observer.disconnect();
            clearTimeout(this.timer);
            this.queue = [];
        }
    }

    // The picture's text: what the run says the last frame drew, each call by the layout
    // report's name, in the order drawn.
    function drawnNames(result) {
        return result.drawn.map((drawn) => drawn.name).join(', ');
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

    const studio = new Studio(ZorvexPage);
    studio.start();

    window.ZorvexStudioUi = { sheetSizes, weaponIcons, iniKeys, withIniValue, studio };
}());
