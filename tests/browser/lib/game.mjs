// The game's screen as the tests see it: places in game pixels (1024x768),
// mapped onto the page where the page shows them (window.vessurin.toPage,
// in either arrangement), and waits on the page's hooks.
import { BLANK } from './server.mjs';
import { crop, diff, shot } from './pixels.mjs';

export const W = 1024;
export const H = 768;

// Where the screens put things (game pixels): the menu's buttons stand at
// x 160..864, the start button where the game-over screen has its OK; the
// record line is centred on x 512 with its base line near y 450; the board's
// cells are 64 pixels from (96, 0), rows 5 to 10 filled by a new game; the
// score display's queue of next numbers stands at x 928, from y 376, one
// token every 80 pixels.
export const START = { x: 160, y: 500, w: 704, h: 64 };
export const QUIT = { x: 160, y: 600, w: 704, h: 64 };
export const RECORD = { x: 160, y: 405, w: 704, h: 60 };
export const QUEUE = { x: 928, y: 376, w: 64, h: 384 };
export const cell = (c, r) => ({ x: 96 + 64 * c, y: 64 * r, w: 64, h: 64 });
export const middle = (g) => ({ x: g.x + g.w / 2, y: g.y + g.h / 2 });

export const RECORD_KEY = 'vessurin/highscore.dat';

// The desktop file's bytes: one little-endian int32, here in base64.
export const encodeRecord = (n) => {
  const b = Buffer.alloc(4);
  b.writeInt32LE(n);
  return b.toString('base64');
};
export const decodeRecord = (text) => Buffer.from(text, 'base64').readInt32LE(0);

// Where the whole game's screen shows on a page wider than tall: the
// largest 4:3 box in the canvas, centred.
export async function canvasBox(page) {
  return page.evaluate((w, h) => {
    const a = window.vessurin.toPage(0, 0);
    const b = window.vessurin.toPage(w, h);
    return { x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y };
  }, W, H);
}

// Game points as the page shows them now, in either arrangement; aim() is
// one of them, what a press aims at.
export const placed = (page, points) =>
  page.evaluate((ps) => ps.map((p) => window.vessurin.toPage(p.x, p.y)), points);

// Game rectangles as page rectangles, each within one part of the screen:
// its far corner, which may lie on the edge of the next part, is found
// from its near corner and its middle, both within its own.
async function pageRects(page, gs) {
  const corners = await placed(page, gs.flatMap((g) => [{ x: g.x, y: g.y }, { x: g.x + g.w / 2, y: g.y + g.h / 2 }]));
  return gs.map((g, i) => {
    const [a, m] = [corners[2 * i], corners[2 * i + 1]];
    const b = { x: 2 * m.x - a.x, y: 2 * m.y - a.y };
    return { x: Math.ceil(a.x), y: Math.ceil(a.y), width: Math.floor(b.x) - Math.ceil(a.x), height: Math.floor(b.y) - Math.ceil(a.y) };
  });
}

export async function grab(page, g) {
  return shot(page, (await pageRects(page, [g]))[0]);
}

// Several parts at once, cut from one screenshot of the box around them:
// one round trip to the browser instead of one each. `from` is the page to
// shoot, when another page lays out what `page` shows in the same places.
export async function grabEach(page, parts, from = page) {
  const rects = await pageRects(page, parts);
  const x = Math.min(...rects.map((r) => r.x));
  const y = Math.min(...rects.map((r) => r.y));
  const width = Math.max(...rects.map((r) => r.x + r.width)) - x;
  const height = Math.max(...rects.map((r) => r.y + r.height)) - y;
  const whole = await shot(from, { x, y, width, height });
  const k = whole.width / width;  // device pixels per CSS pixel
  return rects.map((r) =>
    crop(whole, Math.round((r.x - x) * k), Math.round((r.y - y) * k), Math.round(r.width * k), Math.round(r.height * k)));
}

export const aim = async (page, g) => (await placed(page, [g]))[0];

export async function click(page, g) {
  const p = await aim(page, g);
  await page.mouse.click(p.x, p.y);
}

export async function tap(page, g) {
  const p = await aim(page, g);
  await page.touchscreen.tap(p.x, p.y);
}

// Field by field: the page may well keep them as getters.
// In the page, in any engine: the game's hooks as plain data (null before
// the page's scripts have made them).
export function readHooks() {
  const v = window.vessurin;
  return v ? {
    state: v.state, frames: v.frames, presented: v.presented, artScale: v.artScale, resting: v.resting,
    artComing: v.artComing, message: v.message,
  } : null;
}

export const hooks = (page) => page.evaluate(readHooks);

