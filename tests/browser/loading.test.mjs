// A first visit as a slow network makes it: the progress bar before anything
// has arrived, a download that fails and is tried again, a dense screen that
// starts from the 1x art and sharpens once the 2x art is there, and a new
// build replacing the one the service worker keeps. The server holds files
// back or fails them (lib/server.mjs); every wait is for an event.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import { grab, hooks, waitState } from './lib/game.mjs';
import { diff } from './lib/pixels.mjs';
import { serve } from './lib/server.mjs';
import { WEB_DIR, menu, open, sharedBrowser } from './lib/session.mjs';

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
      await s.page.waitForFunction(() => Number(document.getElementById('loading-bar').getAttribute('aria-valuenow')) > 0, { timeout: 60_000 });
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
        await s.page.waitForFunction(() => document.getElementById('loading-retry').checkVisibility(), { timeout: 60_000 });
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
    const s = await open(browser(), { viewport: PHONE_3X, hold: TWICE });
    try {
      await menu(s.page);
      await s.server.arrived(TWICE[0]);
      assert.equal((await hooks(s.page)).artScale, 1);
      const at1x = await grab(s.page, { x: 0, y: 0, w: 1024, h: 768 });
      for (const p of TWICE) s.server.release(p);
      await s.page.waitForFunction(() => window.vessurin.artScale === 2, { timeout: 60_000 });
      await menu(s.page);
      const at2x = await grab(s.page, { x: 0, y: 0, w: 1024, h: 768 });
      // The same screen, only sharper: no part of it moved or changed colour.
      const d = diff(at1x, at2x);
      assert.ok(d < 6, `the screen changed by ${d.toFixed(2)} on average`);
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });

  test('a damaged 2x picture stops the game with a message naming it', async () => {
    const whole = fs.readFileSync(path.join(WEB_DIR, 'gfx/2x/token.png'));
    const s = await open(browser(), { viewport: PHONE_3X, overrides: { '/gfx/2x/token.png': whole.subarray(0, whole.length >> 1) } });
    try {
      await waitState(s.page, 'error');
      const shown = await s.page.$eval('#message', (m) => ({ text: m.innerText, visible: m.checkVisibility() }));
      assert.ok(shown.visible, '#message is hidden');
      assert.match(shown.text, /gfx\/2x\/token\.png/);
      assert.ok((await hooks(s.page)).presented > 0, 'stopped before the game had started');
    } finally {
      await s.close();
    }
  });
});

// Build B: build A with its manifest changed and a new id, written into
// its page and its service worker as the build writes it.
function otherBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vessurin-build-b-'));
  fs.cpSync(WEB_DIR, dir, { recursive: true });
  fs.appendFileSync(path.join(dir, 'manifest.webmanifest'), '\n');
  const idA = buildOf(dir);
  const idB = [...idA].reverse().join('');
  for (const name of ['index.html', 'sw.js']) {
    const file = path.join(dir, name);
    fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replaceAll(idA, idB));
  }
  return dir;
}

const buildOf = (dir) => /"build": "(\w+)"/.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'))[1];

describe('the offline copy', () => {
  test('a new build replaces the kept one whole, by the second load after it is served', async () => {
    const top = fs.mkdtempSync(path.join(os.tmpdir(), 'vessurin-served-'));
    const served = path.join(top, 'site');
    fs.symlinkSync(WEB_DIR, served);
    const b = otherBuild();
    const srv = await serve(served);
    const s = await open(browser(), { server: srv });
    try {
      await menu(s.page);
      await s.page
        .waitForFunction(async () => (await navigator.serviceWorker.ready).active?.state === 'activated' && !!navigator.serviceWorker.controller, { timeout: 60_000 })
        .catch(() => assert.fail('no service worker took the page in 60 s'));
      const a = (await builds(s.page)).page;
      fs.unlinkSync(served);
      fs.symlinkSync(b, served);
      const idB = buildOf(b);
      assert.notEqual(idB, a);
      const seen = [];
      for (let load = 1; load <= 3; load++) {
        await s.page.reload({ waitUntil: 'domcontentloaded' });
        await menu(s.page);
        const got = await builds(s.page);
        assert.deepEqual(got.asked.filter((id) => id !== got.page), [], `load ${load} of build ${got.page} asked for another build's files`);
        seen.push(got.page);
        if (got.page === idB) break;
        // Until the new build's worker has taken over from the old one.
        await s.page.waitForFunction(
          async (id) => (await caches.keys()).includes(`vessurin-${id}`) && navigator.serviceWorker.controller?.state === 'activated' &&
            (await navigator.serviceWorker.getRegistration())?.waiting === null &&
            !(await caches.keys()).some((k) => k !== `vessurin-${id}`),
          { timeout: 60_000 }, idB,
        ).catch(() => {});
      }
      assert.ok(seen.length <= 2 && seen.at(-1) === idB, `loads ran builds ${seen.join(', ')}; the new one is ${idB}`);
    } finally {
      await s.close();
      await srv.close();
      fs.rmSync(top, { recursive: true, force: true });
      fs.rmSync(b, { recursive: true, force: true });
    }
  });
});
