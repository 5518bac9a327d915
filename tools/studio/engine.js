// Zorvex Studio's engine: the plug-in, the stand-in host and game and the preview, compiled to
// WebAssembly (cmake/web.cmake), run for the page. Every redraw hands the program a request and
// reads back its result (tools/studio/request_web.cpp), in a FRESH instance of the build's
// program: each program is compiled once, and instantiated anew for every run, so the plug-in
// starts with fresh globals (it has no reset of its own).
//
//   const engine = await ZorvexEngine.create();
//   const result = await engine.render({
//       lite: false,                      // zorvex-lite instead of zorvex
//       scene: {size: '1920x1080', weapon: '31'},  // the scene's fields by their flags' names
//                                         // (ZorvexStudioAssets.tables.scene), as text
//       flags: ['--weapon', '31'],        // or the preview's scene flags, read the same way
//       ini: '[zorvex]\nlayout = fit\n',  // zorvex.ini beside the plug-in; null: no file
//       icons: {'fist.png': bytes},       // laid over the shipped set by file name (a null
//                                         // value removes that file); null: the shipped set
//       view: 'panel',                    // 'panel' | 'screen' | 'sheet' | 'trace'
//       png: false,                       // also the whole screen as a PNG data URL
//       backdrop: bitmap,                 // an image under every picture in place of the
//                                         // preview's backdrop (the trace is the same); absent:
//                                         // the preview's
//       sheetWidth: 1200,                 // 'sheet': its picture painted at most this wide
//                                         // (each tile drawn scaled); absent: at 1:1, kept
//                                         // tiled (below)
//       screenWidth: 900,                 // 'screen': the whole screen painted at most this
//                                         // wide; absent: at 1:1
//   });
//   engine.readIni(text) -> zorvex.ini's text as the plug-in's own reader takes it
//       (tools/studio/ini_reader.cpp): {notice, wholeFile, values, lines, bad}, at once
//   result = {
//       trace,        // what `zorvex-preview --trace FLAGS` prints natively: the default run
//                     // (tick,frame) at the default level, one line after another, each ending
//                     // in '\n'; '' when the scene was refused
//       notice,       // the config notice as the plug-in posts it to the chat, colour codes
//                     // included ("{ff9933}Zorvex: zorvex.ini line 3: ..."), or ''
//       chat,         // every chat message: [{colour: '0xAARRGGBB', text}], colour codes kept
//       drawn,        // the last frame's painted calls: [{element, name, extent}], element its
//                     // [show] key, name the layout report's, extent [left, top, right, bottom]
//       nothingDrawn, // why the last frame drew nothing, or ''
//       loads,        // each icon load of the run: [[file, 'tex:N' or 'null'], ...]
//       report,       // view 'sheet': the layout report, one line per size, each ending in '\n'
//       image,        // a canvas: 'panel' the panel cut out at 1:1 (the preview's --crop panel),
//                     // 'screen' the whole screen, 'sheet' the resolution sheet; null for
//                     // 'trace' or when nothing was drawn. The sheet at 1:1 is a tiled picture,
//                     // {width, height, tiled: true, paint(x, y, w, h) -> canvas}, painted a
//                     // part at a time (sim/paint/raster_canvas.js)
//       pngDataUrl,   // png: the last frame at the screen's size over the backdrop
//       ms,           // how long the render took, in milliseconds
//       error,        // why the request was refused (a scene value the preview does not take),
//                     // or ''
//   };
//
// Each render is a promise because the browser decodes PNG files only asynchronously: icons not
// seen before are decoded first, then each run is synchronous, the sheet's and the PNG's each in
// a task after the first's, so that no task of a redraw holds them all. The engine keeps the
// decoded files of the latest render's icon set only, so a player trying one file after another
// holds one set's pixels and canvases, not every file's. The sheet view makes two runs (the
// trace's and the sheet's); the screen view with png one more, the PNG at the screen's size.
'use strict';

