// Navigation to the first frame drawn, for one or more builds of the page
// side by side with the bare page (bare.html), alternated run by run:
//
//   node bench/web/first_frame.mjs [--runs 5] [--scale 1] [--floor] DIR [DIR ...]
//
// Each DIR is a build-web/ folder (an older build kept for comparing, say).
// --floor adds floor.html on the first DIR's files: the least a page that
// needs all of the 1x art and the program before its first frame could do.
// Every run starts a browser of its own; medians and every run are printed.
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';

import { launch } from '../../tests/browser/lib/browser.mjs';
import { serve } from '../../tests/browser/lib/server.mjs';
import { watchFirstFrame } from './first_frame_watch.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { values: opt, positionals: dirs } = parseArgs({
  allowPositionals: true,
  options: {
    runs: { type: 'string', default: '5' },
    scale: { type: 'string', default: '1' },
    floor: { type: 'boolean', default: false },
  },
});
if (dirs.length === 0) throw new Error('name at least one build-web/ folder');

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const extra = { '/bare.html': path.join(here, 'bare.html'), '/floor.html': path.join(here, 'floor.html') };
const servers = await Promise.all(dirs.map((d) => serve(path.resolve(d), { extra })));
const art = fs.readdirSync(path.join(dirs[0], 'gfx')).filter((f) => f.includes('.')).map((f) => `gfx/${f}`);
const pages = [['bare page', servers[0], '/bare.html'], ...dirs.map((d, i) => [d, servers[i], '/'])];
if (opt.floor) pages.splice(1, 0, ['floor page', servers[0], `/floor.html?art=${art.join(',')}`]);
const times = new Map(pages.map(([name]) => [name, []]));
try {
  for (let run = 0; run < Number(opt.runs); run++) {
    for (const [name, server, where] of pages) {
      const browser = await launch();
      try {
        const page = await browser.newPage();
        await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: Number(opt.scale) });
        await page.evaluateOnNewDocument(watchFirstFrame);
        await page.goto(server.url + where);
        await page.waitForFunction(() => window.__firstFrame !== undefined, { timeout: 60_000 });
        times.get(name).push(await page.evaluate(() => window.__firstFrame));
      } finally {
        await browser.close();
      }
    }
  }
} finally {
  await Promise.all(servers.map((s) => s.close()));
}
console.log(`navigation to the first frame, ms, device pixel ratio ${opt.scale}: median (every run)`);
for (const [name, xs] of times) console.log(`${name.padEnd(24)} ${median(xs).toFixed(0).padStart(5)} (${xs.map((x) => x.toFixed(0)).join(', ')})`);
