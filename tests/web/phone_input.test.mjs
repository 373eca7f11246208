// Paste on the page: the clipboard's text typed as the window's paste types it.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ProgramPage } from './driver.mjs';
import { browserSession } from './session.mjs';
import { runHeadless } from './support.mjs';

const session = browserSession();

test('a paste types its text as the window\'s paste does, on the picture', async () => {
  const headless = runHeadless('apply', ['wait 5', 'type Zed_2', 'key Enter', 'type Martin', 'wait 3',
    'shot pasted.png', 'close']);
  assert.equal(headless.status, 0, headless.stderr);
  for (const [what, options] of [['the picture', {}]]) {
    const context = await session.browser.newContext({ ...options, permissions: ['clipboard-read', 'clipboard-write'] });
    const apply = await ProgramPage.open(context, `${session.server.url}apply.html?clock=virtual`);
    await apply.play(['wait 5']);
    if (options.hasTouch) await apply.page.tap('#screen');
    await apply.page.evaluate(() => navigator.clipboard.writeText('Zed_2\r\nMartin'));
    await apply.page.keyboard.press('Control+V');
    await apply.play(['wait 27']);  // the runner's twelve taps and its wait
    await apply.assertCanvasIs(headless.shots['pasted.png'], what);
    assert.deepEqual(apply.errors, []);
    await context.close();
  }
});
