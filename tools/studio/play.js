// Zorvex Studio's Play: a six-second scene run through the plug-in in real time, one frame per
// browser frame, all from ONE start-up of the plug-in in one instance of the build's program
// (tools/preview/play_web.cpp), so that what the plug-in keeps between frames (the trail, the
// blink, the elements that show themselves on a change) plays as it would in the game. Each step
// moves the plug-in's clock on by the real milliseconds gone by since the last (--run's wait:),
// applies the scene's changes that fell due (set:) and draws a frame; the page shows the panel.
//
// The scene starts from the page's own (its screen, readings and zorvex.ini) with the values it
// plays set (sceneStart), and changes them at the times of sceneChanges: the red bar drops twice,
// the second time to 15, below a warning at 25; the money rises; the weapon changes; a star is
// added. Any change of the page's state or icons, or any input in the controls, stops the play.
//
//   ZorvexPlay.start()   plays the scene from the page's current state; ZorvexPlay.stop() ends it
//   ZorvexPlay.playing   true while it plays
//   ZorvexPlay.last      the latest play, for a look at what it did: {args, events, trace,
//                        frames, pictures, stepMs, ms, fps, ended, stopped, error}; args the
//                        preview's command line it started with, events the --run words of its
//                        steps in order (tick first), trace its default-level trace, each line
//                        as the preview prints it (`zorvex-preview ARGS... --run EVENTS`, with
//                        the config's path, prints the same natively); stepMs each step's time,
//                        the frame drawn and shown; fps the frames over the play's real time
'use strict';

