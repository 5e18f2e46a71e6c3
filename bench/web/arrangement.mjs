// How large the game is on a phone's or a tablet's screen, and how often a
// fingertip hits the token it aims at:
//
//   node bench/web/arrangement.mjs [--web-dir build-web]
//
// For each device the page is opened at its CSS size and pixel ratio, with
// touch; on the menu the buttons' height and the how-to text's capitals are
// read, then a game is started, and on the board a token's width and the
// share of the screen the game's parts cover. All through the page's own
// placement (window.vessurin.toPage, .parts). A CSS pixel of a phone is
// taken as 0.164 mm, and a fingertip's error as a round 2-D Gaussian about
// the aimed point: a tap lands on a token of half-width h mm with chance
// erf(h / (sigma * sqrt 2)) squared.
import path from 'node:path';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';

import { launch } from '../../tests/browser/lib/browser.mjs';
import { START, middle, placed, tap, waitSettled, waitState } from '../../tests/browser/lib/game.mjs';
import { serve } from '../../tests/browser/lib/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { values: opt } = parseArgs({
  options: { 'web-dir': { type: 'string', default: process.env.WEB_DIR ?? path.join(here, '../../build-web') } },
});
const WEB_DIR = path.resolve(opt['web-dir']);

const DEVICES = [
  { name: 'phone upright 390 x 844, ratio 3', width: 390, height: 844, ratio: 3 },
  { name: 'phone on its side 844 x 390, ratio 3', width: 844, height: 390, ratio: 3 },
  { name: 'small phone 360 x 640, ratio 2', width: 360, height: 640, ratio: 2 },
  { name: 'tablet 820 x 1180, ratio 2', width: 820, height: 1180, ratio: 2 },
];
const MM_PER_CSS_PX = 0.164;
const SIGMAS_MM = [1.5, 2.5];
// The how-to text's capitals and a menu button, in game pixels.
const CAPITALS = 11;
const BUTTON = { top: 507, bottom: 563 };

// Abramowitz and Stegun 7.1.26: within 1.5e-7, far below what is printed.
function erf(x) {
  const t = 1 / (1 + 0.3275911 * Math.abs(x));
  const y = 1 - (((((1.061405429 * t - 1.453152027) * t + 1.421413741) * t - 0.284496736) * t + 0.254829592) * t) * Math.exp(-x * x);
  return x >= 0 ? y : -y;
}
export const hitChance = (tokenCssPx, sigmaMm) => erf((tokenCssPx / 2) * MM_PER_CSS_PX / (sigmaMm * Math.SQRT2)) ** 2;

async function measure(browser, server, d) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: d.width, height: d.height, deviceScaleFactor: d.ratio, hasTouch: true, isMobile: true });
    await page.goto(server.url + '/');
    await waitState(page, 'running');
    await waitSettled(page, { quietMs: 1500 });
    const [a, b, c] = await placed(page, [{ x: 512, y: BUTTON.top }, { x: 512, y: BUTTON.bottom }, { x: 512, y: BUTTON.top + CAPITALS }]);
    const menu = { button: b.y - a.y, capitals: c.y - a.y };
    await tap(page, middle(START));
    // The menu leaves, the console slides, the board fills: drawn throughout.
    await waitSettled(page, { quietMs: 1500 });
    const [l, r] = await placed(page, [{ x: 96, y: 640 }, { x: 160, y: 640 }]);
    const parts = await page.evaluate(() => window.vessurin.parts());
    const covered = parts.reduce((sum, p) => sum + p.width * p.height, 0);
    return { token: r.x - l.x, share: covered / (d.width * d.height), ...menu };
  } finally {
    await context.close();
  }
}

const browser = await launch();
const server = await serve(WEB_DIR);
try {
  const pct = (x) => `${(100 * x).toFixed(1)} %`;
  console.log('device                                 | token (CSS px, mm) | screen used | tap hits, sigma 1.5 / 2.5 mm | menu button | how-to capitals');
  for (const d of DEVICES) {
    const m = await measure(browser, server, d);
    const hits = SIGMAS_MM.map((s) => pct(hitChance(m.token, s))).join(' / ');
    console.log(
      `${d.name.padEnd(38)} | ${m.token.toFixed(1).padStart(5)} px ${(m.token * MM_PER_CSS_PX).toFixed(1)} mm | ${pct(m.share).padStart(11)} | ${hits.padStart(28)} | ${m.button.toFixed(1).padStart(8)} px | ${m.capitals.toFixed(1)} px`,
    );
  }
} finally {
  await server.close();
  await browser.close();
}
