// The web build in headless Chromium: what a player sees and does, checked by
// the canvas's pixels and the page's window.vessurin hooks. Every wait is
// for an event, with room to spare; nothing here measures speed.
//
//   WEB_DIR=build-web node --test tests/browser/
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { before, describe, test } from 'node:test';

import { launch } from './lib/browser.mjs';
import {
  QUEUE, QUIT, RECORD, RECORD_KEY, START, background, canvasBox, cell, click, decodeRecord, encodeRecord, grab,
  grabEach, hooks, middle, tap, until, waitChanged, waitSettled, waitState,
} from './lib/game.mjs';
import { diff } from './lib/pixels.mjs';
import { serve } from './lib/server.mjs';
import { WEB_DIR, menu, open as openIn, sharedBrowser } from './lib/session.mjs';

// Mean differences per channel (0..255) that tell a drawn thing from what
// was there: art drawn over the background moves a part by tens; a still
// part moves by a few at most, through scaling and JPEG decoding.
const DRAWN = 12;
const SAME = 6;

const browser = sharedBrowser();
const CONCURRENCY = Number(process.env.BROWSER_CHECKS_AT_ONCE ?? 4);
const open = (options = {}) => openIn(options.browser ?? browser(), options);

// A new game from the menu, by `press` (a click or a tap), until each of the
// sixty cells of rows 5..10 has shown a token and the board is at rest with
// all of them there.
async function newGame(page, bg, press) {
  await press(page, middle(START));
  const cells = [];
  for (let r = 5; r <= 10; r++) for (let c = 0; c < 10; c++) cells.push(cell(c, r));
  const empty = await bg.grabEach(cells);
  // Of `parts`, those that show the bare background now.
  const bare = async (parts) => {
    const shown = await grabEach(page, parts);
    return parts.filter((g, i) => diff(shown[i], empty[cells.indexOf(g)]) <= DRAWN);
  };
  const places = (parts) => parts.map((g) => `${g.x},${g.y}`).join(' ');
  const end = Date.now() + 60_000;
  for (let waiting = cells; (waiting = await bare(waiting)).length; ) {
    if (Date.now() > end) throw new Error(`no token came in the cells at ${places(waiting)}`);
    await new Promise((r) => setTimeout(r, 150));
  }
  await waitSettled(page);
  assert.equal(places(await bare(cells)), '', 'cells without a token on the settled board');
}

// One move by `press` on a token of the bottom row; the queue of next
// numbers moves up.
async function moveShowsInQueue(page, press) {
  const queue = await grab(page, QUEUE);
  await press(page, middle(cell(4, 10)));
  await waitChanged(page, QUEUE, queue, { min: SAME, what: 'a change of the queue of next numbers' });
}

