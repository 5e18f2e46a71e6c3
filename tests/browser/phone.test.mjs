// The page under fingers and in windows that change shape: every tap and
// click lands where it is aimed, whatever moved the canvas since; a finger
// aims before it moves a token; and Chromium would install the page as an app.
//
//   WEB_DIR=build-web node --test tests/browser/phone.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { PNG } from 'pngjs';

import { launch } from './lib/browser.mjs';
import {
  QUEUE, START, aim, cell, click, grab, grabEach, middle, resized, tap, until, waitChanged, waitPixels,
  waitSettled, waitState,
} from './lib/game.mjs';
import { crop, diff } from './lib/pixels.mjs';
import { serve } from './lib/server.mjs';
import { WEB_DIR, menu, open as openIn, sharedBrowser } from './lib/session.mjs';

// As in web.test.mjs: a part with art drawn over it moves by tens, a still
// part by a few at most.
const DRAWN = 12;
const SAME = 6;

const browser = sharedBrowser();
const open = (options) => openIn(browser(), options);

// Seed 106 deals a board on which a first move of the token at (4, 10) or
// (5, 10) clears nothing: only the token pressed changes.
const SEED = 106;
const BOARD = [];
for (let r = 5; r <= 10; r++) for (let c = 0; c < 10; c++) BOARD.push(cell(c, r));
const name = (g) => `(${(g.x - 96) / 64}, ${g.y / 64})`;

// Two cells of the board compared: at a fractional scale one may come out
// a pixel larger than the other.
function apart(a, b) {
  const [w, h] = [Math.min(a.width, b.width), Math.min(a.height, b.height)];
  return diff(crop(a, 0, 0, w, h), crop(b, 0, 0, w, h));
}

// A new game by `press`: once the game rests again, every cell of row 5
// shows a token, unlike the empty top row. (Cells are compared on the
// game's own screen: held upright, the menu and the board are arranged
// differently, so no picture taken before the game would line up.)
async function newGame(s, press) {
  const row = BOARD.slice(0, 10);
  const top = row.map((g) => cell((g.x - 96) / 64, 0));
  await press(s.page, middle(START));
  await waitSettled(s.page);
  const [filled, empty] = [await grabEach(s.page, row), await grabEach(s.page, top)];
  const bare = row.filter((g, i) => apart(filled[i], empty[i]) <= DRAWN).map(name);
  assert.deepEqual(bare, [], 'cells of row 5 without a token once the new game rests');
}

// The cells of the board that look different in `after`.
const changed = (before, after) => BOARD.filter((g, i) => diff(before[i], after[i]) > SAME).map(name);

// Fingers on the page by the DevTools protocol, as a touch screen reports
// them: each event lists every finger still down after it.
async function fingers(page) {
  const cdp = await page.createCDPSession();
  const send = (type, down) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: down });
  return {
    at: async (g) => aim(page, middle(g)),
    start: (down) => send('touchStart', down),
    move: (down) => send('touchMove', down),
    end: (down = []) => send('touchEnd', down),
    cancel: () => send('touchCancel', []),
  };
}