const ZorvexPlay = (() => {
    const sceneMs = 6000;
    const sceneStart = ['--red', '100', '--money', '1500', '--weapon', '31', '--clip', '30',
                        '--ammo', '150', '--stars', '2'];
    const sceneChanges = [
        {at: 1000, set: ['red=60']},
        {at: 2000, set: ['money=2750']},
        {at: 3000, set: ['red=15']},
        {at: 4500, set: ['weapon=24', 'clip=7', 'ammo=21']},
        {at: 5200, set: ['stars=3']},
    ];
    const picturePath = '/play/frame.png';

    let current = null;  // the play running
    let last = null;
    let button = null, status = null, announce = null, canvas = null;

    const byId = (id) => document.getElementById(id);
    const bytesOf = (args) => new TextEncoder().encode(args.map((arg) => arg + '\0').join(''));
    const linesOf = (text) => text === '' ? [] : text.replace(/\n$/, '').split('\n');

    class Play {
        constructor(module, record, state, icons) {
            this.module = module;
            this.record = record;
            this.state = state;
            this.icons = icons;
            this.clock = 0;         // the plug-in's clock, in ms since the scene's start
            this.next = 0;          // the first change not yet made
            this.started = null;    // performance.now() at the first frame
            this.frameRequest = 0;
        }

        // The program's entry with these bytes: its status and what it handed back.
        call(entry, bytes) {
            const result = this.module.ccall(entry, 'number', ['array', 'number'],
                                             [bytes, bytes.length]);
            const output = this.module.ccall('zorvexPlayOutput', 'string', [], []);
            return {result, output};
        }

        // One step of the scene: the clock to `due` ms, the changes up to then, a frame.
        step(due) {
            const words = [];
            if (due > this.clock) words.push('wait:' + (due - this.clock));
            this.clock = due;
            while (this.next < sceneChanges.length && sceneChanges[this.next].at <= due) {
                for (const change of sceneChanges[this.next++].set) words.push('set:' + change);
            }
            words.push('frame');
            const began = performance.now();
            const {result, output} = this.call('zorvexPlayStep',
                                               new TextEncoder().encode(words.join(',')));
            if (result === 2 || result === 3) throw new Error(output);
            this.record.events.push(...words);
            this.record.trace.push(...linesOf(output));
            this.record.frames++;
            if (result === 1) this.show(this.module.zorvexPictures[picturePath]);
            this.record.stepMs.push(performance.now() - began);
        }

        show(picture) {
            if (!picture) return;
            const zoom = this.state.zoom === 2 ? 2 : 1;
            if (canvas.width !== picture.width * zoom || canvas.height !== picture.height * zoom) {
                canvas.width = picture.width * zoom;
                canvas.height = picture.height * zoom;
            }
            const context = canvas.getContext('2d');
            context.imageSmoothingEnabled = false;
            context.drawImage(picture, 0, 0, canvas.width, canvas.height);
            this.record.pictures++;
        }

        // Each browser frame: the scene at the real time gone by, to its end.
        tick(now) {
            if (this.changed()) return stop('stopped: the page changed');
            if (this.started === null) this.started = now;
            const due = Math.min(sceneMs, Math.floor(now - this.started));
            try {
                this.step(due);
            } catch (e) {
                this.record.error = String(e.message || e);
                return stop('stopped: ' + this.record.error);
            }
            const seconds = (now - this.started) / 1000;
            status.textContent = 'playing: ' + (due / 1000).toFixed(1) + ' s of ' +
                sceneMs / 1000 + ' s';
            if (due >= sceneMs) {
                this.record.ended = true;
                this.record.ms = now - this.started;
                return stop('played ' + this.record.frames + ' frames in ' + seconds.toFixed(1) +
                    ' s: ' + (this.record.frames / seconds).toFixed(1) + ' frames a second');
            }
            this.frameRequest = requestAnimationFrame((time) => this.tick(time));
        }

        changed() {
            return ZorvexPage.state !== this.state || ZorvexPage.icons !== this.icons;
        }
    }

    async function start() {
        const engine = ZorvexPage.engine;
        if (!engine || current) return;
        const state = ZorvexPage.state, icons = ZorvexPage.icons;
        const request = Object.assign(ZorvexState.toRender(state), {icons});
        const {files, records, scene} = await engine.inputs(request);
        if (ZorvexPage.state !== state || ZorvexPage.icons !== icons || current) return;
        const record = {args: scene.concat(sceneStart, ['--trace']), events: ['tick'],
                        trace: [], frames: 0, pictures: 0, stepMs: [], ms: 0, fps: 0,
                        ended: false, stopped: false, error: ''};
        last = record;
        const module = engine.loaded(request.lite, files, records, {
            print: () => {}, printErr: () => {},
        });
        const play = new Play(module, record, state, icons);
        const {result, output} = play.call('zorvexPlayStart',
                                           bytesOf(record.args.concat(['--run', 'tick'])));
        if (result !== 0) {
            record.error = output;
            status.textContent = announce.textContent = 'cannot play: ' + output;
            return;
        }
        record.trace.push(...linesOf(output));
        current = play;
        button.textContent = 'Stop';
        announce.textContent = 'playing the six-second scene';
        // No picture until a frame draws one (none at a size no picture holds).
        canvas.width = canvas.height = 0;
        byId('panel-view')?.setAttribute('hidden', '');
        canvas.hidden = false;
        play.frameRequest = requestAnimationFrame((time) => play.tick(time));
    }

    // Ends the play, saying why; the page's own picture comes back.
    function stop(why = 'stopped') {
        const play = current;
        if (!play) return;
        current = null;
        cancelAnimationFrame(play.frameRequest);
        const seconds = play.started === null ? 0 : (performance.now() - play.started) / 1000;
        if (!play.record.ended) {
            play.record.stopped = true;
            play.record.ms = seconds * 1000;
        }
        play.record.fps = play.record.ms > 0 ? play.record.frames / (play.record.ms / 1000) : 0;
        button.textContent = 'Play';
        status.textContent = announce.textContent = why;
        canvas.hidden = true;
        byId('panel-view')?.removeAttribute('hidden');
    }

    // The button beside the views' other switches, the play's picture beside the panel's.
    function build() {
        button = document.createElement('button');
        button.type = 'button';
        button.id = 'play';
        button.textContent = 'Play';
        button.title = 'Play a six-second scene through the plug-in: two drops of the red bar, ' +
            'the money rising, a new weapon, a star';
        button.disabled = true;
        button.addEventListener('click', () => (current ? stop() : start()));
        // The seconds change every frame: only the start and the end are announced.
        status = document.createElement('small');
        status.id = 'play-status';
        announce = document.createElement('span');
        announce.id = 'play-announce';
        announce.className = 'visually-hidden';
        announce.setAttribute('aria-live', 'polite');
        canvas = document.createElement('canvas');
        canvas.id = 'play-view';
        canvas.className = 'picture';
        canvas.hidden = true;
        canvas.setAttribute('role', 'img');
        canvas.setAttribute('aria-label', 'the panel as the scene plays');
        const bar = document.querySelector('#views .view-bar') || byId('views') || document.body;
        bar.append(button, status, announce);
        const panel = byId('panel-view');
        if (panel) panel.after(canvas); else bar.after(canvas);
        // The player's own input stops the play at once, before the state it makes is drawn.
        for (const type of ['input', 'change']) {
            document.addEventListener(type, () => stop('stopped: the page changed'), true);
        }
        // Play shows the panel view, once the engine has come.
        ZorvexPage.onRender((result, state) => {
            button.disabled = (state.view || 'panel') !== 'panel';
        });
    }

    build();

    return {
        start,
        stop,
        get playing() { return current !== null; },
        get last() { return last; },
        sceneMs,
    };
})();
