// The page in the engines beside Chromium that phones run it in: Firefox
// (Debian's ESR, through puppeteer over WebDriver BiDi) and WebKit, which
// every iPhone browser is (WebKitGTK's MiniBrowser, through WebKitWebDriver).
// A phone's two shapes each: the page shows its progress, a game starts, a
// tap (WebKitGTK's driver has only a mouse: a click) on a token makes the
// move on that token, and once loaded the page starts again with the server
// gone: both keep a service worker for http://127.0.0.1. Everything else
// about the page is checked in Chromium only.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { PNG } from 'pngjs';

import { launchFirefox } from './lib/browser.mjs';
import { QUEUE, START, cell } from './lib/game.mjs';
import { diff } from './lib/pixels.mjs';
import { serve } from './lib/server.mjs';
import { WEB_DIR } from './lib/session.mjs';
import { centre, firefoxTab, grabEach, settled, state, waitFor } from './lib/tab.mjs';
import { launchWebKit } from './lib/webkit.mjs';

const SHAPES = [
  { shape: 'on its side', width: 844, height: 390 },
  { shape: 'held upright', width: 390, height: 844 },
];

// Mean difference per channel (0..255) of a token whose digit changed, or
// the next number's place when the queue moved up: several; a part held
// still moves by a few at most.
const MOVED = 3;

function loadingShown() {
  const bar = document.getElementById('loading-bar');
  if (!bar) return false;  // the page is not there yet
  const percent = Number(bar.getAttribute('aria-valuenow'));
  const text = document.getElementById('loading-text').textContent;
  return document.getElementById('loading').checkVisibility() && percent > 0 && { percent, text };
}

const loadingGone = () => !document.getElementById('loading').checkVisibility();

async function keptOffline() {
  const r = await navigator.serviceWorker.getRegistration();
  return Boolean(r && r.active && r.active.state === 'activated');
}

// ENGINE_SHOTS=folder keeps what each engine showed at each step.
async function snap(tab, step) {
  const dir = process.env.ENGINE_SHOTS;
  if (!dir) return;
  const { width, height } = await tab.run(() => ({ width: innerWidth, height: innerHeight }));
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, `${tab.name}-${width}x${height}-${step}.png`), PNG.sync.write(await tab.screenshot()));
}

async function menu(tab) {
  await state(tab, 'running');
  await settled(tab);
}

// An action, then the first frame drawn after it.
async function drawnAfter(tab, what, action) {
  const before = await tab.run(() => window.vessurin.presented);
  await action();
  await waitFor(tab, what, (n) => window.vessurin.presented > n, [before]);
}

// A press, and then the frames it set off until they stop.
async function pressAndSettle(tab, g) {
  const p = await centre(tab, g);
  await drawnAfter(tab, 'a frame after the press', () => tab.press(p.x, p.y));
  await settled(tab);
}

async function pollParts(tab, parts, test, what, timeout = 30_000) {
  const end = Date.now() + timeout;
  for (;;) {
    const now = await grabEach(tab, parts);
    if (test(now)) return;
    if (Date.now() > end) throw new Error(`${tab.name}: ${what} did not come in ${timeout} ms`);
    await new Promise((r) => setTimeout(r, 150));
  }
}

// A token of the bottom row, pressed where it shows: its digit changes, and
// so does the next number (8 to 5, as the queue moves up; only the queue's
// first place is looked at, which stays whole however the page arranges the
// game's parts). A press that lands on another token changes the next number
// but leaves this token as it was, in the known game: the pointer is
// elsewhere (on SPIEL STARTEN's place) when its pixels are taken, so not
// even a mouse's hover look is on it unless the press is.
async function moveOnToken(tab) {
  const token = cell(4, 10);
  const at = await centre(tab, token);
  const next = { ...QUEUE, h: QUEUE.w };
  const before = await grabEach(tab, [token, next]);
  if (tab.touch) {
    await tab.run(() => {
      window.__touches = 0;
      addEventListener('touchstart', () => ++window.__touches, true);
    });
  }
  await tab.press(at.x, at.y);
  await pollParts(
    tab,
    [token, next],
    ([t, q]) => diff(t, before[0]) > MOVED && diff(q, before[1]) > MOVED,
    `the move on the token at column 4, row 10 (${Math.round(at.x)}, ${Math.round(at.y)})`,
  );
  if (tab.touch) assert.ok((await tab.run(() => window.__touches)) > 0, 'the tap reached the page as no touch');
}

// The page dealing a known game: seed 106, whose first move on the token
// at column 4 of the bottom row clears nothing (tests/play found it), so
// that token changes only when it is pressed. The seed is set as the page
// starts, in a copy of the page: WebDriver has no way in before its scripts.
const SEEDED = {
  '/index.html': Buffer.from(
    fs.readFileSync(path.join(WEB_DIR, 'index.html'), 'utf8').replace('<head>', '<head>\n<script>window.vessurinTestSeed = 106;</script>'),
  ),
};

async function playsAndStartsOffline(tab) {
  const srv = await serve(WEB_DIR, { hold: ['/vessurin.wasm'], overrides: SEEDED });
  try {
    await tab.goto(srv.url + '/index.html');
    await srv.arrived('/vessurin.wasm');
    const bar = await waitFor(tab, 'the progress bar moving', loadingShown);
    assert.match(bar.text, /^Wird geladen … \d+ %$/);
    assert.ok(bar.percent < 100, `the bar is full at ${bar.percent} % without the program`);
    await snap(tab, '1-loading');
    srv.release('/vessurin.wasm');
    await menu(tab);
    assert.ok(await tab.run(loadingGone), 'the loading screen stays over the game');
    // The copy for offline is made once the page has all it draws.
    await waitFor(tab, 'an active service worker', keptOffline);

    await snap(tab, '2-menu');
    // Only a game has tokens to move and a queue of next numbers: the move
    // shows that one started (the menu and the board are arranged apart on
    // an upright phone, so the button's place is not compared).
    await pressAndSettle(tab, START);
    await snap(tab, '3-game');
    await moveOnToken(tab);
    await snap(tab, '4-moved');

    // The page loaded offline is a new one: the old one's note is gone.
    await tab.run(() => (window.__loadedBefore = true));
    await srv.close();
    await tab.goto(srv.url + '/index.html');
    await waitFor(tab, 'a first frame offline', () => !window.__loadedBefore && window.vessurin?.state === 'running' && window.vessurin.presented > 0);
    await snap(tab, '5-offline');
  } finally {
    await srv.close();
  }
}

// All four side by side: most of a check is the game's animations.
describe('other engines', { concurrency: true }, () => {
  describe('Firefox', { concurrency: true }, () => {
    let browser;
    before(async () => {
      browser = await launchFirefox();
    });
    after(() => browser?.close());
    for (const { shape, width, height } of SHAPES) {
      test(`${width}x${height}, ${shape}: progress, a game, a tap on a token, offline`, { timeout: 180_000 }, async () => {
        const tab = await firefoxTab(browser, { width, height });
        try {
          await playsAndStartsOffline(tab);
        } finally {
          await tab.close();
        }
      });
    }
  });

  describe('WebKitGTK', { concurrency: true }, () => {
    for (const { shape, width, height } of SHAPES) {
      test(`${width}x${height}, ${shape}: progress, a game, a click on a token, offline`, { timeout: 180_000 }, async () => {
        const tab = await launchWebKit();
        try {
          await tab.resize(width, height);
          await playsAndStartsOffline(tab);
        } finally {
          await tab.close();
        }
      });
    }
  });
});