const ZorvexEngine = (() => {
    const iconFolder = '/game/SAMPFUNCS/weapons_icons';
    const configPath = '/input/zorvex.ini';

    function base64Bytes(text) {
        const binary = atob(text);
        const bytes = new Uint8Array(binary.length);
        for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
        return bytes;
    }

    // FNV-1a over the bytes taken four at a time, with their length: the decoded file's key.
    // Each load of a run hashes its file's bytes, so this is a word at a time.
    function contentKey(bytes) {
        const aligned = bytes.byteOffset % 4 === 0 ? bytes : bytes.slice();
        const words = new Uint32Array(aligned.buffer, aligned.byteOffset, aligned.length >> 2);
        let hash = 0x811c9dc5;
        for (let i = 0; i < words.length; ++i) hash = Math.imul(hash ^ words[i], 0x01000193);
        for (let i = words.length * 4; i < aligned.length; ++i) {
            hash = Math.imul(hash ^ aligned[i], 0x01000193);
        }
        return bytes.length + ':' + (hash >>> 0).toString(16);
    }

    // The file's pixels as un-premultiplied RGBA bytes, as the browser decodes them; null when it
    // cannot. The stand-in has already refused files that are not whole (sim/paint/raster_shared.h).
    async function decodePng(bytes) {
        try {
            if (typeof ImageDecoder !== 'undefined') {
                const decoder = new ImageDecoder({
                    data: bytes, type: 'image/png',
                    premultiplyAlpha: 'none', colorSpaceConversion: 'none',
                });
                try {
                    const {image} = await decoder.decode();
                    try {
                        const width = image.codedWidth, height = image.codedHeight;
                        const rgba = new Uint8Array(width * height * 4);
                        await image.copyTo(rgba, {format: 'RGBA'});
                        return {width, height, rgba};
                    } finally {
                        image.close();
                    }
                } finally {
                    // A file that does not decode lets its decoder go at once too.
                    decoder.close();
                }
            }
            const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}), {
                premultiplyAlpha: 'none', colorSpaceConversion: 'none',
            });
            const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
            const context = canvas.getContext('2d');
            context.drawImage(bitmap, 0, 0);
            const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
            return {width: bitmap.width, height: bitmap.height, rgba: new Uint8Array(data.buffer)};
        } catch (e) {
            return null;
        }
    }

    // The preview's flags for a scene of fields by name, for the runs of the preview's own
    // command line (Play, and the tests that hold a run to the native preview).
    function sceneFlags(scene) {
        const flags = [];
        const presence = new Set(ZorvexStudioAssets.tables.scene
            .filter((field) => field.kind === 'presence').map((field) => field.name));
        for (const [name, value] of Object.entries(scene || {})) {
            if (presence.has(name)) {
                if (String(value) === '1') flags.push('--' + name);
            } else {
                flags.push('--' + name, String(value));
            }
        }
        return flags;
    }

    // The key of a file the page holds, hashed once for each array of bytes.
    const keys = new WeakMap();
    function fileKey(bytes) {
        let key = keys.get(bytes);
        if (key === undefined) {
            key = contentKey(bytes);
            keys.set(bytes, key);
        }
        return key;
    }

    const joinLines = (lines) => lines.map((line) => line + '\n').join('');

    // The rest in a task of its own, as soon as the browser's own tasks let it: a message, which
    // a browser does not hold back as it does a run of timers.
    const nextTask = () => new Promise((done) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => done();
        channel.port2.postMessage(0);
    });

    class Engine {
        constructor(programs, shippedIcons, version) {
            this.programs = programs;
            this.shippedIcons = shippedIcons;
            this.version = version;
            // contentKey -> the promise of the decoded file's record (null: it does not decode),
            // for the files of the latest icon set
            this.decoded = new Map();
        }

        static async create(assets = globalThis.ZorvexStudioAssets) {
            const programs = {};
            for (const [name, text] of Object.entries(assets.programs)) {
                programs[name] = await WebAssembly.compile(base64Bytes(text));
            }
            const icons = {};
            for (const [name, text] of Object.entries(assets.icons)) icons[name] = base64Bytes(text);
            const engine = new Engine(programs, icons, assets.version);
            await engine.decodeIcons(icons);
            return engine;
        }

        // The records of these files by contentKey, decoding those the last set did not have.
        // A render holds the records it was given, so a later render's set cannot take them away.
        async decodeIcons(icons) {
            const kept = new Map();
            for (const bytes of Object.values(icons)) {
                if (!bytes) continue;
                const key = fileKey(bytes);
                if (!kept.has(key)) kept.set(key, this.decoded.get(key) || decodePng(bytes));
            }
            this.decoded = kept;
            const records = new Map();
            for (const [key, pending] of kept) records.set(key, await pending);
            return records;
        }

        iconFiles(icons) {
            const files = Object.assign({}, this.shippedIcons);
            for (const [name, bytes] of Object.entries(icons || {})) {
                const file = name.split(/[\\/]/).pop();
                if (bytes) files[file] = bytes; else delete files[file];
            }
            return files;
        }

        // A fresh instance of the build's program, ready when this returns: the program was
        // compiled already.
        instance(lite, module) {
            const factory = lite ? globalThis.ZorvexStudioLite : globalThis.ZorvexStudioFull;
            const program = this.programs[lite ? 'lite' : 'full'];
            Object.assign(module, {
                noInitialRun: true,
                instantiateWasm: (imports, receive) => {
                    const instance = new WebAssembly.Instance(program, imports);
                    receive(instance, program);
                    return instance.exports;
                },
            });
            factory(module).catch(() => {});
            return module;
        }

        // The plug-in's reader keeps nothing between files, so one instance reads them all; the
        // last text's reading is kept, as the page asks for it more than once.
        readIni(text) {
            if (this.lastRead && this.lastRead.text === text) return this.lastRead.read;
            const read = this.readBytes(text);
            this.lastRead = {text, read};
            return read;
        }

        readBytes(text) {
            if (!this.reader) this.reader = this.instance(false, {print: () => {}, printErr: () => {}});
            const reader = this.reader;
            const bytes = new TextEncoder().encode(text);
            const at = reader._malloc(Math.max(bytes.length, 1));
            try {
                reader.HEAPU8.set(bytes, at);
                return JSON.parse(reader.UTF8ToString(reader._zorvexReadIni(at, bytes.length)));
            } finally {
                reader._free(at);
            }
        }

        // A fresh instance with the files in its file system (path -> bytes), their decoded
        // records at hand, and the pictures it writes kept as canvases in
        // module.zorvexPictures (path -> canvas), painted at most pictureWidth pixels wide
        // (0: at 1:1), their texts grown to stay readable unless textAsDrawn.
        // A picture at 1:1 is kept tiled when tiled is true.
        loaded(lite, files, records, module, pictureWidth = 0, textAsDrawn = false,
               tiled = false) {
            this.instance(lite, Object.assign(module, {
                zorvexBackdrop: this.backdrop || null,
                zorvexPicturesTiled: tiled,
                zorvexDecodedPng: (bytes) => records.get(contentKey(bytes)) || null,
                zorvexPicturesInMemory: true,
                zorvexPictureWidth: pictureWidth || 0,
                zorvexTextAsDrawn: textAsDrawn,
                zorvexPictures: {},
            }));
            const fs = module.FS;
            const folders = new Set();
            for (const [path, bytes] of Object.entries(files)) {
                const folder = path.slice(0, path.lastIndexOf('/'));
                if (!folders.has(folder)) fs.mkdirTree(folder);
                folders.add(folder);
                fs.writeFile(path, bytes);
            }
            return module;
        }

        // One run of the preview with these arguments on a fresh instance of the build's
        // program: its exit status, its standard output and error lines, and the pictures it
        // wrote (path -> canvas).
        run(lite, args, files, records, pictureWidth, textAsDrawn, tiled) {
            const out = [], err = [];
            const module = this.loaded(lite, files, records, {
                print: (line) => out.push(line),
                printErr: (line) => err.push(line),
            }, pictureWidth, textAsDrawn, tiled);
            let status;
            try {
                status = module.callMain(args);
            } catch (e) {
                err.push(String(e));
                status = -1;
            }
            return {status, out, err, pictures: module.zorvexPictures};
        }

        // What a request's runs read: its files (the icon set over the shipped one, and
        // zorvex.ini) by their path in the program's file system, the icons' decoded records,
        // and the preview's flags for its scene and file.
        async inputs(request) {
            const icons = this.iconFiles(request.icons);
            const records = await this.decodeIcons(icons);
            const files = {};
            for (const [name, bytes] of Object.entries(icons)) files[iconFolder + '/' + name] = bytes;
            const scene = (request.lite ? ['--lite'] : []).concat(sceneFlags(request.scene),
                request.flags || []);
            if (request.ini !== null && request.ini !== undefined) {
                files[configPath] = new TextEncoder().encode(request.ini);
                scene.push('--config', configPath);
            }
            return {files, records, scene};
        }

        // One request on a fresh instance of the build's program (request_web.cpp): its result,
        // with the pictures it wrote as canvases in place of their paths.
        ask(lite, request, files, records, pictureWidth, textAsDrawn, tiled) {
            const module = this.loaded(lite, files, records, {print: () => {}, printErr: () => {}},
                pictureWidth, textAsDrawn, tiled);
            const bytes = new TextEncoder().encode(JSON.stringify(request));
            const result = JSON.parse(module.ccall('zorvexRun', 'string', ['array', 'number'],
                                                   [bytes, bytes.length]));
            for (const [name, path] of Object.entries(result.pictures)) {
                result.pictures[name] = module.zorvexPictures[path] || null;
            }
            return result;
        }

        async render(request) {
            const started = performance.now();
            const lite = !!request.lite;
            const view = request.view || 'panel';
            const {files, records} = await this.inputs(request);
            // Kept: Play's instance takes the latest render's backdrop too.
            this.backdrop = request.backdrop || null;
            const asked = {lite, scene: request.scene || {}, flags: request.flags || [],
                           ini: request.ini === undefined ? null : request.ini};
            const ask = (what, pictureWidth, textAsDrawn, tiled) => this.ask(lite,
                Object.assign({}, asked, what), files, records, pictureWidth, textAsDrawn, tiled);

            // The default run and its trace, with the picture of the panel or of the screen when
            // the view shows it; the screen view's painted at the size it is shown at.
            const screenView = view === 'screen';
            const main = screenView
                ? ask({view: 'screen', screen: true}, request.screenWidth, true)
                : ask({view: view === 'panel' ? 'panel' : request.png ? 'screen' : 'report',
                       screen: !!request.png});
            const image = view === 'panel' ? main.pictures.panel : screenView ? main.pictures.screen
                : null;
            const result = {trace: joinLines(main.trace), notice: main.notice, chat: main.chat,
                            drawn: main.drawn, nothingDrawn: main.nothingDrawn, loads: main.loads,
                            report: '', image: image || null, pngDataUrl: null, ms: 0,
                            error: main.error};
            if (request.png && !screenView && main.pictures.screen) {
                result.pngDataUrl = main.pictures.screen.toDataURL('image/png');
            }
            if (request.png && screenView && !main.error) {
                await nextTask();
                const shot = ask({view: 'screen', screen: true});
                const screen = shot.pictures.screen;
                if (screen) result.pngDataUrl = screen.toDataURL('image/png');
            }
            if (view === 'sheet' && !main.error) {
                // Each run of the sheet's is a task of its own.
                await nextTask();
                const sheet = ask({view: 'sheet'}, request.sheetWidth, false, !request.sheetWidth);
                result.report = joinLines(sheet.report);
                result.image = sheet.pictures.sheet || null;
                result.error = sheet.error;
            }
            result.ms = performance.now() - started;
            return result;
        }
    }

    return Engine;
})();
