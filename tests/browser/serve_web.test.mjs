// scripts/serve-web.py, which `make web-run` serves the page with: gzip's
// copies where the browser takes them, each with its file's own type.
//
//   WEB_DIR=build-web node --test tests/browser/serve_web.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before, describe, test } from 'node:test';

import { waitState } from './lib/game.mjs';
import { serveWeb } from './lib/serve_web.mjs';
import { open, sharedBrowser, WEB_DIR } from './lib/session.mjs';

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

describe('scripts/serve-web.py', () => {
  // A folder as the build leaves it, with a .gz left over from an earlier
  // build beside old.js, and a file outside the folder.
  let dir;
  let server;
  const files = { 'index.html': '<!doctype html><title>x</title>', 'a.wasm': '\0asm\x01\0\0\0', 'old.js': 'var rebuilt;' };
  before(async () => {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vessurin-serve-'));
    fs.mkdirSync(path.join(dir, 'site'));
    fs.writeFileSync(path.join(dir, 'secret.txt'), 'outside');
    fs.writeFileSync(path.join(dir, 'site/only.png'), 'png');
    for (const [name, text] of Object.entries(files)) {
      fs.writeFileSync(path.join(dir, 'site', name), text);
      fs.writeFileSync(path.join(dir, 'site', `${name}.gz`), zlib.gzipSync(name === 'old.js' ? 'var old;' : text));
    }
    const past = new Date(Date.now() - 3600_000);
    fs.utimesSync(path.join(dir, 'site/old.js.gz'), past, past);
    server = await serveWeb(path.join(dir, 'site'));
  });
  after(async () => {
    await server?.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  test('sends X.gz for X only where the browser takes gzip and X.gz is not older, with X type', async () => {
    const cases = [
      // path, Accept-Encoding, gzip sent?, type, the file it stands for
      ['/', 'gzip, deflate, br', true, 'text/html; charset=utf-8', 'index.html'],
      ['/a.wasm', 'gzip', true, 'application/wasm', 'a.wasm'],
      ['/a.wasm?b=0123abcd', 'br, gzip;q=0.5', true, 'application/wasm', 'a.wasm'],
      ['/a.wasm', undefined, false, 'application/wasm', 'a.wasm'],
      ['/a.wasm', 'br', false, 'application/wasm', 'a.wasm'],
      ['/a.wasm', 'gzip;q=0', false, 'application/wasm', 'a.wasm'],
      ['/old.js', 'gzip', false, 'text/javascript; charset=utf-8', 'old.js'],
      ['/only.png', 'gzip', false, 'image/png', 'only.png'],
    ];
    for (const [where, accept, packed, type, name] of cases) {
      const what = `${where} with Accept-Encoding ${accept}`;
      const r = await get(server.url + where, accept ? { 'Accept-Encoding': accept } : {});
      assert.equal(r.status, 200, what);
      assert.equal(r.headers['content-type'], type, what);
      assert.equal(r.headers['content-encoding'], packed ? 'gzip' : undefined, what);
      assert.equal(Number(r.headers['content-length']), r.body.length, what);
      assert.match(r.headers.vary ?? '', /Accept-Encoding/, what);
      const body = packed ? zlib.gunzipSync(r.body) : r.body;
      assert.equal(body.toString('latin1'), fs.readFileSync(path.join(dir, 'site', name), 'latin1'), what);
    }
  });

  test('sends nothing from outside its folder', async () => {
    for (const where of ['/../secret.txt', '/%2e%2e/secret.txt', '/site/../../secret.txt']) {
      const r = await get(server.url + where);
      assert.notEqual(r.status, 200, where);
      assert.ok(!r.body.toString().includes('outside'), where);
    }
  });
});

describe('the web build served by scripts/serve-web.py', { timeout: 240_000 }, () => {
  const browser = sharedBrowser();

  test('starts, with the page, its scripts and the program sent compressed and the program compiled as it arrives', async () => {
    const server = await serveWeb(WEB_DIR);
    const s = await open(browser(), { server });
    try {
      await waitState(s.page, 'running');
      const sizes = await s.page.evaluate(() =>
        [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
          .map((e) => ({ name: new URL(e.name).pathname, sent: e.encodedBodySize, size: e.decodedBodySize })));
      for (const name of ['/', '/vessurin.js', '/vessurin.wasm']) {
        const got = sizes.find((e) => e.name === name);
        assert.ok(got, `no ${name} among ${sizes.map((e) => e.name).join(' ')}`);
        assert.ok(got.sent < got.size * 0.7, `${name}: ${got.sent} bytes sent for ${got.size}`);
      }
      // Without application/wasm the browser would refuse this, and the page
      // would fall back to waiting for the whole program before compiling.
      const compiled = await s.page.evaluate(() =>
        WebAssembly.compileStreaming(fetch('vessurin.wasm')).then(() => 'yes', (e) => String(e)));
      assert.equal(compiled, 'yes');
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
      await server.close();
    }
  });
});
