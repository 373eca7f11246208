// A link to one of info's pages: info.html#page=N opens on page N, by the program's own
// turns, and the address follows the reader's turns.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ProgramPage } from './driver.mjs';
import { browserSession } from './session.mjs';
import { runHeadless } from './support.mjs';

const session = browserSession();

test('#page=5 opens on the headless runner\'s picture after four turns, and follows the turns', async () => {
  const turns = (n) => Array.from({ length: n }, () => ['key Right', 'wait 40']).flat();
  const headless = runHeadless('info', ['wait 2', ...turns(4), 'shot page5.png', 'key Esc']);
  assert.equal(headless.status, 0, headless.stderr);
  const first = runHeadless('info', ['wait 2', 'shot page1.png', 'key Esc']);
  assert.ok(!first.shots['page1.png'].equals(headless.shots['page5.png']), 'page 5 is not page 1');

  const info = await ProgramPage.open(await session.browser.newContext(), `${session.server.url}info.html#page=5`);
  await info.assertCanvasIs(headless.shots['page5.png'], 'page 5');
  assert.equal(await info.page.evaluate(() => window.vorkelanPage.shown()), 1,
    'the first picture shown is page 5 itself');
  assert.equal(new URL(info.page.url()).hash, '#page=5');

  // In real time from there: Right turns to page 6, Left back to 5, and the address says so.
  for (const [key, hash] of [['ArrowRight', '#page=6'], ['ArrowLeft', '#page=5']]) {
    await info.page.keyboard.press(key);
    await info.page.waitForFunction((h) => location.hash === h, hash);
  }
  // Where the browser gives no animation frames (a hidden page, a frame scrolled out of
  // sight) the program keeps time on its time-outs alone: a turn still ends.
  await info.page.evaluate(() => { window.requestAnimationFrame = () => 0; });
  await info.page.keyboard.press('ArrowRight');
  await info.page.waitForFunction(() => location.hash === '#page=6', null, { timeout: 5000 });
  assert.deepEqual(info.errors, []);
});
