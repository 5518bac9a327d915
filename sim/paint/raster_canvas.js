// The browser's side of the canvas painter (sim/paint/raster_canvas.cpp), an Emscripten JavaScript
// library. Colours arrive as 0xAARRGGBB.
//
// A raster is not a canvas of the screen's size: it is the list of what was drawn on it, painted
// onto a canvas only when something reads it (a pixel, a PNG of it), and then only over the
// rectangle read; a blit from it adds what was drawn on it so far to the target's list. A frame at
// 3840x2160 of which only the panel is wanted paints the panel's rectangle and nothing else. Each
// operation paints exactly as it would on the whole screen: the canvas read is the screen's moved
// by whole pixels. clear() paints the whole raster with the opaque backdrop, so it drops every
// operation before it.
//
// An image (a texture) is a canvas made once from its pixels. Images decoded from a PNG file
// share their record with the page's other runs while the page keeps the file: the canvas made
// from the pixels is made once, and of the tinted canvases the latest few are kept.
//
// Entries are numbered from 1 in zorvexCanvases; 0 stands for none.
//
// What the page sets on the Module before a run:
//   Module.zorvexDecodedPng(bytes) -> {width, height, rgba} | null
//       the PNG file's record, its un-premultiplied RGBA bytes as the browser decoded them ahead
//       (the browser decodes only asynchronously); the painter keeps its canvases on the record.
//       null or no function: the file loads no texture.
//   Module.zorvexPicturesInMemory = true
//       writePng keeps its picture as a canvas only and writes no file.
//   Module.zorvexPictureWidth = N (with zorvexPicturesInMemory)
//       a picture wider than N pixels is kept painted at N pixels wide, its height in step:
//       each operation drawn scaled, which costs what a picture of that size does. The picture's
//       own texts (the sheet's labels; not those of the tiles blitted onto it) are drawn at
//       least zorvexSmallestText pixels high, last, on a dark band, each kept clear of the next
//       on its line (its ratio left out, or the text narrowed, where it would reach it); the
//       canvas's zorvexLabels lists them: {text, left, top, right, bottom} in its pixels.
//   Module.zorvexBackdrop = an image (a canvas or an ImageBitmap)
//       the backdrop every raster starts with, in place of the preview's bands: the image
//       scaled to cover the raster, centred (a player's screenshot of the game).
//   Module.zorvexTextAsDrawn = true (with zorvexPictureWidth)
//       the picture's texts are drawn scaled as the rest: a screen shown small, as it is.
//   Module.zorvexPicturesTiled = true (with zorvexPicturesInMemory)
//       a picture at 1:1 is kept unpainted, as what was drawn on it: {width, height, tiled: true,
//       paint(x, y, w, h) -> a canvas of that rectangle}, so that a page paints only the parts
//       in sight, each in a task of its own, of a picture too large to paint at once.
// What a run leaves there:
//   Module.zorvexPictures[path] = the canvas (or the tiled picture) of each picture writePng
//   wrote to that path.

