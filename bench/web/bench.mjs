// The web page's costs in headless Chromium, side by side with a bare page
// that draws one full-size picture every animation frame (bare.html):
//
//   node bench/web/bench.mjs [--runs 3] [--web-dir build-web]
//
// Each run starts a browser of its own, for the game's page or the bare one,
// in turn, and the CPU time of all that browser's processes is read from
// /proc before and after each stretch. Medians of the runs are printed as one
// table, with every run's figure beside them.
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

import { launch } from '../../tests/browser/lib/browser.mjs';
import { START, cell, click, middle, waitSettled } from '../../tests/browser/lib/game.mjs';
import { serve } from '../../tests/browser/lib/server.mjs';
import { watchFirstFrame } from './first_frame_watch.mjs';
import { treeSeconds } from './proc_cpu.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { values: opt } = parseArgs({
  options: {
    runs: { type: 'string', default: process.env.RUNS ?? '3' },
    'web-dir': { type: 'string', default: process.env.WEB_DIR ?? path.join(here, '../../build-web') },
    'menu-seconds': { type: 'string', default: '10' },
    'play-seconds': { type: 'string', default: '30' },
  },
});
const RUNS = Number(opt.runs);
const WEB_DIR = path.resolve(opt['web-dir']);
const MENU_S = Number(opt['menu-seconds']);
const PLAY_S = Number(opt['play-seconds']);
const CLICK_EVERY_MS = 1200;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const counter = (page) => page.evaluate(() => (window.vessurin ?? window.bare).presented);

async function cpuPercent(pid, seconds, during = () => sleep(seconds * 1000)) {
  const t0 = performance.now();
  const c0 = treeSeconds(pid);
  await during();
  const c1 = treeSeconds(pid);
  return ((c1 - c0) / ((performance.now() - t0) / 1000)) * 100;
}

// Frames drawn per second from 3.25 s to 5.75 s after a press on the start
// button: the game's board fill, token after token, runs from 3 s to 6 s.
async function fillRate(page) {
  const samples = await page.evaluate(async () => {
    const got = [];
    const end = performance.now() + 7000;
    while (performance.now() < end) {
      got.push([performance.now(), (window.vessurin ?? window.bare).presented]);
      await new Promise((r) => setTimeout(r, 50));
    }
    return got;
  }).catch((e) => {
    throw new Error(`sampling frames: ${e.message}`);
  });
  const pressed = await page.evaluate(() => window.__pressedAt);
  const at = (t) => {
    const i = samples.findIndex(([s]) => s >= t);
    return samples[i];
  };
  const [a, b] = [at(pressed + 3250), at(pressed + 5750)];
  return ((b[1] - a[1]) * 1000) / (b[0] - a[0]);
}

async function oneRun(server, kind) {
  const browser = await launch();
  try {
    const pid = browser.process().pid;
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.evaluateOnNewDocument(watchFirstFrame);
    await page.goto(server.url + (kind === 'game' ? '/' : '/bare.html'));
    await page.waitForFunction(() => window.__firstFrame !== undefined, { timeout: 60_000 });
    const firstFrame = await page.evaluate(() => window.__firstFrame);

    // The menu once the intro is over; the bare page after as long.
    if (kind === 'game') await waitSettled(page, { quietMs: 2000, timeout: 60_000 });
    else await sleep(5000);
    const menu = await cpuPercent(pid, MENU_S);

    // The press that starts a game, and the fill that follows it.
    const sampling = fillRate(page);
    sampling.catch(() => {}); // seen below; a failed press must not leave it unhandled
    await sleep(100);
    await click(page, middle(START));
    const fps = await sampling;
    if (kind === 'game') await waitSettled(page, { quietMs: 1000, timeout: 60_000 }).catch(() => {});

    // Playing: a press on a cell of the board every 1.2 s, the cells from a
    // fixed seed, the same in every run and for both pages.
    let seed = 20261217;
    const pick = (n) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return Math.floor((seed / 2147483648) * n);
    };
    const play = await cpuPercent(pid, PLAY_S, async () => {
      const end = performance.now() + PLAY_S * 1000;
      while (performance.now() < end) {
        const next = performance.now() + CLICK_EVERY_MS;
        await click(page, middle(cell(pick(10), pick(11))));
        await sleep(Math.max(0, next - performance.now()));
      }
    });
    return { firstFrame, menu, fps, play };
  } finally {
    await browser.close();
  }
}

