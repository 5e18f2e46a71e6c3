// WebKitGTK's MiniBrowser, driven through WebKitWebDriver (Debian's
// webkit2gtk-driver) by W3C WebDriver over HTTP: puppeteer does not drive
// WebKit. Each browser gets its own Xvfb display (MiniBrowser has no
// headless mode) and its own driver on a free port of 127.0.0.1.
import { execFile, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { promisify } from 'node:util';
import { PNG } from 'pngjs';

const run = promisify(execFile);

export function miniBrowserPath() {
  const found = fs
    .readdirSync('/usr/lib')
    .filter((d) => d.endsWith('-linux-gnu'))
    .map((d) => path.join('/usr/lib', d, 'webkit2gtk-4.1/MiniBrowser'))
    .find((p) => fs.existsSync(p));
  if (!found) throw new Error('No MiniBrowser: scripts/install-deps.sh tools installs webkit2gtk-driver');
  return found;
}

// A display of its own, large enough for either shape of a phone. Xvfb
// writes the number it took to fd 3 once it listens.
async function startXvfb() {
  const x = started(
    spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'], {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    }),
  );
  let said = '';
  x.stderr.on('data', (d) => (said += d));
  const display = await new Promise((resolve, reject) => {
    x.stdio[3].on('data', (d) => resolve(`:${String(d).trim()}`));
    x.on('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it listened: ${said}`)));
  });
  return { display, close: () => stopChild(x) };
}

// What this process started goes with it, even when a check that timed out
// never closed its browser; nor does a child keep the process running.
const children = new Set();
process.on('exit', () => children.forEach((c) => c.kill('SIGKILL')));
function started(child) {
  children.add(child);
  child.on('exit', () => children.delete(child));
  child.unref();
  for (const s of child.stdio) s?.unref?.();
  return child;
}

function stopChild(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.ref();  // the wait for it keeps the process running
    child.on('exit', () => resolve());
    child.kill('SIGTERM');
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One MiniBrowser window on its own display, full screen: the page without
// the toolbar, whose width would keep the window wider than a phone held
// upright. With no window manager, xdotool gives the window its size.
export async function launchWebKit() {
  const xvfb = await startXvfb();
  const port = await freePort();
  const env = { ...process.env, DISPLAY: xvfb.display };
  const driver = started(spawn('WebKitWebDriver', [`--port=${port}`, '--host=local'], { env, stdio: ['ignore', 'ignore', 'pipe'] }));
  let said = '';
  driver.stderr.on('data', (d) => (said += d));
  const base = `http://127.0.0.1:${port}`;

  async function call(method, p, body) {
    // A command the browser never answers fails the check, naming itself.
    const r = await fetch(base + p, {
      method,
      signal: AbortSignal.timeout(120_000),
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    }).catch((e) => {
      throw new Error(`WebDriver ${method} ${p}: ${e.message}`);
    });
    const answer = await r.json();
    if (!r.ok) throw new Error(`WebDriver ${method} ${p}: ${answer.value?.error}: ${answer.value?.message}`);
    return answer.value;
  }

  // The driver listens a moment after it starts.
  try {
    for (let tries = 0; ; tries++) {
      if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended (${driver.exitCode}): ${said}`);
      const ready = await call('GET', '/status').then((s) => s.ready, () => false);
      if (ready) break;
      if (tries > 300) throw new Error(`WebKitWebDriver did not answer on ${base} in 30 s: ${said}`);
      await sleep(100);
    }
  } catch (e) {
    await stopChild(driver);
    await xvfb.close();
    throw e;
  }

  // 'none': navigation returns at once, and no command waits for the page
  // to load. A check holds the program back while the page loads, and
  // with 'eager' a script run then sometimes never came back (with two
  // browsers at once). The checks wait on the page's hooks instead.
  const { sessionId } = await call('POST', '/session', {
    capabilities: {
      alwaysMatch: {
        pageLoadStrategy: 'none',
        'webkitgtk:browserOptions': { binary: miniBrowserPath(), args: ['--automation', '--full-screen'] },
      },
    },
  });
  const at = `/session/${sessionId}`;
  const mouse = (actions) =>
    call('POST', `${at}/actions`, { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }] });
  const move = (x, y) => ({ type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y) });

  return {
    name: 'WebKitGTK',
    // WebKitGTK's driver turns touch actions into mouse events: the page
    // sees a mouse, whose pointer shows the hover look before it presses.
    touch: false,
    goto: (url) => call('POST', `${at}/url`, { url }),
    // fn must stand alone: it is sent as its source.
    run: (fn, ...args) => call('POST', `${at}/execute/sync`, { script: `return (${fn}).apply(null, arguments);`, args }),
    screenshot: async () => PNG.sync.read(Buffer.from(await call('GET', `${at}/screenshot`), 'base64')),
    press: (x, y) => mouse([move(x, y), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]),
    async resize(width, height) {
      const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--class', 'MiniBrowser'], { env });
      for (const id of stdout.trim().split('\n')) await run('xdotool', ['windowsize', id, String(width), String(height)], { env });
      for (let tries = 0; ; tries++) {
        const [w, h] = await this.run(() => [innerWidth, innerHeight]);
        if (w === width && h === height) break;
        if (tries > 300) throw new Error(`WebKitGTK: the page is ${w}x${h}, not ${width}x${height}`);
        await sleep(100);
      }
    },
    async close() {
      await call('DELETE', at).catch(() => {});
      await stopChild(driver);
      await xvfb.close();
    },
  };
}
