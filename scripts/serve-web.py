#!/usr/bin/env python3
"""Serves a browser build's folder (make web) on 127.0.0.1, as a static host would.

    scripts/serve-web.py [--port 8000] [--bind 127.0.0.1] FOLDER

Where the build left X.gz beside X, and the browser takes gzip, X.gz is sent
with Content-Encoding: gzip and X's own type: the program is a fifth of its
size that way, which is most of a first visit on a slow network. Everything
else is sent as it is. Once listening it prints "Serving http://HOST:PORT/"
(with --port 0 the port is a free one), which the benchmarks wait for.
"""
import argparse
import email.utils
import http.server
import os
import sys
import threading

# application/wasm lets the browser compile the program while it arrives.
TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.jpg': 'image/jpeg',
    '.jpeg': 'image/jpeg',
    '.svg': 'image/svg+xml',
    '.css': 'text/css',
    '.gz': 'application/gzip',
}


def accepts_gzip(header):
    """True unless the browser left gzip out or refused it with q=0."""
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        if name.strip().lower() not in ('gzip', '*'):
            continue
        q = params.strip().lower()
        if not q.startswith('q='):
            return True
        try:
            return float(q[2:]) > 0
        except ValueError:
            return False
    return False


class Handler(http.server.SimpleHTTPRequestHandler):
    # Keep-alive, as any real host: a page's dozens of requests do not each
    # open a connection.
    protocol_version = 'HTTP/1.1'
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?', 1)[0].endswith('/'):
                return super().send_head()  # the redirect to the folder's "/"
            path = os.path.join(path, 'index.html')
        packed = path + '.gz'
        if not (os.path.isfile(path) and os.path.isfile(packed)
                and accepts_gzip(self.headers.get('Accept-Encoding'))
                and os.path.getmtime(packed) >= os.path.getmtime(path)):
            # An X.gz older than X is left over from an earlier build.
            return super().send_head()
        return self.send_file(packed, self.guess_type(path), gzip=True)

    def send_file(self, path, ctype, gzip):
        f = open(path, 'rb')
        try:
            st = os.fstat(f.fileno())
            if self.not_modified_since(st.st_mtime):
                f.close()
                self.send_response(304)
                self.end_headers()
                return None
            self.send_response(200)
            self.send_header('Content-Type', ctype)
            self.send_header('Content-Length', str(st.st_size))
            if gzip:
                self.send_header('Content-Encoding', 'gzip')
            self.send_header('Last-Modified', email.utils.formatdate(st.st_mtime, usegmt=True))
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def not_modified_since(self, mtime):
        since = self.headers.get('If-Modified-Since')
        if not since or 'If-None-Match' in self.headers:
            return False
        try:
            return int(mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError):
            return False

    def end_headers(self):
        # A cache may keep a response, but asks each time whether it is still
        # the build's: a rebuilt page is never shown from an old copy. The
        # one address answers with or without gzip, as the browser asked.
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get('SERVE_WEB_QUIET') != '1':
            super().log_message(format, *args)


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser dropping a connection it no longer needs is no error.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description='Serves a browser build, gzip where it can.')
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--until-stdin-closes', action='store_true',
                        help='stop when standard input closes: a test that starts it may be killed')
    parser.add_argument('folder')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, 'index.html')):
        sys.exit(f'{args.folder}/index.html is missing: make web builds it')

    def handler(*a, **kw):
        return Handler(*a, directory=args.folder, **kw)

    with Server((args.bind, args.port), handler) as server:
        host, port = server.server_address[:2]
        print(f'Serving http://{host}:{port}/', flush=True)
        if args.until_stdin_closes:
            threading.Thread(target=lambda: (sys.stdin.read(), server.shutdown()), daemon=True).start()
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
