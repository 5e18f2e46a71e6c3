// A static server for a web build on 127.0.0.1, on a free port. Tests use it
// instead of python's http.server because they need to see every request (the
// 2x art), to hand out a damaged copy of one file without copying the folder,
// to hold a file back or fail it (what a slow or broken network does to the
// page), and to go away on demand (the offline reload).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  // Without it the browser refuses to compile the module while it streams in.
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.ico': 'image/x-icon',
  '.svg': 'image/svg+xml',
  '.css': 'text/css',
};

// A page of this origin that runs nothing, for putting things in its
// localStorage before the game's page is opened.
export const BLANK = '/__blank.html';

// root: the folder served at /. overrides: URL path -> Buffer served instead
// of the file. extra: URL path -> a file outside root (the bench's bare page).
// hold: URL paths whose requests wait until release(path); arrived(path)
// resolves once such a request has come in. fail: URL path -> a status to
// answer with (404, 500...), or 'drop' to send the headers and half the body
// and then cut the connection.
export async function serve(root, { overrides = {}, extra = {}, hold = [], fail = {} } = {}) {
  const base = path.resolve(root);
  const requests = [];
  const held = new Map(hold.map((p) => [p, gate()]));
  const server = http.createServer((req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    requests.push(urlPath);
    const g = held.get(urlPath);
    if (!g) return answer(urlPath, res);
    g.arrive();
    g.released.then(() => answer(urlPath, res));
  });
  function answer(urlPath, res) {
    if (urlPath === BLANK) return send(res, 200, '.html', Buffer.from('<!doctype html><title>blank</title>'));
    if (fail[urlPath] !== undefined && fail[urlPath] !== 'drop') return send(res, fail[urlPath], '.txt', Buffer.from('failed on purpose'));
    const out = fail[urlPath] === 'drop' ? drop : send;
    if (overrides[urlPath]) return out(res, 200, path.extname(urlPath), overrides[urlPath]);
    let file = extra[urlPath] ?? path.join(base, urlPath);
    if (!extra[urlPath] && !file.startsWith(base)) return send(res, 403, '.txt', Buffer.from('outside'));
    if (urlPath.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (err, body) => {
      if (err) send(res, 404, '.txt', Buffer.from('not found'));
      else out(res, 200, path.extname(file), body);
    });
  }
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  const heldGate = (p) => {
    const g = held.get(p);
    if (!g) throw new Error(`${p} is not held: serve(..., { hold: [${JSON.stringify(p)}] }) holds it`);
    return g;
  };
  return {
    url: `http://127.0.0.1:${port}`,
    requests,
    // Resolves once a request for the held path has come in (at once if one has).
    arrived: (p) => heldGate(p).arrived,
    // Lets the held requests for the path go on, and every later one at once.
    release: (p) => heldGate(p).release(),
    // Ends the open keep-alive connections too: a page must not go on
    // loading over one after "the network is off". Held requests are let go
    // first, so that none keeps the server open.
    close: () =>
      new Promise((resolve) => {
        for (const g of held.values()) g.release();
        server.close(() => resolve());
        server.closeAllConnections();
      }),
  };
}

// A promise for the first arrival and one for the release, each settled once.
function gate() {
  let arrive, release;
  const arrived = new Promise((r) => (arrive = r));
  const released = new Promise((r) => (release = r));
  return { arrived, released, arrive, release };
}

function send(res, status, ext, body) {
  res.writeHead(status, { 'Content-Type': TYPES[ext] ?? 'application/octet-stream', 'Content-Length': body.length });
  res.end(body);
}

// The whole length promised, half of it sent, then the connection cut: the
// browser sees a network error in the middle of the body.
function drop(res, status, ext, body) {
  res.writeHead(status, { 'Content-Type': TYPES[ext] ?? 'application/octet-stream', 'Content-Length': body.length });
  res.write(body.subarray(0, body.length >> 1), () => res.destroy());
}
