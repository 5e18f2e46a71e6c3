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
// init: a function run in every document of the page before its own
// scripts (watchOffline, say).
export async function open(
  browser,
  { viewport = { width: 1024, height: 768 }, overrides, hold, fail, record, server, query = '', seed, init, waitUntil = 'load' } = {},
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
  if (init) await page.evaluateOnNewDocument(init);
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

// Until the menu has fallen into place and rests (waitSettled's options).
export async function menu(page, options) {
  await waitState(page, 'running');
  await waitSettled(page, options);
}

// For `init`: what the page asks of its service workers, in
// window.vsOfflineSeen, read by offlineSeen(): the addresses it registered,
// the 'updatefound' listeners it added, and the 'take-over' messages it
// posted, and how many of those went to a worker it had asked already.
export function watchOffline() {
  const seen = (window.vsOfflineSeen = { registered: [], updateListeners: 0, takeOvers: 0, askedAgain: 0 });
  const register = ServiceWorkerContainer.prototype.register;
  ServiceWorkerContainer.prototype.register = function (url, ...rest) {
    seen.registered.push(String(url));
    return register.call(this, url, ...rest);
  };
  const listen = ServiceWorkerRegistration.prototype.addEventListener;
  ServiceWorkerRegistration.prototype.addEventListener = function (type, ...rest) {
    if (type === 'updatefound') seen.updateListeners++;
    return listen.call(this, type, ...rest);
  };
  const post = ServiceWorker.prototype.postMessage;
  const asked = new WeakSet();
  ServiceWorker.prototype.postMessage = function (message, ...rest) {
    if (message === 'take-over') {
      seen.takeOvers++;
      if (asked.has(this)) seen.askedAgain++;
      asked.add(this);
    }
    return post.call(this, message, ...rest);
  };
}

export const offlineSeen = (page) => page.evaluate(() => ({ ...window.vsOfflineSeen, registered: [...window.vsOfflineSeen.registered] }));
