// An outside audit of the page: Lighthouse's default run (a phone), in the
// system's headless Chromium, on the page as scripts/serve-web.py serves it:
//
//   node bench/web/lighthouse.mjs [--web-dir build-web] [--report DIR]
//
// Prints each category's score beside its goal, and every audit that cost a
// scored category anything. --report keeps Lighthouse's own report (HTML
// and JSON) there. Lighthouse is this folder's npm package (npm ci here;
// make web-bench does it); no browser is downloaded for it.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs, promisify } from 'node:util';
import { fileURLToPath } from 'node:url';

import { chromiumPath } from '../../tests/browser/lib/browser.mjs';
import { serveWeb } from '../../tests/browser/lib/serve_web.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { values: opt } = parseArgs({
  options: {
    'web-dir': { type: 'string', default: process.env.WEB_DIR ?? path.join(here, '../../build-web') },
    report: { type: 'string' },
  },
});
const WEB_DIR = path.resolve(opt['web-dir']);
const LIGHTHOUSE = path.join(here, 'node_modules/.bin/lighthouse');
const GOALS = { accessibility: 0.95, 'best-practices': 1, seo: 1 };

async function audit(url, outBase) {
  // Running as root needs --no-sandbox; the headless shell is headless anyway.
  await promisify(execFile)(LIGHTHOUSE, [url, '--quiet', '--output=json', '--output=html',
    `--output-path=${outBase}`, '--chrome-flags=--no-sandbox --headless --disable-gpu'], {
    env: { ...process.env, CHROME_PATH: chromiumPath() },
    maxBuffer: 64 * 1024 * 1024,
  });
  return JSON.parse(fs.readFileSync(`${outBase}.report.json`, 'utf8'));
}

function misses(report, category) {
  return report.categories[category].auditRefs
    .filter((ref) => ref.weight > 0)
    .map((ref) => report.audits[ref.id])
    .filter((a) => a.score !== null && a.score < 1)
    .map((a) => `${category}: ${a.id} ${a.score} (${a.title})`);
}

async function main() {
  if (!fs.existsSync(LIGHTHOUSE)) throw new Error(`${LIGHTHOUSE} is missing: npm ci in ${here} installs it`);
  if (!fs.existsSync(path.join(WEB_DIR, 'index.html'))) throw new Error(`${WEB_DIR}/index.html is missing: make web builds it`);
  const dir = opt.report ? path.resolve(opt.report) : fs.mkdtempSync(path.join(os.tmpdir(), 'vessurin-lighthouse-'));
  fs.mkdirSync(dir, { recursive: true });
  const server = await serveWeb(WEB_DIR);
  let report;
  try {
    report = await audit(`${server.url}/`, path.join(dir, 'lighthouse'));
  } finally {
    await server.close();
    if (!opt.report) fs.rmSync(dir, { recursive: true, force: true });
  }

  const rows = [['category', 'score', 'goal', 'met']];
  for (const [id, c] of Object.entries(report.categories)) {
    const goal = GOALS[id];
    const score = c.score === null ? 'none' : c.score.toFixed(2);
    rows.push([c.title, score, goal === undefined ? '' : `>= ${goal}`, goal === undefined ? '' : c.score >= goal ? 'yes' : 'NO']);
  }
  const widths = rows[0].map((_, i) => Math.max(...rows.map((r) => r[i].length)));
  console.log(`\nLighthouse ${report.lighthouseVersion}, ${report.configSettings.formFactor}, ${WEB_DIR}`);
  for (const r of rows) console.log(r.map((c, i) => c.padEnd(widths[i])).join(' | ').trimEnd());
  for (const line of Object.keys(GOALS).flatMap((c) => misses(report, c))) console.log(`  ${line}`);
  const perf = report.categories.performance;
  if (perf?.score === null) {
    const why = perf.auditRefs.map((r) => report.audits[r.id].errorMessage).find(Boolean);
    console.log(`  performance has no score: ${why}`);
  }
  if (opt.report) console.log(`  report: ${path.join(dir, 'lighthouse.report.html')}`);
}

await main();
