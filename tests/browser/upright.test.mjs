// A phone held upright, and turned mid-game: the game arranged for the
// page's shape, and every tap through the arrangement the page shows.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { START, cell, grab, middle, placed, tap, until, waitChanged, waitSettled } from './lib/game.mjs';
import { menu, open, sharedBrowser } from './lib/session.mjs';

const browser = sharedBrowser();
const phone = (width, height) => ({ width, height, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
// A still part of the screen moves by a few at most between two shots.
const SAME = 6;

// Until the page shows the arrangement for its present shape: the board's
// left edge where `test` says.
const arranged = (page, test, what) => until(page, `the page showing ${what}`, test, [], { timeout: 30_000 });

// The tapped token changes: its digit, or it goes. (A tap a row off would
// change the token there, and the bottom row's only by a chance fall.)
async function tapMoves(page, what) {
  const here = cell(4, 10);
  const was = await grab(page, here);
  await tap(page, middle(here));
  await waitChanged(page, here, was, { min: SAME, what: `the tapped token to change (${what})` });
  await waitSettled(page);
}

describe('held upright', { timeout: 240_000 }, () => {
  test('the board spans the page, a tap moves its token, and turning the phone keeps the game', async () => {
    // Seed 106: the bottom row's fifth token takes several moves before a
    // column fills (tests/browser/README.md).
    const s = await open(browser(), { viewport: phone(390, 844), seed: 106 });
    try {
      await menu(s.page);
      const [top, bottom] = await placed(s.page, [{ x: 512, y: 507 }, { x: 512, y: 563 }]);
      assert.ok(bottom.y - top.y >= 35, `the menu's buttons are ${(bottom.y - top.y).toFixed(1)} CSS px tall`);
      await tap(s.page, middle(START));
      await arranged(s.page, () => window.vessurin.toPage(96, 0).x === 0, 'the board across the width');
      await waitSettled(s.page);
      const [left, right] = await placed(s.page, [{ x: 96, y: 640 }, { x: 160, y: 640 }]);
      assert.ok(right.x - left.x >= 38, `a token is ${(right.x - left.x).toFixed(1)} CSS px wide`);
      await tapMoves(s.page, 'upright');

      await s.page.setViewport(phone(844, 390));
      await arranged(s.page, () => Math.abs(window.vessurin.toPage(1024, 0).x - window.vessurin.toPage(0, 0).x - 520) < 1, 'the 4:3 fit on its side');
      await waitSettled(s.page);
      await tapMoves(s.page, 'turned on its side');

      await s.page.setViewport(phone(390, 844));
      await arranged(s.page, () => window.vessurin.toPage(96, 0).x === 0, 'the board across the width again');
      await waitSettled(s.page);
      await tapMoves(s.page, 'upright again');
      assert.equal(await s.page.evaluate(() => window.vessurin.state), 'running');
      if (process.env.SHOT) await s.page.screenshot({ path: process.env.SHOT });
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });
});