mergeInto(LibraryManager.library, {
    $zorvexCanvases: {next: 1, live: {}, scratch: null},
    $zorvexSmallestText: 11,

    $zorvexCss: function(argb) {
        argb >>>= 0;
        return 'rgba(' + ((argb >>> 16) & 255) + ',' + ((argb >>> 8) & 255) + ',' + (argb & 255) +
               ',' + (argb >>> 24) / 255 + ')';
    },

    // A canvas of the size with its 2D context; null when the browser cannot make it.
    $zorvexNewCanvas: function(width, height) {
        try {
            var canvas;
            if (typeof document !== 'undefined') {
                canvas = document.createElement('canvas');
                canvas.width = width;
                canvas.height = height;
            } else {
                canvas = new OffscreenCanvas(width, height);
            }
            var context = canvas.getContext('2d');
            if (!context || canvas.width !== width || canvas.height !== height) return null;
            return {canvas: canvas, context: context};
        } catch (e) {
            return null;
        }
    },

    $zorvexAdd__deps: ['$zorvexCanvases'],
    $zorvexAdd: function(entry) {
        var id = zorvexCanvases.next++;
        zorvexCanvases.live[id] = entry;
        return id;
    },

    // The context text is measured with, its font that of the raster being drawn.
    $zorvexMeasure__deps: ['$zorvexCanvases', '$zorvexNewCanvas'],
    $zorvexMeasure: function(font) {
        if (!zorvexCanvases.scratch) zorvexCanvases.scratch = zorvexNewCanvas(1, 1).context;
        var c = zorvexCanvases.scratch;
        if (c.font !== font) c.font = font;
        return c;
    },

    // The raster's rectangle (x, y, w, h) painted: a canvas of w x h, or, scaled by scale (below
    // 1), of that size rounded up.
    $zorvexPaint__deps: ['$zorvexNewCanvas', '$zorvexDrawGrown'],
    $zorvexPaint: function(raster, x, y, w, h, scale) {
        scale = scale || 1;
        var made = zorvexNewCanvas(Math.ceil(w * scale), Math.ceil(h * scale));
        if (!made) return null;
        var c = made.context;
        // Painted smaller, the raster's own texts (not those of what was blitted onto it) stay
        // readable: none is drawn under zorvexSmallestText pixels high.
        var area = {x: x, y: y, w: w, h: h, font: '', grown: [],
                    textScale: Module.zorvexTextAsDrawn ? 1 : scale};
        if (scale !== 1) c.scale(scale, scale);
        c.translate(-x, -y);
        for (var i = 0; i < raster.ops.length; ++i) raster.ops[i](c, area);
        made.canvas.zorvexLabels = zorvexDrawGrown(c, area, scale);
        return made.canvas;
    },

    // The grown texts, each on its line (one baseline) up to the next one's left edge, or the
    // picture's right edge, their bands apart: the whole text if it fits, else its first word (a
    // sheet label's size without its ratio), else that narrowed to the room.
    $zorvexDrawGrown: function(c, area, scale) {
        var grown = area.grown.slice().sort(function(a, b) {
            return a.baseline - b.baseline || a.x - b.x;
        });
        var drawn = [];
        for (var i = 0; i < grown.length; ++i) {
            var text = grown[i];
            var next = grown[i + 1];
            var edge = next && next.baseline === text.baseline ? next.x : area.x + area.w;
            // In the text's own units: its band reaches 2 past each end, 4 more keep them apart.
            var room = (edge - text.x) / text.grow - 8;
            c.font = text.font;
            var shown = text.text;
            var width = c.measureText(shown).width;
            if (width > room && shown.indexOf(' ') > 0) {
                shown = shown.slice(0, shown.indexOf(' '));
                width = c.measureText(shown).width;
            }
            width = Math.max(1, Math.min(width, room));
            text.draw(shown, width);
            var top = text.baseline - text.height;
            drawn.push({text: shown, left: (text.x - 2 * text.grow - area.x) * scale,
                        top: (top - area.y) * scale,
                        right: (text.x + (width + 2) * text.grow - area.x) * scale,
                        bottom: (top + text.height * 1.25 * text.grow - area.y) * scale});
        }
        return drawn;
    },

    zorvex_canvas_create__deps: ['$zorvexAdd'],
    zorvex_canvas_create: function(width, height) {
        return zorvexAdd({width: width, height: height, ops: [], font: '', ascent: 0, descent: 0});
    },

    zorvex_canvas_release__deps: ['$zorvexCanvases'],
    zorvex_canvas_release: function(id) {
        delete zorvexCanvases.live[id];
    },

    // The backdrop: count bands, band n filling rows tops[n] to tops[n + 1] (the last to the
    // bottom) with colours[n]. Only the bands of the rows read are painted.
    zorvex_canvas_backdrop__deps: ['$zorvexCanvases', '$zorvexCss'],
    zorvex_canvas_backdrop: function(id, tops, colours, count) {
        var raster = zorvexCanvases.live[id];
        var top = HEAP32.slice(tops >> 2, (tops >> 2) + count);
        var colour = HEAPU32.slice(colours >> 2, (colours >> 2) + count);
        var bottom = raster.height;
        var picture = Module.zorvexBackdrop;
        if (picture) {
            var cover = Math.max(raster.width / picture.width, raster.height / picture.height);
            var w = picture.width * cover, h = picture.height * cover;
            raster.ops = [function(c) {
                c.drawImage(picture, (raster.width - w) / 2, (raster.height - h) / 2, w, h);
            }];
            return;
        }
        raster.ops = [function(c, area) {
            var end = area.y + area.h;
            for (var n = 0; n < count; ++n) {
                var from = Math.max(top[n], area.y);
                var to = Math.min(n + 1 < count ? top[n + 1] : bottom, end);
                if (from >= to) continue;
                c.fillStyle = zorvexCss(colour[n]);
                // Painted smaller, a band's edge falls between pixels: each reaches under the
                // next, which paints over it, so that no seam shows between them.
                c.fillRect(area.x, from, area.w, to - from + (to < end ? 1 : 0));
            }
        }];
    },

    zorvex_canvas_fill__deps: ['$zorvexCanvases', '$zorvexCss'],
    zorvex_canvas_fill: function(id, x, y, w, h, argb) {
        var style = zorvexCss(argb);
        zorvexCanvases.live[id].ops.push(function(c) {
            c.fillStyle = style;
            c.fillRect(x, y, w, h);
        });
    },

    zorvex_canvas_ring__deps: ['$zorvexCanvases', '$zorvexCss'],
    zorvex_canvas_ring: function(id, ox, oy, ow, oh, ix, iy, iw, ih, argb) {
        var style = zorvexCss(argb);
        zorvexCanvases.live[id].ops.push(function(c) {
            c.fillStyle = style;
            c.beginPath();
            c.rect(ox, oy, ow, oh);
            if (iw > 0 && ih > 0) c.rect(ix, iy, iw, ih);
            c.fill('evenodd');
        });
    },

    // An image of the size, its canvas to be made from its pixels; 0 when it cannot be.
    zorvex_image_create__deps: ['$zorvexAdd'],
    zorvex_image_create: function(width, height) {
        return zorvexAdd({record: {width: width, height: height, rgba: null}});
    },

    // The PNG file as the page decoded it: an image, and its size; 0 when it did not decode.
    zorvex_png_decode__deps: ['$zorvexAdd'],
    zorvex_png_decode: function(bytes, size, width, height) {
        var find = Module.zorvexDecodedPng;
        var record = find ? find(HEAPU8.subarray(bytes, bytes + size)) : null;
        if (!record) return 0;
        HEAP32[width >> 2] = record.width;
        HEAP32[height >> 2] = record.height;
        return zorvexAdd({record: record});
    },

    // The decoded image's pixels as un-premultiplied 0xAARRGGBB words.
    zorvex_image_pixels__deps: ['$zorvexCanvases'],
    zorvex_image_pixels: function(id, argb) {
        var record = zorvexCanvases.live[id].record;
        if (!record.argb) {
            var rgba = record.rgba;
            var words = new Uint32Array(rgba.length >> 2);
            for (var i = 0, j = 0; i < words.length; ++i, j += 4) {
                words[i] = ((rgba[j + 3] << 24) | (rgba[j] << 16) | (rgba[j + 1] << 8) |
                            rgba[j + 2]) >>> 0;
            }
            record.argb = words;
        }
        HEAPU32.set(record.argb, argb >> 2);
    },

    // 1 when the image has its canvas in this tint (0xFFFFFFFF: untinted) already.
    zorvex_image_has_canvas__deps: ['$zorvexCanvases'],
    zorvex_image_has_canvas: function(id, tint) {
        var record = zorvexCanvases.live[id].record;
        return record.canvases && record.canvases[tint >>> 0] ? 1 : 0;
    },

    // Makes the image's canvas in this tint from un-premultiplied 0xAARRGGBB words. 0 when the
    // browser cannot.
    $zorvexKeptTints: 8,

    zorvex_image_make_canvas__deps: ['$zorvexCanvases', '$zorvexNewCanvas', '$zorvexKeptTints'],
    zorvex_image_make_canvas: function(id, tint, pixels) {
        var record = zorvexCanvases.live[id].record;
        var made = zorvexNewCanvas(record.width, record.height);
        if (!made) return 0;
        var image = new ImageData(record.width, record.height);
        var data = image.data;
        var words = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + record.width * record.height);
        for (var i = 0, j = 0; i < words.length; ++i, j += 4) {
            var p = words[i];
            data[j] = (p >>> 16) & 255;
            data[j + 1] = (p >>> 8) & 255;
            data[j + 2] = p & 255;
            data[j + 3] = p >>> 24;
        }
        made.context.putImageData(image, 0, 0);
        if (!record.canvases) {
            record.canvases = {};
            record.tints = [];
        }
        // A player dragging a colour picker makes a tint at every step: only the latest few
        // are kept, and the untinted canvas.
        tint >>>= 0;
        if (tint !== 0xFFFFFFFF) {
            record.tints.push(tint);
            if (record.tints.length > zorvexKeptTints) delete record.canvases[record.tints.shift()];
        }
        record.canvases[tint] = made.canvas;
        return 1;
    },

    // placement: cx, cy, rad, dw, dh, tw, th, u0, v0, u1, v1
    // (sim/paint/raster_shared.h's TurnedTexture)
    zorvex_canvas_texture__deps: ['$zorvexCanvases'],
    zorvex_canvas_texture: function(id, image, tint, placement) {
        var source = zorvexCanvases.live[image].record.canvases[tint >>> 0];
        var p = HEAPF64.slice(placement >> 3, (placement >> 3) + 11);
        zorvexCanvases.live[id].ops.push(function(c) {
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
        });
    },

    // Sets the raster's font and returns its ascent; its descent goes to *descent.
    zorvex_canvas_font__deps: ['$zorvexCanvases', '$zorvexMeasure'],
    zorvex_canvas_font: function(id, face, height, descent) {
        var raster = zorvexCanvases.live[id];
        var name = UTF8ToString(face);
        var font = height + 'px ' +
                   (name ? '"' + name.replace(/["\\]/g, '\\$&') + '", monospace' : 'monospace');
        if (raster.font !== font) {
            var m = zorvexMeasure(font).measureText('M');
            raster.font = font;
            raster.ascent = m.fontBoundingBoxAscent;
            raster.descent = m.fontBoundingBoxDescent;
        }
        HEAPF64[descent >> 3] = raster.descent;
        return raster.ascent;
    },

    $zorvexText: function(codepoints, count) {
        var text = '';
        for (var i = 0; i < count; i += 4096) {
            var part = HEAPU32.subarray((codepoints >> 2) + i,
                                        (codepoints >> 2) + Math.min(count, i + 4096));
            text += String.fromCodePoint.apply(null, part);
        }
        return text;
    },

    // Draws a run of text at its pen position in the raster's font and returns its advance.
    // outline: the 2-pixel black stroke under the glyphs, in the run's alpha.
    zorvex_canvas_text__deps: ['$zorvexCanvases', '$zorvexCss', '$zorvexText', '$zorvexMeasure',
                               '$zorvexSmallestText'],
    zorvex_canvas_text: function(id, codepoints, count, x, baseline, argb, outline) {
        var raster = zorvexCanvases.live[id];
        var text = zorvexText(codepoints, count);
        var font = raster.font;
        var style = zorvexCss(outline ? ((argb >>> 24) << 24) >>> 0 : argb);
        var height = parseFloat(font);
        // At most WIDTH wide (narrowed by the browser) when given.
        var draw = function(c, shown, width) {
            c.textBaseline = 'alphabetic';
            if (outline) {
                c.lineWidth = 2;
                c.lineJoin = 'round';
                c.strokeStyle = style;
                if (width === undefined) c.strokeText(shown, x, baseline);
                else c.strokeText(shown, x, baseline, width);
            } else {
                c.fillStyle = style;
                if (width === undefined) c.fillText(shown, x, baseline);
                else c.fillText(shown, x, baseline, width);
            }
        };
        raster.ops.push(function(c, area) {
            var grow = area.textScale < 1 ? zorvexSmallestText / (height * area.textScale) : 1;
            if (grow > 1) {
                // Grown from its top left, down over what is drawn under it, on a dark band, once
                // all the rest is drawn.
                area.grown.push({x: x, baseline: baseline, height: height, grow: grow, font: font,
                                 text: text, draw: function(shown, width) {
                    c.save();
                    c.translate(x, baseline - height);
                    c.scale(grow, grow);
                    c.translate(-x, height - baseline);
                    c.font = font;
                    c.fillStyle = 'rgba(0,0,0,0.7)';
                    c.fillRect(x - 2, baseline - height, width + 4, height * 1.25);
                    draw(c, shown, width);
                    c.restore();
                }});
                return;
            }
            if (area.font !== font) {
                c.font = font;
                area.font = font;
            }
            draw(c, text);
        });
        return zorvexMeasure(font).measureText(text).width;
    },

    // box: left, top, right, bottom of the run's ink in the raster's font, then its advance. 0
    // when it has no ink.
    zorvex_canvas_ink__deps: ['$zorvexCanvases', '$zorvexText', '$zorvexMeasure'],
    zorvex_canvas_ink: function(id, codepoints, count, x, baseline, box) {
        var font = zorvexCanvases.live[id].font;
        var m = zorvexMeasure(font).measureText(zorvexText(codepoints, count));
        var b = HEAPF64.subarray(box >> 3, (box >> 3) + 5);
        b[0] = x - m.actualBoundingBoxLeft;
        b[1] = baseline - m.actualBoundingBoxAscent;
        b[2] = x + m.actualBoundingBoxRight;
        b[3] = baseline + m.actualBoundingBoxDescent;
        b[4] = m.width;
        return b[2] > b[0] && b[3] > b[1] ? 1 : 0;
    },

    // The source's pixels (sx, sy, w, h) as they are now, copied unchanged to (tx, ty): what was
    // drawn on the source so far is drawn again there, moved by whole pixels, into a cleared
    // rectangle, which paints each pixel as a copy would without a canvas for the copy. 1: done.
    zorvex_canvas_blit__deps: ['$zorvexCanvases'],
    zorvex_canvas_blit: function(target, source, sx, sy, w, h, tx, ty) {
        var drawn = zorvexCanvases.live[source].ops.slice();
        zorvexCanvases.live[target].ops.push(function(c) {
            c.save();
            c.beginPath();
            c.rect(tx, ty, w, h);
            c.clip();
            c.clearRect(tx, ty, w, h);
            c.translate(tx - sx, ty - sy);
            var area = {x: sx, y: sy, w: w, h: h, font: ''};
            for (var i = 0; i < drawn.length; ++i) drawn[i](c, area);
            c.restore();
        });
        return 1;
    },

    // Un-premultiplied 0xAARRGGBB, as the browser gives a pixel back; 0 when it cannot paint.
    zorvex_canvas_pixel__deps: ['$zorvexCanvases', '$zorvexPaint'],
    zorvex_canvas_pixel: function(id, x, y) {
        var painted = zorvexPaint(zorvexCanvases.live[id], x, y, 1, 1);
        if (!painted) return 0;
        var d = painted.getContext('2d').getImageData(0, 0, 1, 1).data;
        return ((d[3] << 24) | (d[0] << 16) | (d[1] << 8) | d[2]) >>> 0;
    },

    zorvex_canvas_write_png__deps: ['$zorvexCanvases', '$zorvexNewCanvas', '$zorvexPaint', '$FS'],
    zorvex_canvas_write_png: function(id, pathPointer, sx, sy, w, h, scale) {
        var path = UTF8ToString(pathPointer);
        var narrower = Module.zorvexPicturesInMemory && Module.zorvexPictureWidth > 0 &&
                       w * scale > Module.zorvexPictureWidth;
        try {
            if (Module.zorvexPicturesInMemory && Module.zorvexPicturesTiled && !narrower &&
                scale === 1) {
                var drawn = {ops: zorvexCanvases.live[id].ops.slice()};
                if (!Module.zorvexPictures) Module.zorvexPictures = {};
                Module.zorvexPictures[path] = {width: w, height: h, tiled: true,
                    paint: function(x, y, pw, ph) {
                        return zorvexPaint(drawn, sx + x, sy + y, pw, ph);
                    }};
                return 1;
            }
            if (narrower) {
                var fitted = zorvexPaint(zorvexCanvases.live[id], sx, sy, w, h,
                                         Module.zorvexPictureWidth / w);
                if (!fitted) return 0;
                if (!Module.zorvexPictures) Module.zorvexPictures = {};
                Module.zorvexPictures[path] = fitted;
                return 1;
            }
            var picture = zorvexPaint(zorvexCanvases.live[id], sx, sy, w, h);
            if (!picture) return 0;
            if (scale !== 1) {
                var made = zorvexNewCanvas(w * scale, h * scale);
                if (!made) return 0;
                made.context.imageSmoothingEnabled = false;
                made.context.drawImage(picture, 0, 0, w * scale, h * scale);
                picture = made.canvas;
            }
            if (!Module.zorvexPictures) Module.zorvexPictures = {};
            Module.zorvexPictures[path] = picture;
            if (Module.zorvexPicturesInMemory) return 1;
            var url = picture.toDataURL('image/png');
            var text = atob(url.slice(url.indexOf(',') + 1));
            var bytes = new Uint8Array(text.length);
            for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
            FS.writeFile(path, bytes);
            return 1;
        } catch (e) {
            return 0;
        }
    },
});