// Side by side, each in its own browser context: most of a check's time is
// the game's own animations, which wait the same however many run.
describe('web page', { timeout: 600_000, concurrency: CONCURRENCY }, () => {
  test('the menu falls into place and then draws nothing', async () => {
    const s = await open();
    try {
      await menu(s.page);
      const bg = await background(s.context, s.server, s.page);
      const [start, quit, bgStart, bgQuit] = [await grab(s.page, START), await grab(s.page, QUIT), await bg.grab(START), await bg.grab(QUIT)];
      await bg.close();
      const drawn = Math.min(diff(start, bgStart), diff(quit, bgQuit));
      assert.ok(drawn > DRAWN, `the buttons' places look like the bare background (difference ${drawn.toFixed(1)})`);
      // The same button picture twice, only the captions differ.
      const alike = diff(start, quit);
      assert.ok(alike < drawn / 2, `the two buttons do not look alike (${alike.toFixed(1)} against ${drawn.toFixed(1)})`);
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });

  test('a click on SPIEL STARTEN fills the board and a click on a token moves the queue', async () => {
    const s = await open();
    try {
      await menu(s.page);
      const bg = await background(s.context, s.server, s.page);
      await newGame(s.page, bg, click);
      for (let r = 0; r < 4; r++) {
        const d = diff(await grab(s.page, { x: 96, y: 64 * r, w: 640, h: 64 }), await bg.grab({ x: 96, y: 64 * r, w: 640, h: 64 }));
        if (d >= SAME) {
          const shot = path.join(os.tmpdir(), `vessurin-row-${r}-${process.pid}.png`);
          await s.page.screenshot({ path: shot, captureBeyondViewport: false });
          assert.fail(`row ${r} of the board is not empty (difference ${d.toFixed(1)}; the page: ${shot}; ${JSON.stringify(await hooks(s.page))})`);
        }
      }
      await bg.close();
      await moveShowsInQueue(s.page, click);
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });

  test('taps start the game and make a move', async () => {
    const s = await open({ viewport: { width: 1024, height: 768, hasTouch: true } });
    try {
      await menu(s.page);
      const bg = await background(s.context, s.server, s.page);
      await newGame(s.page, bg, tap);
      await bg.close();
      await moveShowsInQueue(s.page, tap);
    } finally {
      await s.close();
    }
  });

  describe('best score', { concurrency: true }, () => {
    let noRecord;
    before(async () => {
      const s = await open({ record: null });
      await menu(s.page);
      noRecord = await grab(s.page, RECORD);
      await s.close();
    });

    test('a stored best score shows on the menu', async () => {
      const s = await open({ record: encodeRecord(4711) });
      try {
        await menu(s.page);
        const d = diff(await grab(s.page, RECORD), noRecord);
        assert.ok(d > SAME / 2, `the record line looks as with no record (difference ${d.toFixed(2)})`);
      } finally {
        await s.close();
      }
    });

    // A known game: dealt from seed 106, the token in column 4 of the bottom
    // row pressed over and over fills a column in nine moves (found with the
    // headless game of tests/play). Presses while the board is busy are
    // ignored, and every press is on the same token, so the page plays that
    // game however fast it runs. The presses land below the game-over
    // screen's OK button: nothing starts a new game.
    test('a lost game stores its score, and the menu shows it', async () => {
      const s = await open({ record: null, seed: 106 });
      try {
        await menu(s.page);
        await click(s.page, middle(START));
        await waitSettled(s.page);
        let stored = null;
        for (let presses = 0; stored === null && presses < 600; presses++) {
          await click(s.page, middle(cell(4, 10)));
          await new Promise((res) => setTimeout(res, 200));
          stored = await s.page.evaluate((k) => localStorage.getItem(k), RECORD_KEY);
        }
        assert.notEqual(stored, null, `no score stored after 600 presses: ${JSON.stringify(await hooks(s.page))}`);
        assert.equal(Buffer.from(stored, 'base64').length, 4, `the stored value ${stored} is not 4 bytes`);
        const score = decodeRecord(stored);
        assert.ok(score > 0, `stored score ${score}`);
        await s.page.reload();
        await menu(s.page);
        const d = diff(await grab(s.page, RECORD), noRecord);
        assert.ok(d > SAME / 2, `the record line of ${score} looks as with no record (difference ${d.toFixed(2)})`);
      } finally {
        await s.close();
      }
    });
  });

  // The canvas fills the page; on a page wider than tall the game shows in
  // its largest 4:3 part, centred, and on one taller than wide the menu's
  // column spans the width.
  test('the canvas fills the window without scroll bars, the game in its largest 4:3 part', async () => {
    const s = await open({ viewport: { width: 800, height: 600 } });
    try {
      await waitState(s.page, 'running');
      const cases = [
        { width: 800, height: 600, box: { x: 0, y: 0, width: 800, height: 600 } },
        { width: 1200, height: 600, box: { x: 200, y: 0, width: 800, height: 600 } },
        { width: 1024, height: 768, box: { x: 0, y: 0, width: 1024, height: 768 } },
        { width: 640, height: 900, column: { x: 0, width: 640 } },
      ];
      for (const { width, height, box, column } of cases) {
        await s.page.setViewport({ width, height });
        // The backing store follows the box a moment later, from the page's
        // resize observer, and the placement with the next frame: waited for too.
        await until(
          s.page,
          `the page at ${width}x${height}`,
          (w, h) => {
            const c = document.getElementById('game');
            const r = c.getBoundingClientRect();
            const stored = c.width === Math.round(w * devicePixelRatio) && c.height === Math.round(h * devicePixelRatio);
            const far = window.vessurin.toPage(1024, 768);
            return innerWidth === w && innerHeight === h && r.width === w && r.height === h && stored && far.x <= w && far.y <= h;
          },
          [width, height],
          { timeout: 10_000 },
        ).catch(() => {});  // what is off is named below
        const got = box ? await canvasBox(s.page) : await s.page.evaluate(() => {
          const [a, b] = [window.vessurin.toPage(160, 0), window.vessurin.toPage(864, 0)];
          return { x: a.x, width: b.x - a.x };
        });
        const want = box ?? column;
        for (const k of Object.keys(want)) {
          assert.ok(Math.abs(got[k] - want[k]) <= 1, `in ${width}x${height}: the game at ${JSON.stringify(got)}, expected ${JSON.stringify(want)}`);
        }
        const page = await s.page.evaluate(() => {
          const e = document.scrollingElement;
          return { sw: e.scrollWidth, sh: e.scrollHeight, iw: innerWidth, ih: innerHeight };
        });
        assert.ok(page.sw <= page.iw && page.sh <= page.ih, `in ${width}x${height} the page scrolls: ${JSON.stringify(page)}`);
      }
    } finally {
      await s.close();
    }
  });

  // A real device scale, as a screen gives it: puppeteer's emulated one
  // leaves the canvas's device-pixel-content-box in CSS pixels. The game
  // starts from the 1x art at any scale; a dense screen then fetches the 2x
  // art and draws from it. Nothing else is fetched, by the page or by the
  // service worker keeping its offline copy.
  for (const scale of [1, 2]) {
    test(`a device pixel ratio of ${scale} loads the ${scale}x art`, async () => {
      const dense = await launch({ args: [`--force-device-scale-factor=${scale}`, '--window-size=1024,768'] });
      const s = await open({ browser: dense, viewport: null });
      try {
        await waitState(s.page, 'running');
        assert.equal(await s.page.evaluate(() => devicePixelRatio), scale);
        await until(s.page, `the ${scale}x art`, (k) => window.vessurin.artScale === k, [scale], { timeout: 180_000 });
        await until(s.page, 'an active service worker', async () => (await navigator.serviceWorker.ready).active?.state === 'activated');
        const twice = s.server.requests.filter((u) => u.startsWith('/gfx/2x/'));
        if (scale === 2) assert.ok(twice.length > 0, `no request under gfx/2x/: ${s.server.requests.join(' ')}`);
        else assert.deepEqual(twice, []);
        const store = await s.page.$eval('#game', (c) => {
          const r = c.getBoundingClientRect();
          return [c.width / r.width, c.height / r.height];
        });
        assert.deepEqual(store, [scale, scale]);
      } finally {
        await s.close();
        await dense.close();
      }
    });
  }

  test('a damaged gfx/token.png stops the page with a German message naming it', async () => {
    const whole = fs.readFileSync(path.join(WEB_DIR, 'gfx/token.png'));
    const s = await open({ overrides: { '/gfx/token.png': whole.subarray(0, whole.length >> 1) } });
    try {
      await waitState(s.page, 'error');
      const shown = await s.page.$eval('#message', (m) => ({ text: m.innerText, visible: m.checkVisibility() }));
      assert.ok(shown.visible, '#message is hidden');
      assert.match(shown.text, /Das Spiel kann nicht starten\.\s+Die Datei gfx\/token\.png ist beschädigt\./);
      assert.equal((await hooks(s.page)).message, 'Die Datei gfx/token.png ist beschädigt.');
    } finally {
      await s.close();
    }
  });

  // What the program cannot get over, a turn that throws or an abort, is
  // said in German like every other stop, the program's own words after it.
  test('a fault in the running program stops the page with a German message', async () => {
    const faults = {
      'a turn that throws': () => {
        window._vs_turn = () => {
          throw new Error('kaputt');
        };
      },
      'an abort': () => {
        try {
          abort('kaputt');
        } catch (e) {}  // it throws after telling the page
      },
    };
    for (const [what, fault] of Object.entries(faults)) {
      const s = await open();
      try {
        await waitState(s.page, 'running');
        await until(s.page, 'a first frame', () => window.vessurin.presented > 0);
        await s.page.evaluate(fault);
        await waitState(s.page, 'error');
        const shown = await s.page.$eval('#message', (m) => ({ text: m.innerText, visible: m.checkVisibility() }));
        assert.ok(shown.visible, `${what}: #message is hidden`);
        assert.match(shown.text, /^Das Spiel kann nicht weiterlaufen\.\s+Fehler im Programm: .*kaputt/, what);
      } finally {
        await s.close();
      }
    }
  });

  // A PNG whose chunks are sound, checksums and all, but whose image data
  // is not deflate: only decoding finds that, and here the browser decodes.
  test('a gfx/token.png that only decoding finds damaged stops the page too', async () => {
    const png = Buffer.from(fs.readFileSync(path.join(WEB_DIR, 'gfx/token.png')));
    const idat = png.indexOf('IDAT');
    const len = png.readUInt32BE(idat - 4);
    png.fill(0xff, idat + 6, idat + 4 + len);  // past the zlib header: no deflate block has type 3
    png.writeUInt32BE(zlib.crc32(png.subarray(idat, idat + 4 + len)), idat + 4 + len);
    const s = await open({ overrides: { '/gfx/token.png': png } });
    try {
      await waitState(s.page, 'error');
      assert.equal((await hooks(s.page)).message, 'Die Datei gfx/token.png ist beschädigt.');
    } finally {
      await s.close();
    }
  });

  // The browser decodes the art the page draws; the program's own decoders,
  // held to the desktop's pixels by the unit tests, are the yardstick. The
  // JPEG decoders round differently, by up to 3 (measured); the PNGs drawn
  // over the background carry that along, and nothing more.
  // A console picture with exact black in it, which must show what lies
  // below as the program's decoding shows it.
  const blackConsole = async () => {
    const page = await browser().newPage();
    try {
      const url = await page.evaluate(() => {
        const c = document.createElement('canvas');
        c.width = 512;
        c.height = 768;
        const g = c.getContext('2d');
        g.fillStyle = '#456';
        g.fillRect(0, 0, 512, 768);
        g.fillStyle = '#000';
        g.fillRect(40, 40, 432, 688);
        return c.toDataURL('image/jpeg', 0.9);
      });
      return { '/gfx/console.jpg': Buffer.from(url.split(',')[1], 'base64') };
    } finally {
      await page.close();
    }
  };
  for (const [scale, what, overrides] of [[1, '1x art'], [2, '2x art'], [1, 'a console with black in it', blackConsole]]) {
    test(`the browser's decoding draws the program's menu (${what})`, async () => {
      const served = overrides && (await overrides());
      // Side by side: most of the time is the intro's.
      const menus = await Promise.all(['', '?decode=program'].map(async (query) => {
        const s = await open({ viewport: { width: 1024, height: 768, deviceScaleFactor: scale }, query, overrides: served });
        try {
          // The 2x art arrives after the first frame, and may take over
          // after the menu has settled at 1x on a busy machine.
          await until(s.page, `the ${scale}x art`, (k) => window.vessurin.artScale === k, [scale], { timeout: 180_000 });
          await menu(s.page);
          // As base64: millions of numbers one by one take the protocol long.
          const pixels = await s.page.$eval('#game', (c) => {
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let text = '';
            for (let i = 0; i < d.length; i += 0x8000) text += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
            return btoa(text);
          });
          return Buffer.from(pixels, 'base64');
        } finally {
          await s.close();
        }
      }));
      // Where one decoder rounds a pixel to exact black and the other not,
      // only one masks it: such pixels are near black in the other, and few.
      const [a, b] = menus;
      const peak = (p, i) => Math.max(p[i], p[i + 1], p[i + 2]);
      let apart = 0;
      for (let i = 0; i < a.length; i += 4) {
        const most = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
        if (most <= 3) continue;
        assert.ok(Math.min(peak(a, i), peak(b, i)) <= 3, `the decodings differ by ${most} at pixel ${i / 4}`);
        ++apart;
      }
      assert.ok(apart <= (overrides ? 2000 : 0), `${apart} pixels are masked in one decoding only`);
    });
  }

  test('Escape ends the game with a message and a button that starts it again', async () => {
    const s = await open();
    try {
      await menu(s.page);
      await s.page.keyboard.press('Escape');
      await waitState(s.page, 'ended');
      const shown = await s.page.$eval('#message', (m) => m.checkVisibility());
      assert.ok(shown, '#message is hidden');
      assert.ok(await s.page.$('#restart'), 'no #restart');
      await s.page.click('#restart');
      await waitState(s.page, 'running');
    } finally {
      await s.close();
    }
  });

  test('once loaded, the game starts again with the network gone', async () => {
    const srv = await serve(WEB_DIR);
    const s = await open({ server: srv });
    try {
      await waitState(s.page, 'running');
      await until(s.page, 'an active service worker', async () => (await navigator.serviceWorker.ready).active?.state === 'activated');
      // The bare background is fetched while there is a server to fetch it from.
      const bg = await background(s.context, s.server, s.page);
      await s.page.setOfflineMode(true);
      await srv.close();
      await s.page.reload();
      await menu(s.page);
      await newGame(s.page, bg, click);
      await bg.close();
      assert.equal((await hooks(s.page)).state, 'running');
    } finally {
      await s.close();
      await srv.close().catch(() => {});
    }
  });
});
