// A static server for a web build on 127.0.0.1, on a free port. Tests use it
// instead of python's http.server because they need to see every request (the
// 2x art), to hand out a damaged copy of one file without copying the folder,
// and to go away on demand (the offline reload).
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
export async function serve(root, { overrides = {}, extra = {} } = {}) {
  const base = path.resolve(root);
  const requests = [];
  const server = http.createServer((req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    requests.push(urlPath);
    if (urlPath === BLANK) return send(res, 200, '.html', Buffer.from('<!doctype html><title>blank</title>'));
    if (overrides[urlPath]) return send(res, 200, path.extname(urlPath), overrides[urlPath]);
    let file = extra[urlPath] ?? path.join(base, urlPath);
    if (!extra[urlPath] && !file.startsWith(base)) return send(res, 403, '.txt', Buffer.from('outside'));
    if (urlPath.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (err, body) => {
      if (err) send(res, 404, '.txt', Buffer.from('not found'));
      else send(res, 200, path.extname(file), body);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    requests,
    // Ends the open keep-alive connections too: a page must not go on
    // loading over one after "the network is off".
    close: () =>
      new Promise((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections();
      }),
  };
}

function send(res, status, ext, body) {
  res.writeHead(status, { 'Content-Type': TYPES[ext] ?? 'application/octet-stream', 'Content-Length': body.length });
  res.end(body);
}
