// One page in any engine, behind the few calls the checks of
// engines.test.mjs need: go to an address, run a function in the page, a
// screenshot of the viewport, a pointer at a place. Firefox's comes from
// puppeteer over WebDriver BiDi, WebKitGTK's from lib/webkit.mjs; both are
// waited on alike, by polling the page's hooks.
import { PNG } from 'pngjs';

import { corners, pageRect, pagePoints } from './aim.mjs';
import { readHooks, restingFor } from './game.mjs';
import { crop } from './pixels.mjs';

// A page of its own browser context (its own storage and service workers),
// touched by a finger. Each in a window of its own: Firefox gives a tab
// behind another no animation frames.
export async function firefoxTab(browser, { width, height }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage({ type: 'window' });
  await page.setViewport({ width, height, hasTouch: true });
  return {
    name: 'Firefox',
    touch: true,
    goto: (url) => page.goto(url, { waitUntil: 'domcontentloaded' }),
    run: (fn, ...args) => page.evaluate(fn, ...args),
    screenshot: async () => PNG.sync.read(Buffer.from(await page.screenshot({ type: 'png', captureBeyondViewport: false }))),
    press: (x, y) => page.touchscreen.tap(x, y),
    close: () => context.close(),
  };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Until fn, run in the page, gives something true, which it returns. A page
// on its way in may fail a script now and then: its last failure is named.
export async function waitFor(tab, what, fn, args = [], timeout = 60_000) {
  const end = Date.now() + timeout;
  let failed = '';
  for (;;) {
    const got = await tab.run(fn, ...args).catch((e) => {
      failed = `; the last script failed: ${e.message}`;
      return false;
    });
    if (got) return got;
    if (Date.now() > end) {
      const now = await tab.run(readHooks).then(JSON.stringify, () => '?');
      throw new Error(`${tab.name}: ${what} did not come in ${timeout} ms; window.vessurin = ${now}${failed}`);
    }
    await sleep(100);
  }
}

// The game rests: the canvas shows what only input would change, and no
// 2x art is on its way (lib/game.mjs's waitSettled, in any engine). A
// loaded browser may draw nothing for seconds in the middle of a change of
// screens: no quiet spell tells that from the end of one.
export const settled = (tab) => waitFor(tab, 'the game at rest', restingFor, [true, 0, '__settled']);

export const state = (tab, s) => waitFor(tab, `state '${s}'`, (want) => window.vessurin?.state === want, [s]);

// The centre of a part of the game on the page.
export async function centre(tab, g) {
  const [p] = await tab.run(pagePoints, [[g.x + g.w / 2, g.y + g.h / 2]]);
  return p;
}

// The parts' pixels, cut from one screenshot of the viewport.
export async function grabEach(tab, parts) {
  const points = await tab.run(pagePoints, parts.flatMap((g) => corners(g)));
  const rects = parts.map((g, i) => pageRect(points.slice(2 * i, 2 * i + 2)));
  const [shot, cssWidth] = await Promise.all([tab.screenshot(), tab.run(() => innerWidth)]);
  const k = shot.width / cssWidth;
  return rects.map((r) => crop(shot, Math.round(r.x * k), Math.round(r.y * k), Math.round(r.width * k), Math.round(r.height * k)));
}
