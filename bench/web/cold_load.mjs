// A first visit to the page on a slow phone network, and a second one once
// the service worker holds the game:
//
//   node bench/web/cold_load.mjs [--runs 3] [--web-dir build-web] [--filmstrip DIR]
//
// The page is served by scripts/serve-web.py, as by `make web-run`, and the
// network slowed by the DevTools protocol (150 ms round trip, 1.6 Mbit/s
// down, 750 kbit/s up), for the page and its service worker. Each visit
// is cold: a new browser context, so no cache, no service worker. Printed for
// each screen: first contentful paint, the intro's first frame on the canvas
// (window.vessurin.presented leaving 0), the time the 2x art takes over
// (window.vessurin.artScale reaching 2) and the bytes that had arrived by the
// first frame. Medians of the runs, every run in brackets. With --filmstrip,
// one more visit on the ratio-3 phone leaves a screenshot every 0.5 s there.
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';

import { launch } from '../../tests/browser/lib/browser.mjs';
import { serveWeb } from '../../tests/browser/lib/serve_web.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { values: opt } = parseArgs({
  options: {
    runs: { type: 'string', default: process.env.RUNS ?? '3' },
    'web-dir': { type: 'string', default: process.env.WEB_DIR ?? path.join(here, '../../build-web') },
    filmstrip: { type: 'string' },
  },
});
const RUNS = Number(opt.runs);
const WEB_DIR = path.resolve(opt['web-dir']);

// Throughputs in bytes a second.
const NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const PHONE = { width: 844, height: 390, isMobile: true, hasTouch: true, isLandscape: true };
const PROFILES = [
  { name: 'phone 844 x 390, ratio 2', viewport: { ...PHONE, deviceScaleFactor: 2 }, dense: true },
  { name: 'phone 844 x 390, ratio 3', viewport: { ...PHONE, deviceScaleFactor: 3 }, dense: true, art2xGoal: 10_000 },
  { name: 'laptop 1280 x 800, ratio 1', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 }, dense: false },
];
const SECOND_VISIT = PROFILES[1];
const GOALS = { fcp: 1000, firstFrame: 3000, secondFirstFrame: 1000 };
// Far longer than any of it takes on this network.
const WAIT_MS = 120_000;

