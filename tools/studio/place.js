// Drag to place: the panel's elements moved on the screen view by their [place] keys. The
// element under the pointer is outlined and named from the run's own drawn elements (each
// painted call's element and its extent on the screen, engine.render's `drawn`); dragging it
// writes its key `DX DY` in design pixels (those of the 1920 x 1080 design, which the fit layout
// scales by k), and Shift-dragging the background moves the whole panel by offset_x and
// offset_y. Each drag is one step of undo. The keyboard does the same: Tab selects an element,
// the arrows move it a design pixel, Shift and the arrows ten.
//
//   ZorvexPlace.hovered    the element under the pointer, or null
//   ZorvexPlace.selected   the element the keyboard moves, or null
(function () {
    'use strict';

    const studio = ZorvexStudioUi.studio;
    const page = ZorvexPage;
    const keys = ZorvexStudioUi.iniKeys;
    const placeKey = (element) => keys.find((key) => key.section === 'place' &&
        key.key === element);
    const zorvexKey = (name) => keys.find((key) => key.section === 'zorvex' && key.key === name);
    // An element moves by its [place] key; the background, without one, moves the whole panel.
    const movable = (element) => placeKey(element) || element === 'background';
    const movesPanel = (element, shift) => element === 'background' &&
        (shift || !placeKey(element));
    // The design's height, and the smallest k the fit layout takes (its font stays 10 pixels).
    const designHeight = 1080;
    const leastK = 10 / 14;

    let drawn = [];        // the last screen run's elements: {element, box} in screen pixels
    let hovered = null;
    let selected = null;
    let drag = null;       // {element, shift, x, y, from, source}
    let drags = 0;

    const canvas = studio.screenCanvas;
    canvas.tabIndex = 0;
    const outline = document.createElement('div');
    outline.className = 'place-outline';
    outline.hidden = true;
    const label = document.createElement('span');
    label.className = 'place-label';
    outline.append(label);
    canvas.parentElement.style.position = 'relative';
    canvas.parentElement.append(outline);
    const note = document.createElement('p');
    note.id = 'place-note';
    note.className = 'caption';
    note.setAttribute('role', 'status');
    studio.screenCaption.after(note);

    // One box per element: the union of its painted calls' extents, in drawing order.
    function elementsOf(result) {
        const boxes = new Map();
        for (const call of result.drawn || []) {
            const [left, top, right, bottom] = call.extent;
            const box = boxes.get(call.element);
            if (!box) {
                boxes.set(call.element, {x: left, y: top, right, bottom});
            } else {
                box.x = Math.min(box.x, left);
                box.y = Math.min(box.y, top);
                box.right = Math.max(box.right, right);
                box.bottom = Math.max(box.bottom, bottom);
            }
        }
        return [...boxes].filter(([element]) => movable(element))
            .map(([element, box]) => ({element, box}));
    }

    // The screen's size and the scale the screen view shows it at.
    function screenSize() {
        const size = /^(\d+)x(\d+)$/.exec(studio.scene('size'));
        return size ? {width: +size[1], height: +size[2]} : null;
    }

    function toScreen(event) {
        const size = screenSize();
        const rect = canvas.getBoundingClientRect();
        if (!size || rect.width === 0) return null;
        return {x: (event.clientX - rect.left) * size.width / rect.width,
                y: (event.clientY - rect.top) * size.height / rect.height};
    }

    // The element under a screen point: the last drawn that holds it (the background is drawn
    // first, under all the others).
    function elementAt(point) {
        for (let i = drawn.length - 1; i >= 0; --i) {
            const {box} = drawn[i];
            if (point.x >= box.x && point.x < box.right && point.y >= box.y &&
                point.y < box.bottom) return drawn[i].element;
        }
        return null;
    }

    function show() {
        const element = drag ? drag.element : hovered || selected;
        const found = drawn.find((item) => item.element === element);
        const size = screenSize();
        const rect = canvas.getBoundingClientRect();
        if (!found || !size || rect.width === 0) {
            outline.hidden = true;
            return;
        }
        const scale = rect.width / size.width;
        const box = found.box;
        Object.assign(outline.style, {
            left: canvas.offsetLeft + box.x * scale + 'px',
            top: canvas.offsetTop + box.y * scale + 'px',
            width: Math.max(1, (box.right - box.x) * scale) + 'px',
            height: Math.max(1, (box.bottom - box.y) * scale) + 'px',
        });
        label.textContent = movesPanel(element, drag ? drag.shift : false)
            ? 'the panel: offset_x, offset_y' : '[place] ' + element;
        outline.hidden = false;
        outline.classList.toggle('selected', element === selected);
    }

    // The reader's values as numbers: the key's DX DY (and the background's DW DH).
    function values(read, key) {
        const text = read.values[key.index];
        return String(text).trim().split(/[\s,]+/).map(Number);
    }

    // k, the fit layout's scale: the design's pixels to the screen's.
    function designScale(read) {
        const size = screenSize();
        const scale = Number(read.values[zorvexKey('scale').index]);
        return Math.max(size.height / designHeight, leastK) * scale;
    }

    // Writes the element's key moved by (dx, dy) design pixels from FROM, the layout switched
    // to fit first if it is not, saying so; all of it one step of SOURCE.
    function move(element, from, dx, dy, shift, source) {
        const read = page.engine.readIni(studio.text);
        if (read.values[zorvexKey('layout').index] !== 'fit') {
            studio.setIni(zorvexKey('layout'), 'fit', source);
            note.textContent = 'layout = fit written: placing needs the fit layout';
        }
        if (shift) {
            const corner = String(read.values[zorvexKey('corner').index]);
            const across = corner.endsWith('left') ? 1 : -1;
            const down = corner.startsWith('top') ? 1 : -1;
            studio.setIni(zorvexKey('offset_x'), String(Math.round(from[0] + across * dx)), source);
            studio.setIni(zorvexKey('offset_y'), String(Math.round(from[1] + down * dy)), source);
            return;
        }
        const moved = [Math.round(from[0] + dx), Math.round(from[1] + dy)].concat(from.slice(2));
        studio.setIni(placeKey(element), moved.join(' '), source);
    }

    function startingValues(element, shift) {
        const read = page.engine.readIni(studio.text);
        if (shift) {
            return [Number(read.values[zorvexKey('offset_x').index]),
                    Number(read.values[zorvexKey('offset_y').index])];
        }
        return values(read, placeKey(element));
    }

    canvas.addEventListener('pointerdown', (event) => {
        const point = toScreen(event);
        const element = point && elementAt(point);
        if (!element || !page.engine) return;
        event.preventDefault();
        try {
            // The moves outside the picture are the drag's too.
            canvas.setPointerCapture(event.pointerId);
        } catch (notAPointer) {
            // A pointer the browser does not know (an event a script made): no capture.
        }
        const shift = movesPanel(element, event.shiftKey);
        drag = {element, shift, x: point.x, y: point.y, from: startingValues(element, shift),
                k: designScale(page.engine.readIni(studio.text)), source: 'drag:' + ++drags};
        selected = element;
        show();
    });

    canvas.addEventListener('pointermove', (event) => {
        const point = toScreen(event);
        if (!point) return;
        if (drag) {
            move(drag.element, drag.from, (point.x - drag.x) / drag.k, (point.y - drag.y) / drag.k,
                 drag.shift, drag.source);
            return;
        }
        const under = elementAt(point);
        if (under !== hovered) {
            hovered = under;
            canvas.style.cursor = under ? 'move' : '';
            show();
        }
    });

    const end = () => {
        drag = null;
        show();
    };
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);
    canvas.addEventListener('pointerleave', () => {
        if (drag) return;
        hovered = null;
        show();
    });

    // The keyboard: Tab and Shift+Tab step through the elements, then on out of the picture.
    canvas.addEventListener('keydown', (event) => {
        const order = drawn.map((item) => item.element);
        if (event.key === 'Tab') {
            const at = order.indexOf(selected) + (event.shiftKey ? -1 : 1);
            if (selected !== null && (at < 0 || at >= order.length)) {
                selected = null;
                show();
                return;
            }
            event.preventDefault();
            selected = order[selected === null ? (event.shiftKey ? order.length - 1 : 0) : at];
            note.textContent = '[place] ' + selected + ' selected: the arrows move it';
            show();
            return;
        }
        const arrows = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1],
                        ArrowDown: [0, 1]};
        if (!selected || !arrows[event.key] || !page.engine) return;
        event.preventDefault();
        const step = event.shiftKey ? 10 : 1;
        const [dx, dy] = arrows[event.key];
        const shift = movesPanel(selected, false);
        move(selected, startingValues(selected, shift), dx * step, dy * step, shift,
             'key:' + selected);
    });

    page.onRender((result, state) => {
        drawn = (state.view || 'panel') === 'screen' ? elementsOf(result) : [];
        if (!drawn.some((item) => item.element === selected)) selected = null;
        show();
    });

    window.ZorvexPlace = {
        get hovered() { return hovered; },
        get selected() { return selected; },
    };
}());
