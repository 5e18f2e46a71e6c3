// A first visit as a slow network makes it: the progress bar before anything
// has arrived, a download that fails and is tried again, a dense screen that
// starts from the 1x art and sharpens once the 2x art is there, and the
// offline copy: what it keeps, and a new build replacing it. The server
// holds files back or fails them (lib/server.mjs); every wait is for an
// event.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { grab, hooks, until, waitState } from './lib/game.mjs';
import { diff } from './lib/pixels.mjs';
import { serve } from './lib/server.mjs';
import { WEB_DIR, menu, offlineSeen, open, sharedBrowser, watchOffline } from './lib/session.mjs';

const browser = sharedBrowser();

const loading = (page) =>
  page.$eval('#loading', (l) => ({
    visible: l.checkVisibility(),
    text: document.getElementById('loading-text').textContent,
    percent: Number(document.getElementById('loading-bar').getAttribute('aria-valuenow')),
    retry: document.getElementById('loading-retry').checkVisibility(),
  }));

// The build's id as the page was served it, and every address it asked for
// under an id: a page runs one build's files or none.
const builds = (page) =>
  page.evaluate(() => ({
    page: window.vsSite.build,
    asked: [...new Set(performance.getEntriesByType('resource').map((e) => new URL(e.name).searchParams.get('b')).filter(Boolean))],
  }));

const TWICE = fs.readdirSync(path.join(WEB_DIR, 'gfx/2x')).map((f) => `/gfx/2x/${f}`);
const PHONE_3X = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

