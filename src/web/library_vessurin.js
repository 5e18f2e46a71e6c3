// The page's side of what the C++ code calls (page_bridge.h): drawing on
// the canvas, the pictures it draws from, the end of the game, the console
// and localStorage. The page itself (page.js) keeps the canvas, its size
// and the input in `vsPage`; the game's size and a draw's layout come from
// the program's headers, through `vsConstants` (page_constants.js).
mergeInto(LibraryManager.library, {
  vs_page_bind: function (shared) {
    vsPage.bind(shared);
  },

  // Uploaded once: the canvas keeps the picture premultiplied, as it keeps
  // everything, and blends it as straight alpha over what lies below.
  vs_page_upload: function (id, rgba, width, height) {
    // Kept as pixels until first drawn: putting every picture into a canvas
    // up front delayed the first frame by a tenth of a second, for pictures
    // that the intro does not show yet.
    var copy = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4));
    vsPage.pictures[id] = { pixels: new ImageData(copy, width, height), canvas: null };
  },

  vs_page_decoded: function (name, width, height) {
    var got = vsArt.decoded[UTF8ToString(name)];
    if (got === undefined) return -1;
    if (got === null) return 0;
    HEAP32[width >> 2] = got.image.width;
    HEAP32[height >> 2] = got.image.height;
    return 1;
  },

  vs_page_keep_decoded: function (id, name, maskBlack) {
    var got = vsArt.decoded[UTF8ToString(name)];
    vsPage.pictures[id] = { bitmap: got.image, maskBlack: maskBlack !== 0 && !got.masked, canvas: null };
  },

  // One frame's draws (PageDraw, page_bridge.h), within the given
  // game-pixel boxes, which are first cleared to black, in each part of the
  // placement (PagePart) that shows them: a part scales its rectangle of
  // the game's screen onto its rectangle of the canvas, as the desktop
  // scales the whole screen to its window. A frame painted whole clears
  // the bands around the parts too, to the page's own colour.
  // Box by box, each clipped to its own rectangle of whole canvas pixels:
  // one clip made of several rectangles is no rectangle to Skia, which then
  // masks every pixel drawn, and that cost a third more than drawing each
  // box with the draws that reach into it, some of them twice.
  vs_page_draw: function (draws, count, rects, rectCount, parts, partCount) {
    var canvas = vsPage.canvas, c = vsPage.ctx, r = HEAP32, f = HEAPF32;
    var at = vsConstants.part, stride = vsConstants.floatsPerPart;
    var gameW = vsConstants.gameW, gameH = vsConstants.gameH;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    c.imageSmoothingEnabled = true;
    for (var i = 0, b = rects >> 2; i < rectCount; ++i, b += 4) {
      if (r[b] <= 0 && r[b + 1] <= 0 && r[b + 2] >= gameW && r[b + 3] >= gameH) {
        c.fillStyle = vsPage.background;
        c.fillRect(0, 0, canvas.width, canvas.height);
        break;
      }
    }
    c.fillStyle = '#000';
    for (var p = 0, q = parts >> 2; p < partCount; ++p, q += stride) {
      var fx0 = f[q + at.fromX0], fy0 = f[q + at.fromY0], fx1 = f[q + at.fromX1], fy1 = f[q + at.fromY1];
      var tx0 = f[q + at.toX0], ty0 = f[q + at.toY0], tx1 = f[q + at.toX1], ty1 = f[q + at.toY1];
      var sx = (tx1 - tx0) / (fx1 - fx0), sy = (ty1 - ty0) / (fy1 - fy0);
      var ox = tx0 - fx0 * sx, oy = ty0 - fy0 * sy;
      for (var i = 0, b = rects >> 2; i < rectCount; ++i, b += 4) {
        var bx0 = Math.max(r[b], fx0), by0 = Math.max(r[b + 1], fy0);
        var bx1 = Math.min(r[b + 2], fx1), by1 = Math.min(r[b + 3], fy1);
        if (bx1 <= bx0 || by1 <= by0) continue;
        var x0 = Math.round(bx0 * sx + ox), y0 = Math.round(by0 * sy + oy);
        var x1 = Math.round(bx1 * sx + ox), y1 = Math.round(by1 * sy + oy);
        if (x1 <= x0 || y1 <= y0) continue;
        c.save();
        c.beginPath();
        c.rect(x0, y0, x1 - x0, y1 - y0);
        c.clip();
        c.fillRect(x0, y0, x1 - x0, y1 - y0);
        vsDrawWithin(draws, count, sx, sy, ox, oy, x0, y0, x1, y1);
        c.restore();
        c.setTransform(1, 0, 0, 1, 0, 0);
        c.globalAlpha = 1;
      }
    }
  },

  // The draws that may reach into canvas pixels [x0, x1) x [y0, y1), in
  // order, a game pixel (x, y) lying at canvas (x * sx + ox, y * sy + oy);
  // a pixel to spare for filtering. A turned draw is always drawn: the clip
  // keeps it in.
  $vsDrawWithin: function (draws, count, sx, sy, ox, oy, x0, y0, x1, y1) {
    var c = vsPage.ctx, f = HEAPF32, d = draws >> 2;
    var at = vsConstants.draw, stride = vsConstants.floatsPerDraw;
    var alpha = 1, turned = false;
    for (var n = 0; n < count; ++n, d += stride) {
      var kept = vsPage.pictures[f[d + at.picture]];
      if (!kept) continue;
      var a = f[d + at.alpha], degrees = f[d + at.degrees], solid = f[d + at.solid] !== 0;
      var x = f[d + at.x], y = f[d + at.y], hx = f[d + at.handleX], hy = f[d + at.handleY];
      var w = f[d + at.w], h = f[d + at.h];
      var dx = (x - hx) * sx + ox, dy = (y - hy) * sy + oy, dw = w * sx, dh = h * sy;
      // Elsewhere, or wholly off the screen (furniture waiting to slide in).
      if (degrees === 0 && (dx - 1 >= x1 || dy - 1 >= y1 || dx + dw + 1 <= x0 || dy + dh + 1 <= y0)) continue;
      var sX = f[d + at.srcX], sY = f[d + at.srcY], sW = f[d + at.srcW], sH = f[d + at.srcH];
      var picture = kept.canvas;
      if (!picture) {
        picture = kept.canvas = vsArt.drawable(kept);
        kept.pixels = kept.bitmap = null;
      }
      if (solid) a = 1;
      if (a !== alpha) c.globalAlpha = alpha = a;
      if (degrees !== 0) {
        // Turned about the handle in game pixels, then scaled as the part
        // scales, as SDL turns its scaled rectangle.
        var t = degrees * Math.PI / 180, cos = Math.cos(t), sin = Math.sin(t);
        c.setTransform(cos * sx, sin * sy, -sin * sx, cos * sy, x * sx + ox, y * sy + oy);
        turned = true;
        if (solid) c.fillRect(-hx, -hy, w, h);
        c.drawImage(picture, sX, sY, sW, sH, -hx, -hy, w, h);
        continue;
      }
      if (turned) {
        c.setTransform(1, 0, 0, 1, 0, 0);
        turned = false;
      }
      // Drawn solid, transparent pixels show black, as SDL copies them.
      if (solid) c.fillRect(dx, dy, dw, dh);
      c.drawImage(picture, sX, sY, sW, sH, dx, dy, dw, dh);
    }
  },
  vs_page_draw__deps: ['$vsDrawWithin'],

  vs_page_stop: function (kind, text) {
    vsPage.stop(kind === vsConstants.stop.ended ? 'ended' : 'error', UTF8ToString(text));
  },

  vs_page_warn: function (text) {
    console.warn(UTF8ToString(text));
  },

  // Base64 of the file's bytes. Storage that is blocked, full or cannot be
  // read (some private modes) is no value at all.
  vs_page_storage_read: function (key, buf, cap) {
    var value;
    try {
      value = window.localStorage.getItem(UTF8ToString(key));
      if (value === null) return -1;
      value = atob(value);
    } catch (e) {
      return -1;
    }
    for (var i = 0; i < value.length && i < cap; ++i) HEAPU8[buf + i] = value.charCodeAt(i);
    return value.length;
  },

  vs_page_storage_write: function (key, bytes, n, why, cap) {
    var binary = '';
    for (var i = 0; i < n; ++i) binary += String.fromCharCode(HEAPU8[bytes + i]);
    try {
      window.localStorage.setItem(UTF8ToString(key), btoa(binary));
      return 1;
    } catch (e) {
      stringToUTF8(String((e && e.message) || e), why, cap);
      return 0;
    }
  },
});
