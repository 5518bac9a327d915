// The browser's side of the canvas painter (sim/raster_canvas.cpp), an Emscripten JavaScript
// library. Each canvas is an HTML canvas (an OffscreenCanvas where there is no document) with its
// 2D context, numbered from 1 in zorvexCanvases; 0 stands for none. Colours arrive as 0xAARRGGBB.
//
// What the page sets on the Module before a run:
//   Module.zorvexDecodePng(bytes) -> {width, height, rgba} | null
//       the PNG file's pixels, un-premultiplied RGBA bytes, decoded ahead (the browser decodes
//       only asynchronously); null or no function: the file loads no texture.
//   Module.zorvexPicturesInMemory = true
//       writePng keeps its picture as a canvas only and writes no file.
// What a run leaves there:
//   Module.zorvexPictures[path] = the canvas of each picture writePng wrote to that path.

mergeInto(LibraryManager.library, {
    $zorvexCanvases: {next: 1, live: {}},

    $zorvexCss: function(argb) {
        argb >>>= 0;
        return 'rgba(' + ((argb >>> 16) & 255) + ',' + ((argb >>> 8) & 255) + ',' + (argb & 255) +
               ',' + (argb >>> 24) / 255 + ')';
    },

    $zorvexNewCanvas__deps: ['$zorvexCanvases'],
    $zorvexNewCanvas: function(width, height) {
        var canvas;
        if (typeof document !== 'undefined') {
            canvas = document.createElement('canvas');
            canvas.width = width;
            canvas.height = height;
        } else {
            canvas = new OffscreenCanvas(width, height);
        }
        var context = canvas.getContext('2d');
        if (!context || canvas.width !== width || canvas.height !== height) return 0;
        var id = zorvexCanvases.next++;
        zorvexCanvases.live[id] = {canvas: canvas, context: context, font: ''};
        return id;
    },

    zorvex_canvas_create__deps: ['$zorvexNewCanvas'],
    zorvex_canvas_create: function(width, height) {
        try {
            return zorvexNewCanvas(width, height);
        } catch (e) {
            return 0;
        }
    },

    zorvex_canvas_release__deps: ['$zorvexCanvases'],
    zorvex_canvas_release: function(id) {
        var entry = zorvexCanvases.live[id];
        if (!entry) return;
        // Let the browser have the pixels back at once rather than at the next collection.
        entry.canvas.width = 0;
        entry.canvas.height = 0;
        delete zorvexCanvases.live[id];
    },

    zorvex_canvas_fill__deps: ['$zorvexCanvases', '$zorvexCss'],
    zorvex_canvas_fill: function(id, x, y, w, h, argb) {
        var c = zorvexCanvases.live[id].context;
        c.fillStyle = zorvexCss(argb);
        c.fillRect(x, y, w, h);
    },

    zorvex_canvas_ring__deps: ['$zorvexCanvases', '$zorvexCss'],
    zorvex_canvas_ring: function(id, ox, oy, ow, oh, ix, iy, iw, ih, argb) {
        var c = zorvexCanvases.live[id].context;
        c.fillStyle = zorvexCss(argb);
        c.beginPath();
        c.rect(ox, oy, ow, oh);
        if (iw > 0 && ih > 0) c.rect(ix, iy, iw, ih);
        c.fill('evenodd');
    },

    zorvex_canvas_from_pixels__deps: ['$zorvexNewCanvas', '$zorvexCanvases'],
    zorvex_canvas_from_pixels: function(pixels, width, height) {
        var id = zorvexNewCanvas(width, height);
        if (!id) return 0;
        var image = new ImageData(width, height);
        var data = image.data;
        var words = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
        for (var i = 0, j = 0; i < words.length; ++i, j += 4) {
            var p = words[i];
            data[j] = (p >>> 16) & 255;
            data[j + 1] = (p >>> 8) & 255;
            data[j + 2] = p & 255;
            data[j + 3] = p >>> 24;
        }
        zorvexCanvases.live[id].context.putImageData(image, 0, 0);
        return id;
    },

    // placement: cx, cy, rad, dw, dh, tw, th, u0, v0, u1, v1 (sim/raster_shared.h's TurnedTexture)
    zorvex_canvas_texture__deps: ['$zorvexCanvases'],
    zorvex_canvas_texture: function(id, texture, placement) {
        var c = zorvexCanvases.live[id].context;
        var source = zorvexCanvases.live[texture].canvas;
        var p = HEAPF64.subarray(placement >> 3, (placement >> 3) + 11);
        var cx = p[0], cy = p[1], rad = p[2], dw = p[3], dh = p[4], tw = p[5], th = p[6];
        var u0 = p[7], v0 = p[8], u1 = p[9], v1 = p[10];
        c.save();
        c.translate(cx, cy);
        c.rotate(rad);
        c.translate(-dw / 2, -dh / 2);
        c.scale(dw / tw, dh / th);
        c.imageSmoothingEnabled = true;
        c.imageSmoothingQuality = 'low';  // bilinear
        c.drawImage(source, u0, v0, u1 - u0, v1 - v0, u0, v0, u1 - u0, v1 - v0);
        c.restore();
    },

    // Sets the font and returns its ascent; its descent goes to *descent.
    zorvex_canvas_font__deps: ['$zorvexCanvases'],
    zorvex_canvas_font: function(id, face, height, descent) {
        var entry = zorvexCanvases.live[id];
        var name = UTF8ToString(face);
        var font = height + 'px ' +
                   (name ? '"' + name.replace(/["\\]/g, '\\$&') + '", monospace' : 'monospace');
        if (entry.font !== font) {
            entry.context.font = font;
            var m = entry.context.measureText('M');
            entry.font = font;
            entry.ascent = m.fontBoundingBoxAscent;
            entry.descent = m.fontBoundingBoxDescent;
        }
        HEAPF64[descent >> 3] = entry.descent;
        return entry.ascent;
    },

    $zorvexText: function(codepoints, count) {
        var text = '';
        for (var i = 0; i < count; i += 4096) {
            var part = HEAPU32.subarray((codepoints >> 2) + i, (codepoints >> 2) + Math.min(count, i + 4096));
            text += String.fromCodePoint.apply(null, part);
        }
        return text;
    },

    // Draws a run of text at its pen position and returns its advance. outline: the 2-pixel
    // black stroke under the glyphs, in the run's alpha.
    zorvex_canvas_text__deps: ['$zorvexCanvases', '$zorvexCss', '$zorvexText'],
    zorvex_canvas_text: function(id, codepoints, count, x, baseline, argb, outline) {
        var c = zorvexCanvases.live[id].context;
        var text = zorvexText(codepoints, count);
        c.textBaseline = 'alphabetic';
        if (outline) {
            c.lineWidth = 2;
            c.lineJoin = 'round';
            c.strokeStyle = zorvexCss(((argb >>> 24) << 24) >>> 0);
            c.strokeText(text, x, baseline);
        } else {
            c.fillStyle = zorvexCss(argb);
            c.fillText(text, x, baseline);
        }
        return c.measureText(text).width;
    },

    // box: left, top, right, bottom of the run's ink, then its advance. 0 when it has no ink.
    zorvex_canvas_ink__deps: ['$zorvexCanvases', '$zorvexText'],
    zorvex_canvas_ink: function(id, codepoints, count, x, baseline, box) {
        var c = zorvexCanvases.live[id].context;
        var m = c.measureText(zorvexText(codepoints, count));
        var b = HEAPF64.subarray(box >> 3, (box >> 3) + 5);
        b[0] = x - m.actualBoundingBoxLeft;
        b[1] = baseline - m.actualBoundingBoxAscent;
        b[2] = x + m.actualBoundingBoxRight;
        b[3] = baseline + m.actualBoundingBoxDescent;
        b[4] = m.width;
        return b[2] > b[0] && b[3] > b[1] ? 1 : 0;
    },

    zorvex_canvas_blit__deps: ['$zorvexCanvases'],
    zorvex_canvas_blit: function(target, source, sx, sy, w, h, tx, ty) {
        var c = zorvexCanvases.live[target].context;
        c.save();
        c.beginPath();
        c.rect(tx, ty, w, h);
        c.clip();
        c.globalCompositeOperation = 'copy';
        c.imageSmoothingEnabled = false;
        c.drawImage(zorvexCanvases.live[source].canvas, sx, sy, w, h, tx, ty, w, h);
        c.restore();
    },

    zorvex_canvas_pixel__deps: ['$zorvexCanvases'],
    zorvex_canvas_pixel: function(id, x, y) {
        var d = zorvexCanvases.live[id].context.getImageData(x, y, 1, 1).data;
        return ((d[3] << 24) | (d[0] << 16) | (d[1] << 8) | d[2]) >>> 0;
    },

    zorvex_canvas_write_png__deps: ['$zorvexCanvases', '$zorvexNewCanvas', '$FS'],
    zorvex_canvas_write_png: function(id, pathPointer, sx, sy, w, h, scale) {
        var path = UTF8ToString(pathPointer);
        try {
            var out = zorvexNewCanvas(w * scale, h * scale);
            if (!out) return 0;
            var entry = zorvexCanvases.live[out];
            // The canvas now belongs to whoever reads Module.zorvexPictures.
            delete zorvexCanvases.live[out];
            entry.context.imageSmoothingEnabled = false;
            entry.context.drawImage(zorvexCanvases.live[id].canvas, sx, sy, w, h, 0, 0, w * scale,
                                    h * scale);
            if (!Module.zorvexPictures) Module.zorvexPictures = {};
            Module.zorvexPictures[path] = entry.canvas;
            if (Module.zorvexPicturesInMemory) return 1;
            var url = entry.canvas.toDataURL('image/png');
            var text = atob(url.slice(url.indexOf(',') + 1));
            var bytes = new Uint8Array(text.length);
            for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
            FS.writeFile(path, bytes);
            return 1;
        } catch (e) {
            return 0;
        }
    },

    zorvex_png_decode: function(bytes, size, width, height) {
        var decode = Module.zorvexDecodePng;
        var decoded = decode ? decode(HEAPU8.slice(bytes, bytes + size)) : null;
        Module.zorvexLastPng = decoded;
        if (!decoded) return 0;
        HEAP32[width >> 2] = decoded.width;
        HEAP32[height >> 2] = decoded.height;
        return 1;
    },

    // The pixels of the PNG zorvex_png_decode last found, as 0xAARRGGBB words.
    zorvex_png_pixels: function(argb) {
        var rgba = Module.zorvexLastPng.rgba;
        var words = HEAPU32.subarray(argb >> 2, (argb >> 2) + rgba.length / 4);
        for (var i = 0, j = 0; i < words.length; ++i, j += 4) {
            words[i] = ((rgba[j + 3] << 24) | (rgba[j] << 16) | (rgba[j + 1] << 8) | rgba[j + 2]) >>> 0;
        }
        Module.zorvexLastPng = null;
    },
});