function bytesUnder(dir, keep = () => true) {
  let sum = 0;
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) sum += keep(p) ? bytesUnder(p, keep) : 0;
    else sum += fs.statSync(p).size;
  }
  return sum;
}

const gzipped = (f) => zlib.gzipSync(fs.readFileSync(path.join(WEB_DIR, f)), { level: 9 }).length;

async function main() {
  if (!fs.existsSync(path.join(WEB_DIR, 'index.html'))) throw new Error(`${WEB_DIR}/index.html is missing: make web builds it`);
  const server = await serve(WEB_DIR, { extra: { '/bare.html': path.join(here, 'bare.html') } });
  const runs = { game: [], bare: [] };
  try {
    for (let i = 0; i < RUNS; i++) {
      for (const kind of ['game', 'bare']) {
        process.stderr.write(`run ${i + 1}/${RUNS}, ${kind} page... `);
        const r = await oneRun(server, kind);
        runs[kind].push(r);
        process.stderr.write(`${JSON.stringify(r, (k, v) => (typeof v === 'number' ? Math.round(v * 10) / 10 : v))}\n`);
      }
    }
  } finally {
    await server.close();
  }

  const kib = (n) => (n / 1024).toFixed(1);
  const pick = (kind, k) => runs[kind].map((r) => r[k]);
  const show = (xs, digits) => `${median(xs).toFixed(digits)} (${xs.map((x) => x.toFixed(digits)).join(', ')})`;
  const verdict = (ok) => (ok ? 'yes' : 'NO');
  const m = (kind, k) => median(pick(kind, k));

  const code = gzipped('vessurin.wasm') + gzipped('vessurin.js');
  const art1 = bytesUnder(path.join(WEB_DIR, 'gfx'), (p) => path.basename(p) !== '2x');
  const art2 = bytesUnder(path.join(WEB_DIR, 'gfx/2x'));

  const rows = [
    ['measure', 'game page', 'bare page', 'target', 'met'],
    ['settled menu, CPU % of a core', show(pick('game', 'menu'), 1), show(pick('bare', 'menu'), 1), '<= 2', verdict(m('game', 'menu') <= 2)],
    [`playing (a press every 1.2 s), CPU % of a core`, show(pick('game', 'play'), 1), show(pick('bare', 'play'), 1),
      '<= half the bare page', verdict(m('game', 'play') <= m('bare', 'play') / 2)],
    ['frames drawn per second in the fill', show(pick('game', 'fps'), 1), show(pick('bare', 'fps'), 1), '>= 55', verdict(m('game', 'fps') >= 55)],
    ['navigation to first frame, ms', show(pick('game', 'firstFrame'), 0), show(pick('bare', 'firstFrame'), 0),
      '<= 1.5 x the bare page', verdict(m('game', 'firstFrame') <= 1.5 * m('bare', 'firstFrame'))],
    ['vessurin.wasm + vessurin.js gzip -9, KiB', kib(code), '', '<= 200', verdict(code <= 200 * 1024)],
    ['art 1x (gfx/ less gfx/2x/), KiB', kib(art1), '', '', ''],
    ['art 2x (gfx/2x/), KiB', kib(art2), '', '', ''],
  ];
  const widths = rows[0].map((_, i) => Math.max(...rows.map((r) => r[i].length)));
  console.log(`\n${RUNS} runs each, alternated; medians, every run in brackets. ${WEB_DIR}`);
  for (const r of rows) console.log(r.map((c, i) => c.padEnd(widths[i])).join(' | ').trimEnd());
}

await main();