// Set in every document before its own scripts: when the first contentful
// paint, the first frame and the 2x art's taking over happened, each seen at
// the next animation frame.
function watchLoad() {
  const seen = (window.__load = {});
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) if (e.name === 'first-contentful-paint') seen.fcp ??= e.startTime;
  }).observe({ type: 'paint', buffered: true });
  const look = () => {
    const v = window.vessurin;
    if (v && v.presented >= 1) seen.firstFrame ??= performance.now();
    // Drawn from the first frame on, the 2x art takes over with it.
    if (v && v.artScale === 2 && seen.firstFrame !== undefined) seen.art2x ??= performance.now();
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

// Every byte the page's session receives, with the time it arrived (the
// protocol's clock) and the offset from that clock to the page's.
function countBytes(cdp) {
  const chunks = [];
  const finished = new Map();
  const clock = {};
  cdp.on('Network.requestWillBeSent', (e) => {
    if (e.type === 'Document' && clock.offsetMs === undefined) clock.offsetMs = e.wallTime * 1000 - e.timestamp * 1000;
  });
  cdp.on('Network.dataReceived', (e) => chunks.push([e.requestId, e.timestamp * 1000, e.encodedDataLength]));
  cdp.on('Network.loadingFinished', (e) => finished.set(e.requestId, [e.timestamp * 1000, e.encodedDataLength]));
  // Bytes arrived by the page's time `t` (ms since its time origin `origin`):
  // a finished response's whole size with its headers, an unfinished one's
  // chunks so far.
  return (origin, t) => {
    const at = origin + t - clock.offsetMs;
    let sum = 0;
    const done = new Set();
    for (const [id, [when, bytes]] of finished) {
      if (when <= at) {
        sum += bytes;
        done.add(id);
      }
    }
    for (const [id, when, bytes] of chunks) if (!done.has(id) && when <= at) sum += bytes;
    return sum;
  };
}

// The service worker's downloads are slowed as much, though on a network
// of their own: Chromium slows a worker's only by a rule set on the worker
// (the page's conditions leave them at full speed), and each worker is held
// at its start until its rule is set. For the whole browser, once.
async function throttleServiceWorkers(browser) {
  const { offline, ...rest } = NETWORK;
  const rule = { offline, matchedNetworkConditions: [{ urlPattern: '', ...rest }] };
  const cdp = await browser.target().createCDPSession();
  cdp.on('Target.attachedToTarget', async ({ sessionId }) => {
    const worker = cdp.connection().session(sessionId);
    await worker?.send('Network.enable').catch(() => {});
    await worker?.send('Network.emulateNetworkConditionsByRule', rule).catch(() => {});
    await worker?.send('Runtime.runIfWaitingForDebugger').catch(() => {});
  });
  await cdp.send('Target.setAutoAttach', {
    autoAttach: true, waitForDebuggerOnStart: true, flatten: true, filter: [{ type: 'service_worker' }],
  });
}

async function openPage(browser, profile) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('request', (r) => {
    if (r.url().includes('/gfx/2x/')) page.asked2x = true;
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', NETWORK);
  await page.setViewport(profile.viewport);
  await page.evaluateOnNewDocument(watchLoad);
  return { context, page, bytesBy: countBytes(cdp) };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const loadTimes = (page) => page.evaluate(() => ({ ...window.__load, origin: performance.timeOrigin }));

const until = async (test, ms) => {
  for (const end = performance.now() + ms; !test() && performance.now() < end; ) await sleep(50);
};

// A page that stops, or never draws, ends the benchmark saying how it stood.
async function firstFrame(page) {
  const drawn = () => window.__load.firstFrame !== undefined || window.vessurin?.state === 'error';
  await page.waitForFunction(drawn, { timeout: WAIT_MS }).catch(() => {});
  const seen = await page.evaluate(() => ({ drawn: window.__load.firstFrame !== undefined, page: window.vessurin }));
  if (!seen.drawn) throw new Error(`no first frame, the page's hooks: ${JSON.stringify(seen.page)}`);
}

async function visit(page, url, profile) {
  page.asked2x = false;
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: WAIT_MS });
  await firstFrame(page);
  // The paint timing is reported a little after the paint.
  await page.waitForFunction(() => window.__load.fcp !== undefined, { timeout: 10_000 }).catch(() => {});
  if (profile.dense) {
    // A screen the 2x art is not for never asks for it.
    await until(() => page.asked2x, 5000);
    if (page.asked2x) await page.waitForFunction(() => window.__load.art2x !== undefined, { timeout: WAIT_MS }).catch(() => {});
  }
  return loadTimes(page);
}

async function coldRun(browser, url, profile) {
  const { context, page, bytesBy } = await openPage(browser, profile);
  try {
    const t = await visit(page, url, profile);
    return { fcp: t.fcp, firstFrame: t.firstFrame, art2x: t.art2x, bytes: bytesBy(t.origin, t.firstFrame) };
  } finally {
    await context.close();
  }
}

// A first visit, left until the service worker has kept every file, then the
// page loaded again on the same network.
async function secondVisitRun(browser, url, profile) {
  const { context, page } = await openPage(browser, profile);
  try {
    await visit(page, url, profile);
    const kept = await page.evaluate(() => navigator.serviceWorker.ready.then(() => performance.now()));
    await page.reload({ waitUntil: 'domcontentloaded', timeout: WAIT_MS });
    await firstFrame(page);
    const t = await loadTimes(page);
    return { kept, firstFrame: t.firstFrame, art2x: t.art2x };
  } finally {
    await context.close();
  }
}

async function filmstrip(browser, url, profile, dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const { context, page } = await openPage(browser, profile);
  try {
    const start = performance.now();
    page.asked2x = false;
    const going = page.goto(url, { waitUntil: 'domcontentloaded', timeout: WAIT_MS });
    // Until a second after the first frame, or after the 2x art's taking
    // over where it is fetched; 30 s at most.
    let over;
    for (let step = 1; step <= 60 && !(over && step > over + 2); step++) {
      await sleep(Math.max(0, start + step * 500 - performance.now()));
      // Named for when it was taken: a screenshot of a busy page can take
      // longer than a step.
      const name = `${((performance.now() - start) / 1000).toFixed(2).padStart(5, '0')}s.png`;
      await page.screenshot({ path: path.join(dir, name) }).catch(() => {}); // none before the first paint
      const seen = await page.evaluate(() => window.__load).catch(() => undefined);
      const done = seen?.firstFrame !== undefined && (seen.art2x !== undefined || (!page.asked2x && step >= 10));
      if (done) over ??= step;
    }
    await going;
    const seen = await loadTimes(page);
    const when = (t) => (t === undefined ? 'never' : `${(t / 1000).toFixed(2)} s`);
    const times = `first contentful paint ${when(seen.fcp)}, first frame ${when(seen.firstFrame)}, 2x art ${when(seen.art2x)}\n`;
    fs.writeFileSync(path.join(dir, 'times.txt'), times);
    process.stderr.write(`  ${times}`);
  } finally {
    await context.close();
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function row(name, runs, key, { digits = 0, scale = 1, goal, unit = '' } = {}) {
  const xs = runs.map((r) => r[key]);
  if (xs.some((x) => x === undefined)) {
    const shown = xs.map((x) => (x === undefined ? 'never' : (x * scale).toFixed(digits)));
    return [name, `(${shown.join(', ')})`, goal === undefined ? '' : `<= ${goal}${unit}`, goal === undefined ? '' : 'NO'];
  }
  const m = median(xs) * scale;
  const cell = `${m.toFixed(digits)} (${xs.map((x) => (x * scale).toFixed(digits)).join(', ')})`;
  if (goal === undefined) return [name, cell, '', ''];
  return [name, cell, `<= ${goal}${unit}`, m <= goal ? 'yes' : 'NO'];
}

async function main() {
  if (!fs.existsSync(path.join(WEB_DIR, 'index.html'))) throw new Error(`${WEB_DIR}/index.html is missing: make web builds it`);
  const server = await serveWeb(WEB_DIR);
  const url = `${server.url}/`;
  const browser = await launch();
  await throttleServiceWorkers(browser);
  const cold = new Map(PROFILES.map((p) => [p, []]));
  const second = [];
  const fmt = (r) => JSON.stringify(r, (k, v) => (typeof v === 'number' ? Math.round(v) : v));
  try {
    for (let i = 0; i < RUNS; i++) {
      for (const profile of PROFILES) {
        process.stderr.write(`run ${i + 1}/${RUNS}, first visit, ${profile.name}... `);
        const r = await coldRun(browser, url, profile);
        cold.get(profile).push(r);
        process.stderr.write(`${fmt(r)}\n`);
      }
      process.stderr.write(`run ${i + 1}/${RUNS}, second visit, ${SECOND_VISIT.name}... `);
      const r = await secondVisitRun(browser, url, SECOND_VISIT);
      second.push(r);
      process.stderr.write(`${fmt(r)}\n`);
    }
    if (opt.filmstrip) {
      process.stderr.write(`filmstrip, ${SECOND_VISIT.name}, into ${opt.filmstrip}\n`);
      await filmstrip(browser, url, SECOND_VISIT, path.resolve(opt.filmstrip));
    }
  } finally {
    await browser.close();
    await server.close();
  }

  if (RUNS === 0) return;
  const rows = [['measure', 'ms (every run)', 'goal', 'met']];
  for (const [profile, runs] of cold) {
    rows.push([`${profile.name}, first visit`, '', '', '']);
    rows.push(row('  first contentful paint', runs, 'fcp', { goal: GOALS.fcp }));
    rows.push(row('  first frame', runs, 'firstFrame', { goal: GOALS.firstFrame }));
    if (profile.dense) rows.push(row('  2x art drawn', runs, 'art2x', { goal: profile.art2xGoal }));
    rows.push(row('  KiB arrived by the first frame', runs, 'bytes', { digits: 1, scale: 1 / 1024 }));
  }
  rows.push([`${SECOND_VISIT.name}, second visit`, '', '', '']);
  rows.push(row('  first frame', second, 'firstFrame', { goal: GOALS.secondFirstFrame }));
  rows.push(row('  (offline copy complete in the first visit)', second, 'kept'));
  const widths = rows[0].map((_, i) => Math.max(...rows.map((r) => r[i].length)));
  console.log(`\nCold loads at 150 ms, 1.6 Mbit/s down, 750 kbit/s up; ${RUNS} runs each, medians. ${WEB_DIR}`);
  for (const r of rows) console.log(r.map((c, i) => c.padEnd(widths[i])).join(' | ').trimEnd());
}

await main();
