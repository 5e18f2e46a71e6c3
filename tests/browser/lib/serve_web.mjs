// scripts/serve-web.py, the server `make web-run` uses, started on a free
// port of 127.0.0.1 for a check or a benchmark, which then sees what a
// player's browser is sent: gzip where the build packed a file.
import { spawn } from 'node:child_process';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';

const SCRIPT = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../../scripts/serve-web.py');

export async function serveWeb(dir) {
  // Its standard input is a pipe from this process: a check or benchmark
  // killed half-way leaves no server behind.
  const child = spawn('python3', [SCRIPT, '--port', '0', '--until-stdin-closes', path.resolve(dir)], {
    stdio: ['pipe', 'pipe', 'inherit'],
    env: { ...process.env, SERVE_WEB_QUIET: '1' },
  });
  const url = await new Promise((resolve, reject) => {
    const lines = readline.createInterface({ input: child.stdout });
    lines.on('line', (line) => {
      const m = /^Serving (http:\/\/\S+?)\/?$/.exec(line);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`scripts/serve-web.py ended (${code}) before serving`)));
  });
  return {
    url,
    close: () =>
      new Promise((resolve) => {
        if (child.exitCode !== null) return resolve();
        child.on('exit', () => resolve());
        child.kill('SIGTERM');
      }),
  };
}
