// What every browser check starts from: the web build's folder, one shared
// Chromium per test file, and open(), a fresh profile's worth of state for
// one check (its own storage, cache and service workers, its own server and
// request log).
import fs from 'node:fs';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch } from './browser.mjs';
import { seedRecord, waitSettled, waitState } from './game.mjs';
import { serve } from './server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const WEB_DIR = path.resolve(process.env.WEB_DIR ?? path.join(here, '../../../build-web'));
if (!fs.existsSync(path.join(WEB_DIR, 'index.html'))) {
  throw new Error(`${WEB_DIR}/index.html is missing: make web builds it`);
}

// One Chromium for the file's checks, started before the first and closed
// after the last: `const browser = sharedBrowser();` then `browser()`.
export function sharedBrowser(options) {
  let b;
  before(async () => {
    b = await launch(options);
  });
  after(async () => {
    await b?.close();
  });
  return () => b;
}

// browser: a launched Chromium. viewport: null keeps the window's own.
// overrides, hold, fail: for the server (lib/server.mjs), unless `server` is
// one of the test's own, which it then also closes itself. record: a best
// score (base64, or null for none) put into storage first. seed: the game is
// dealt from it instead of the clock, the same game every time. query: added
// to the address. waitUntil: puppeteer's, for page.goto ('load'); a held
// file the page preloads holds back 'load', so use 'domcontentloaded' then.
export async function open(
  browser,
  { viewport = { width: 1024, height: 768 }, overrides, hold, fail, record, server, query = '', seed, waitUntil = 'load' } = {},
) {
  const srv = server ?? (await serve(WEB_DIR, { overrides, hold, fail }));
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const pageRequests = [];
  page.on('request', (r) => pageRequests.push(new URL(r.url()).pathname));
  if (viewport) await page.setViewport(viewport);
  if (seed !== undefined) await page.evaluateOnNewDocument((n) => (window.vessurinTestSeed = n), seed);
  if (record !== undefined) await seedRecord(page, srv, record);
  await page.goto(srv.url + '/' + query, { waitUntil });
  return {
    page,
    context,
    server: srv,
    errors,
    pageRequests,
    close: async () => {
      await context.close();
      if (!server) await srv.close();
    },
  };
}

// Until the menu has fallen into place and stopped drawing.
export async function menu(page) {
  await waitState(page, 'running');
  await waitSettled(page, { quietMs: 1500 });
}