describe('the page under fingers', { timeout: 240_000, concurrency: 3 }, () => {
  // The canvas moves without changing its size when one side of the
  // viewport changes (a phone's bars, a narrowed window): the press must
  // follow it.
  const reshaped = [
    { what: 'a phone held upright as its bars show', from: [390, 844], to: [390, 800], press: tap },
    { what: 'a phone on its side as the window narrows', from: [844, 390], to: [800, 390], press: tap },
    { what: 'a laptop window narrowed', from: [1280, 800], to: [1200, 800], press: click },
  ];
  for (const { what, from, to, press } of reshaped) {
    test(`${what}, ${from.join('x')} to ${to.join('x')}: a press moves the token aimed at`, async () => {
      const touch = press === tap;
      const viewport = (w, h) => ({ width: w, height: h, hasTouch: touch, isMobile: touch });
      const s = await open({ seed: SEED, viewport: viewport(...from) });
      try {
        await menu(s.page);
        await newGame(s, press);
        await s.page.setViewport(viewport(...to));
        await resized(s.page, ...to);
        if (!touch) {
          // The mouse off the board: no token hovered before or after.
          const off = await aim(s.page, { x: 1000, y: 20 });
          await s.page.mouse.move(off.x, off.y);
        }
        await waitSettled(s.page);
        const before = await grabEach(s.page, BOARD);
        const queue = await grab(s.page, QUEUE);
        await press(s.page, middle(cell(4, 10)));
        await waitChanged(s.page, QUEUE, queue, { min: SAME, what: 'a move' });
        await waitSettled(s.page);
        assert.deepEqual(changed(before, await grabEach(s.page, BOARD)), ['(4, 10)']);
        assert.deepEqual(s.errors, []);
      } finally {
        await s.close();
      }
    });
  }

  // One game: the finger aims and moves, then every way a gesture ends
  // without a move. Each leaves the token as it was, and nothing hovered.
  test('a finger aims: the token under it is hovered and follows it, the move is on the lift, nothing stays hovered', async () => {
    // Bands left and right of the canvas, to lift a finger on.
    const s = await open({ seed: SEED, viewport: { width: 1200, height: 768, hasTouch: true } });
    try {
      await menu(s.page);
      await newGame(s, tap);
      const f = await fingers(s.page);
      const [a, b] = [cell(4, 10), cell(5, 10)];
      const [plainA, plainB] = await grabEach(s.page, [a, b]);
      const queue = await grab(s.page, QUEUE);
      const back = (g, look, what) => waitPixels(s.page, g, (p) => diff(p, look) <= SAME, { what });

      await f.start([{ id: 1, ...(await f.at(a)) }]);
      await waitChanged(s.page, a, plainA, { min: SAME, what: `the hover look of ${name(a)} under the finger` });
      await waitSettled(s.page);
      assert.ok(diff(await grab(s.page, QUEUE), queue) <= SAME, 'a token moved as the finger came down');
      await f.move([{ id: 1, ...(await f.at(b)) }]);
      await waitChanged(s.page, b, plainB, { min: SAME, what: `the hover look following the finger to ${name(b)}` });
      await back(a, plainA, `${name(a)} losing its hover look`);

      await f.end();
      await waitChanged(s.page, QUEUE, queue, { min: SAME, what: 'the move on the lift' });
      await waitSettled(s.page);
      const moved = await grab(s.page, b);
      assert.ok(diff(moved, plainB) > SAME, `${name(b)} did not change on the lift`);
      assert.ok(diff(await grab(s.page, a), plainA) <= SAME, `${name(a)} changed`);

      // The moved token shows no hover look: a finger on it brings one.
      const canvas = await aim(s.page, { x: 0, y: 0 });
      const band = { x: canvas.x / 2, y: (await f.at(b)).y };
      const offBoard = await aim(s.page, { x: 960, y: 40 });
      const endings = [
        { how: 'lifted on the band beside the canvas', end: async () => (await f.move([{ id: 1, ...band }]), f.end()) },
        { how: 'lifted on the canvas off the board', end: async () => (await f.move([{ id: 1, ...offBoard }]), f.end()) },
        { how: 'taken away by the browser', end: () => f.cancel() },
        {
          how: 'joined by a second finger',
          end: async () => {
            const [pa, pb] = [await f.at(a), await f.at(b)];
            await f.start([{ id: 1, ...pb }, { id: 2, ...pa }]);
            await back(b, moved, `${name(b)} losing its hover look as a second finger comes`);
            await f.end([{ id: 2, ...pa }]);  // the first finger lifts over its token...
            await f.end();                    // ...and then the second over its own
          },
        },
      ];
      const settledQueue = await grab(s.page, QUEUE);
      for (const { how, end } of endings) {
        await f.start([{ id: 1, ...(await f.at(b)) }]);
        // (None comes to a token that kept its hover look from the lift.)
        await waitChanged(s.page, b, moved, { min: SAME, what: `the hover look of ${name(b)} (then ${how})` });
        await end();
        await back(b, moved, `${name(b)} without its hover look once the finger was ${how}`);
        await waitSettled(s.page);
        assert.ok(diff(await grab(s.page, QUEUE), settledQueue) <= SAME, `a move when the finger was ${how}`);
        assert.ok(diff(await grab(s.page, a), plainA) <= SAME, `${name(a)} changed when the finger was ${how}`);
      }
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });
});

// Chromium's own test of whether the page could be installed as an app. The
// headless shell leaves that test out, so this one check runs the full
// browser, in its profile's own context (a private one is never installable).
test('Chromium finds the page installable, and its icons are what the manifest says', { timeout: 120_000 }, async () => {
  const full = await launch({ full: true });
  const srv = await serve(WEB_DIR);
  try {
    const page = await full.newPage();
    await page.goto(srv.url + '/');
    await waitState(page, 'running');
    await until(page, 'an active service worker', async () => (await navigator.serviceWorker.ready).active?.state === 'activated');
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    // What that leaves unchecked: each icon is as large as the manifest says,
    // and the maskable one is opaque to its corners, as a phone cuts its own
    // shape out of it.
    const manifest = JSON.parse(fs.readFileSync(path.join(WEB_DIR, 'manifest.webmanifest'), 'utf8'));
    for (const icon of manifest.icons) {
      const png = PNG.sync.read(fs.readFileSync(path.join(WEB_DIR, icon.src)));
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
      if (icon.purpose !== 'maskable') continue;
      for (const [x, y] of [[0, 0], [png.width - 1, 0], [0, png.height - 1], [png.width - 1, png.height - 1]]) {
        assert.equal(png.data[(y * png.width + x) * 4 + 3], 255, `${icon.src} is not opaque at ${x}, ${y}`);
      }
    }
  } finally {
    await full.close();
    await srv.close();
  }
});