describe('loading the page', { concurrency: true }, () => {
  test('the progress bar shows until the program has arrived, then the game', async () => {
    const s = await open(browser(), { hold: ['/vessurin.wasm'], waitUntil: 'domcontentloaded' });
    try {
      await s.server.arrived('/vessurin.wasm');
      // The art arrives meanwhile and moves the bar; the program does not.
      await until(s.page, 'the bar moving', () => Number(document.getElementById('loading-bar').getAttribute('aria-valuenow')) > 0);
      const before = await loading(s.page);
      assert.ok(before.visible, 'no loading screen');
      assert.match(before.text, /^Wird geladen … \d+ %$/);
      assert.ok(before.percent < 100, `the bar is full at ${before.percent} % without the program`);
      assert.equal((await hooks(s.page)).presented, 0);
      s.server.release('/vessurin.wasm');
      await menu(s.page);
      assert.equal((await loading(s.page)).visible, false);
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });

  test('a download that fails names its file, and its button tries again', async () => {
    for (const how of [404, 'drop']) {
      const fail = { '/gfx/token.png': how };
      const s = await open(browser(), { fail });
      try {
        await until(s.page, `the retry button (${how})`, () => document.getElementById('loading-retry').checkVisibility());
        const shown = await loading(s.page);
        assert.equal(shown.text, 'Die Datei gfx/token.png konnte nicht geladen werden.', `${how}`);
        assert.equal((await hooks(s.page)).presented, 0);
        const asked = () => s.server.requests.filter((p) => p === '/gfx/token.png').length;
        const before = asked();
        delete fail['/gfx/token.png'];
        await s.page.click('#loading-retry');
        await menu(s.page);
        assert.ok(asked() > before, 'the button did not ask for the file again');
      } finally {
        await s.close();
      }
    }
  });

  test('a dense screen starts from the 1x art and sharpens once the 2x art has arrived', async () => {
    const s = await open(browser(), { viewport: PHONE_3X, hold: TWICE, init: watchOffline });
    try {
      await menu(s.page, { art: false });  // held back
      await s.server.arrived(TWICE[0]);
      assert.equal((await hooks(s.page)).artScale, 1);
      const at1x = await grab(s.page, { x: 0, y: 0, w: 1024, h: 768 });
      for (const p of TWICE) s.server.release(p);
      await until(s.page, 'the 2x art', () => window.vessurin.artScale === 2);
      await menu(s.page);
      const at2x = await grab(s.page, { x: 0, y: 0, w: 1024, h: 768 });
      // The same screen, only sharper: no part of it moved or changed colour.
      const d = diff(at1x, at2x);
      assert.ok(d < 6, `the screen changed by ${d.toFixed(2)} on average`);
      // Kept offline once it is drawn, and not before: the 1x art alone
      // was never all this screen draws.
      assert.deepEqual((await offlineSeen(s.page)).registered, ['sw.js?art=2']);
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });

  // ... and nothing of the refused art is kept for offline play.
  test('a damaged 2x picture stops the game with a message naming it', async () => {
    const whole = fs.readFileSync(path.join(WEB_DIR, 'gfx/2x/token.png'));
    const s = await open(browser(), {
      viewport: PHONE_3X, overrides: { '/gfx/2x/token.png': whole.subarray(0, whole.length >> 1) }, init: watchOffline,
    });
    try {
      await waitState(s.page, 'error');
      const shown = await s.page.$eval('#message', (m) => ({ text: m.innerText, visible: m.checkVisibility() }));
      assert.ok(shown.visible, '#message is hidden');
      assert.match(shown.text, /^Das Spiel kann nicht weiterlaufen\.\s+Die Datei gfx\/2x\/token\.png ist beschädigt\./);
      assert.ok((await hooks(s.page)).presented > 0, 'stopped before the game had started');
      assert.deepEqual((await offlineSeen(s.page)).registered, []);
    } finally {
      await s.close();
    }
  });
});

// The site as the build finishes it (src/web/make_sw.cmake): the files in
// `dir` named by an id, written into its page and its service worker. The
// scripts written into the page and the page's constants are the browser
// build's (`make web` configures it beside WEB_DIR).
const SOURCE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../src/web');
const WEB_BUILD = path.resolve(process.env.WEB_BUILD ?? `${WEB_DIR}-cmake`, 'src/web');
const ORIGINAL_PAGE = path.join(SOURCE, 'page/index.html');
const ORIGINAL_WORKER = path.join(SOURCE, 'page/sw.js.in');

function finishSite(dir, { page = ORIGINAL_PAGE, worker = ORIGINAL_WORKER } = {}) {
  execFileSync('cmake', [
    `-DOUT=${dir}`, `-DTEMPLATE=${worker}`, `-DPAGE=${page}`,
    `-DSCRIPTS=${path.join(SOURCE, 'page/load.js')}|${path.join(WEB_BUILD, 'art.js')}`,
    `-DCONSTANTS=${path.join(WEB_BUILD, 'page_constants.js')}`, '-P', path.join(SOURCE, 'make_sw.cmake'),
  ]);
  return buildOf(dir);
}

const buildOf = (dir) => /"build": "(\w+)"/.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'))[1];

// A copy of `file` with `from` replaced by `to`, in `dir`.
function changed(dir, file, from, to) {
  const text = fs.readFileSync(file, 'utf8');
  assert.ok(text.includes(from), `${file} no longer says ${from}`);
  const copy = path.join(dir, `changed-${path.basename(file)}`);
  fs.writeFileSync(copy, text.replaceAll(from, to));
  return copy;
}

const RETRY_A = 'Erneut versuchen';
const RETRY_B = 'Noch einmal versuchen';

// Build B: build A with one German text of the loading screen changed in the
// page's template, and nothing else, finished as the build finishes it. On
// the way, every other kind of change gives a new id too.
function otherBuild(top) {
  const dir = path.join(top, 'build-b');
  fs.cpSync(WEB_DIR, dir, { recursive: true });
  const idA = buildOf(WEB_DIR);
  assert.equal(finishSite(dir), idA, `${dir} is not finished as the build finishes ${WEB_DIR}: the check is out of date`);
  const ids = new Set([idA]);
  const manifest = path.join(dir, 'manifest.webmanifest');
  const original = fs.readFileSync(manifest);
  fs.appendFileSync(manifest, '\n');
  ids.add(finishSite(dir));
  fs.writeFileSync(manifest, original);
  ids.add(finishSite(dir, { worker: changed(top, ORIGINAL_WORKER, 'take-over', 'take-over ') }));
  ids.add(finishSite(dir, { page: changed(top, ORIGINAL_PAGE, RETRY_A, RETRY_B) }));
  assert.equal(ids.size, 4, 'a change to a site file, the worker\'s template or the page\'s kept the id');
  return dir;
}

describe('the offline copy', { concurrency: true }, () => {
  test('a build changed only in its page replaces the kept one whole, by the second load after it is served', async () => {
    const top = fs.mkdtempSync(path.join(os.tmpdir(), 'vessurin-served-'));
    const served = path.join(top, 'site');
    fs.symlinkSync(WEB_DIR, served);
    const b = otherBuild(top);
    const srv = await serve(served);
    const s = await open(browser(), { server: srv, init: watchOffline });
    try {
      await menu(s.page);
      await until(s.page, 'a service worker taking the page',
        async () => (await navigator.serviceWorker.ready).active?.state === 'activated' && !!navigator.serviceWorker.controller);
      const a = (await builds(s.page)).page;
      fs.unlinkSync(served);
      fs.symlinkSync(b, served);
      const idB = buildOf(b);
      const seen = [];
      for (let load = 1; load <= 3; load++) {
        await s.page.reload({ waitUntil: 'domcontentloaded' });
        await menu(s.page);
        const got = await builds(s.page);
        assert.deepEqual(got.asked.filter((id) => id !== got.page), [], `load ${load} of build ${got.page} asked for another build's files`);
        const text = await s.page.$eval('#loading-retry', (r) => r.textContent);
        assert.equal(text, got.page === idB ? RETRY_B : RETRY_A, `load ${load}: build ${got.page}'s page says ${text}`);
        assert.equal((await offlineSeen(s.page)).askedAgain, 0, `load ${load} asked a worker to take over twice`);
        seen.push(got.page);
        if (got.page === idB) break;
        // Until the new build's worker has taken over from the old one.
        await until(
          s.page, 'the new build taking over',
          async (id) => (await caches.keys()).includes(`vessurin-${id}`) && navigator.serviceWorker.controller?.state === 'activated' &&
            (await navigator.serviceWorker.getRegistration())?.waiting === null &&
            !(await caches.keys()).some((k) => k !== `vessurin-${id}`),
          [idB],
        ).catch(() => {});  // the loads are judged below
      }
      assert.ok(seen.length <= 2 && seen.at(-1) === idB, `loads ran builds ${seen.join(', ')} after ${a}; the new one is ${idB}`);
    } finally {
      await s.close();
      await srv.close();
      fs.rmSync(top, { recursive: true, force: true });
    }
  });

  // One registration for each art the page comes to draw, and one watch
  // for new builds, however often the canvas changes size.
  test('the offline copy is registered once for each art, however often the page is resized', async () => {
    const s = await open(browser(), { init: watchOffline });
    try {
      await menu(s.page);
      for (const [width, height] of [[900, 675], [1000, 700], [800, 600], [1024, 768]]) {
        const before = (await hooks(s.page)).presented;
        await s.page.setViewport({ width, height });
        // The resized canvas is painted again; the page has chosen its art then.
        await until(s.page, `a frame at ${width}x${height}`, (n) => window.vessurin.presented > n, [before]);
      }
      let seen = await offlineSeen(s.page);
      assert.deepEqual(seen.registered, ['sw.js']);
      assert.equal(seen.updateListeners, 1);
      // Moved to a dense display: the 2x art is drawn, and kept too. (Its
      // size changes too: the emulated ratio alone fires no media query.)
      await s.page.setViewport({ width: 1000, height: 750, deviceScaleFactor: 2 });
      await until(s.page, 'the 2x art', () => window.vessurin.artScale === 2);
      await until(s.page, 'the worker that keeps the 2x art taking over',
        () => navigator.serviceWorker.controller?.scriptURL.endsWith('sw.js?art=2'));
      seen = await offlineSeen(s.page);
      assert.deepEqual(seen.registered, ['sw.js', 'sw.js?art=2']);
      assert.equal(seen.updateListeners, 1);
      assert.equal(seen.askedAgain, 0);
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });
});
