// The game on the page played by keys alone: the canvas takes the focus and
// shows it, says what it is, keeps the game's keys from scrolling the page,
// and a game goes from the menu to a move with the mouse never touched.
//
//   WEB_DIR=build-web node --test tests/browser/keys.test.mjs
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { QUEUE, QUIT, START, background, cell, grab, middle, waitChanged, waitSettled } from './lib/game.mjs';
import { diff } from './lib/pixels.mjs';
import { menu, open as openIn, sharedBrowser } from './lib/session.mjs';

// Mean differences per channel (0..255), as in web.test.mjs: a drawn thing
// against what was there, and a part that stayed as it was.
const DRAWN = 12;
const SAME = 6;

const browser = sharedBrowser();
const open = (options = {}) => openIn(browser(), options);

// The band just above a button, where the mark of the chosen one shows.
const rim = (button) => ({ x: button.x, y: button.y - 14, w: button.w, h: 10 });

const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');

describe('keys', { timeout: 240_000, concurrency: 2 }, () => {
  test('the canvas has the focus on load, after a click and by Tab, shows it while keys are in use, and says what it is', async () => {
    const s = await open();
    try {
      await menu(s.page);
      assert.equal(await focused(s.page), 'game', 'the canvas has no focus after loading');
      // Its ring shows only once keys are in use: a mouse player sees none.
      const ring = () => s.page.$eval('#game', (c) => {
        const st = getComputedStyle(c);
        return { style: st.outlineStyle, width: parseFloat(st.outlineWidth) };
      });
      assert.equal((await ring()).style, 'none', 'a focus ring before any key');
      const label = await s.page.$eval('#game', (c) => c.getAttribute('aria-label'));
      for (const word of ['Vessurin', 'Pfeiltasten', 'Leertaste', 'Eingabetaste', 'Maus'])
        assert.ok(label.includes(word), `the canvas's label does not name "${word}": ${label}`);

      // Tab from whatever comes before the page's first element (the
      // browser's own address bar, here a button put there for it).
      await s.page.evaluate(() => {
        const before = document.createElement('button');
        before.id = 'before';
        document.body.prepend(before);
        before.focus();
      });
      await s.page.keyboard.press('Tab');
      assert.equal(await focused(s.page), 'game', 'Tab does not reach the canvas');
      const shown = await ring();
      assert.equal(shown.style, 'solid', 'the canvas, focused by Tab, shows no outline');
      assert.ok(shown.width >= 2, `the focus outline is ${shown.width}px wide`);

      await s.page.evaluate(() => document.activeElement.blur());
      await s.page.mouse.click(5, 5);  // beside the menu's buttons
      assert.equal(await focused(s.page), 'game', 'a click does not give the canvas the focus');
      assert.equal((await ring()).style, 'none', 'the focus ring stays after a click');
      await s.page.keyboard.press('ArrowDown');
      assert.equal((await ring()).style, 'solid', 'no focus ring after an arrow key');
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });

  test("the game's arrows do not scroll the page; Tab past the last button moves the focus on", async () => {
    const s = await open();
    try {
      await menu(s.page);
      // Heard after the page's own handler: whether it kept the key.
      await s.page.evaluate(() => {
        window.keptKeys = {};
        window.addEventListener('keydown', (e) => { window.keptKeys[e.key] = e.defaultPrevented; });
      });
      for (const key of ['ArrowDown', 'ArrowUp', 'ArrowRight', 'ArrowLeft', 'Tab', 'Tab'])
        await s.page.keyboard.press(key);
      const kept = await s.page.evaluate(() => window.keptKeys);
      for (const key of ['ArrowDown', 'ArrowUp', 'ArrowRight', 'ArrowLeft'])
        assert.equal(kept[key], true, `${JSON.stringify(key)} went on to the browser`);
      // From SPIEL STARTEN the first Tab chose SPIEL BEENDEN; the second
      // went on to the browser, which moved the focus away.
      assert.equal(kept.Tab, false, 'Tab past the last button was kept');
      assert.notEqual(await focused(s.page), 'game', 'the focus stayed on the canvas after the last button');
    } finally {
      await s.close();
    }
  });

  test('a game from the menu by keys alone, the mouse never touched', async () => {
    const s = await open({ seed: 106 });
    try {
      await menu(s.page);
      const bg = await background(s.context, s.server, s.page);

      // The arrows move the mark from button to button.
      const [startRim, quitRim] = [await grab(s.page, rim(START)), await grab(s.page, rim(QUIT))];
      await s.page.keyboard.press('ArrowDown');
      await waitChanged(s.page, rim(QUIT), quitRim, { min: SAME, what: 'the mark at SPIEL BEENDEN' });
      await s.page.keyboard.press('ArrowUp');
      await waitChanged(s.page, rim(START), startRim, { min: SAME, what: 'the mark at SPIEL STARTEN' });
      await waitSettled(s.page);
      assert.ok(diff(await grab(s.page, rim(QUIT)), quitRim) <= SAME, 'SPIEL BEENDEN still marked');

      // Enter starts a game: the bottom row fills and the board settles.
      await s.page.keyboard.press('Enter');
      const bottom = { x: 96, y: 640, w: 640, h: 64 };
      await waitChanged(s.page, bottom, await bg.grab(bottom), { min: DRAWN, what: 'the bottom row of tokens' });
      await waitSettled(s.page);

      // The cursor starts in the middle, cell (4, 5); above it the empty
      // cell gets a mark of its own.
      const empty = await bg.grab(cell(4, 4));
      assert.ok(diff(await grab(s.page, cell(4, 4)), empty) <= SAME, 'cell (4, 4) is not empty');
      await s.page.keyboard.press('ArrowUp');
      await waitChanged(s.page, cell(4, 4), empty, { min: SAME, what: 'the mark on the empty cell (4, 4)' });

      // Down to the bottom row, and Space makes the move there.
      for (let i = 0; i < 6; i++) await s.page.keyboard.press('ArrowDown');
      await waitSettled(s.page);
      const queue = await grab(s.page, QUEUE);
      await s.page.evaluate(() => {
        window.addEventListener('keydown', (e) => { window.spaceKept = e.defaultPrevented; });
      });
      await s.page.keyboard.press('Space');
      await waitChanged(s.page, QUEUE, queue, { min: SAME, what: 'a change of the queue of next numbers' });
      assert.equal(await s.page.evaluate(() => window.spaceKept), true, 'Space went on to the browser');
      await bg.close();
      assert.equal((await s.page.evaluate(() => window.vessurin.state)), 'running');
      assert.deepEqual(s.errors, []);
    } finally {
      await s.close();
    }
  });
});