// Until fn(...args), run in the page, gives something true. Polled from a
// timer in the page, not from animation frames, which would have every
// waiting page render sixty times a second. A throw counts as not yet (the
// page's scripts may still be on their way): puppeteer's poller, when the
// function throws, stops without a word and the wait runs into its
// time-out. args go into the page as JSON.
export async function until(page, what, fn, args = [], { timeout = 60_000 } = {}) {
  const guarded = `(async () => {
    try {
      return await (${fn})(...${JSON.stringify(args)});
    } catch (e) {
      return false;
    }
  })()`;
  try {
    await page.waitForFunction(guarded, { timeout, polling: 100 });
  } catch (e) {
    if (e?.name !== 'TimeoutError') throw e;
    const last = await Promise.race([
      page.evaluate(fn, ...args).then((v) => `it gave ${JSON.stringify(v)}`, (err) => `it failed: ${err.message}`),
      new Promise((r) => setTimeout(() => r('it did not answer'), 5000)),
    ]);
    const now = await hooks(page).then(JSON.stringify, () => '?');
    throw new Error(`${what} did not come in ${timeout} ms (${last}); window.vessurin = ${now}`);
  }
}

export const waitState = (page, state, timeout = 60_000) =>
  until(page, `state '${state}'`, (s) => window.vessurin?.state === s, [state], { timeout });

// In the page: whether the canvas shows what only input would change (the
// game said so of the frame shown), with no 2x art on its way unless
// `withArt` is false, and has for `quietMs`. Its note is kept under `key`.
export function restingFor(withArt, quietMs, key) {
  const v = window.vessurin;
  if (!v || !v.resting || (withArt && v.artComing)) {
    delete window[key];
    return false;
  }
  const now = performance.now();
  const w = window[key];
  if (!w || w.n !== v.presented) {
    window[key] = { n: v.presented, t: now };
    return quietMs <= 0;
  }
  return now - w.t >= quietMs;
}

// Until the game rests: what the canvas shows changes only by input
// (window.vessurin.resting), and no 2x art is on its way, which would
// sharpen it; art: false for a check that holds the 2x art back. quietMs:
// as long again at rest (the benchmarks' idle loop takes 2 s to begin).
let settles = 0;
export function waitSettled(page, { art = true, quietMs = 0, timeout = 60_000 } = {}) {
  // Its own note in the page: two waits at once must not share one.
  const key = `__settle${++settles}`;
  const what = `the game at rest${art ? ' with its art' : ''}${quietMs ? ` for ${quietMs} ms` : ''}`;
  return until(page, what, restingFor, [art, quietMs, key], { timeout });
}

// Until the page has taken a viewport of w x h: the canvas's backing store
// is that size, set as the page tells the game (input to it, so that a
// settle wait after this one waits for the new size's frame).
export const resized = (page, w, h, timeout = 10_000) =>
  until(page, `the page at ${w}x${h}`, (w, h) => {
    const c = document.getElementById('game');
    return innerWidth === w && innerHeight === h &&
      c.width === Math.round(w * devicePixelRatio) && c.height === Math.round(h * devicePixelRatio);
  }, [w, h], { timeout });

// Polls a part of the screen until test(picture) holds.
export async function waitPixels(page, g, test, { timeout = 60_000, what = 'the picture' } = {}) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await grab(page, g);
    if (test(last)) return last;
    await new Promise((r) => setTimeout(r, 150));
  }
  throw new Error(`${what} did not come in ${timeout} ms`);
}

export async function waitChanged(page, g, before, { min = 4, timeout = 60_000, what } = {}) {
  return waitPixels(page, g, (p) => diff(p, before) > min, { timeout, what });
}

// The bare background where the canvas stands, drawn by a plain <img> in a
// second page of the same size: what a part of the screen shows when the
// game draws nothing over it.
export async function background(context, server, page) {
  const [box, viewport, scale] = [await canvasBox(page), page.viewport(), (await hooks(page)).artScale];
  const ref = await context.newPage();
  try {
    await ref.setViewport(viewport);
    await ref.goto(server.url + BLANK);
    const src = `${server.url}/gfx/${scale === 2 ? '2x/' : ''}background.jpg`;
    await ref.evaluate(async (b, s) => {
      document.body.style.cssText = 'margin:0;background:#000';
      const img = new Image();
      img.src = s;
      img.style.cssText = `position:absolute;left:${b.x}px;top:${b.y}px;width:${b.width}px;height:${b.height}px`;
      document.body.append(img);
      await img.decode();
    }, box, src);
    return {
      grab: async (g) => (await grabEach(page, [g], ref))[0],
      grabEach: (parts) => grabEach(page, parts, ref),
      close: () => ref.close(),
    };
  } catch (e) {
    await ref.close();
    throw e;
  }
}

// Puts a best score into the origin's storage before the game is opened.
export async function seedRecord(page, server, value) {
  await page.goto(server.url + BLANK);
  await page.evaluate((k, v) => (v === null ? localStorage.removeItem(k) : localStorage.setItem(k, v)), RECORD_KEY, value);
}
