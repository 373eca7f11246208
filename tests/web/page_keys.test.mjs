// Keys that come faster than the program reads them, and keys still held when a program
// ends: a burst of key events from a script types every key, in order, and the "Run again"
// button takes only a fresh press.
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import { test } from 'node:test';

import { keyFor, ProgramPage } from './driver.mjs';
import { browserSession } from './session.mjs';
import { runHeadless } from './support.mjs';

const session = browserSession();

// A whole form: the twelve answers, then yes to "Is that mess right?" and to saving.
const answers = ['Zed', 'Martin Fernandez', 'Argentina', '(011) 555-0147', '(011) 555-0148',
  'zed@satlink.com.ar', 'I code 4k intros', 'Tribute 98', 'none', 'Greetings to all',
  'the scene in', 'Buenos Aires!', 'Y', 'Y'];

const headlessLines = (texts) => texts.flatMap((t) => [`type ${t}`, 'key Enter']);

// Key events as a script makes them: each key down and up, all in one task.
function dispatchKeys(page, texts) {
  const taps = texts.flatMap((text) => [...text].map((c) => ({ ...keyFor(c), key: c }))
    .concat([{ code: 'Enter', key: 'Enter', shift: false }]));
  return page.evaluate((events) => {
    const target = document.activeElement;
    for (const { code, key, shift } of events) {
      for (const type of ['keydown', 'keyup'])
        target.dispatchEvent(new KeyboardEvent(type, { code, key, shiftKey: shift, bubbles: true, cancelable: true }));
    }
    return events.length;
  }, taps);
}

test('keys dispatched in bursts all arrive: the form saves the headless runner\'s file', async () => {
  const headless = runHeadless('apply', ['wait 5', ...headlessLines(answers), 'wait 20', 'key Enter']);
  assert.equal(headless.status, 0, headless.stderr);

  // On the real clock, as a script or an extension would send them: 31 keys in one task,
  // twice the BIOS queue, the 21st an Enter; then the rest of the form and the closing key.
  const context = await session.browser.newContext({ acceptDownloads: true });
  const apply = await ProgramPage.open(context, `${session.server.url}apply.html`);
  const download = apply.page.waitForEvent('download', { timeout: 10000 });
  assert.equal(await dispatchKeys(apply.page, answers.slice(0, 3)), 31);
  await dispatchKeys(apply.page, answers.slice(3));
  await apply.page.waitForTimeout(500);
  await dispatchKeys(apply.page, ['']);
  const file = await download;
  assert.equal(file.suggestedFilename(), 'Zed.APP');
  assert.ok((await fs.readFile(await file.path())).equals(headless.files['Zed.APP']), 'the file');
  assert.deepEqual(apply.errors, []);
  await context.close();
});

test('a key held from the closing screen does not run apply again; a fresh press does', async () => {
  for (const key of ['Enter', 'Space']) {
    const apply = await ProgramPage.open(await session.browser.newContext(), `${session.server.url}apply.html?clock=virtual`);
    await apply.play(['wait 5']);
    await dispatchKeys(apply.page, answers);
    await apply.play(['wait 20']);
    assert.equal(await apply.page.getAttribute('body', 'data-status'), null, `${key}: still running`);

    // The closing key, held: the program ends on its press, and the button that takes
    // the focus then gets the key's repeats and its release.
    await apply.page.keyboard.down(key);
    await apply.page.waitForFunction(() => document.body.dataset.status === '0');
    assert.equal(await apply.page.evaluate(() => document.activeElement?.id), 'again');
    for (let i = 0; i < 5; ++i) await apply.page.keyboard.down(key);  // repeats
    await apply.page.keyboard.up(key);
    await apply.page.waitForTimeout(100);
    assert.equal(await apply.page.getAttribute('body', 'data-status'), '0', `${key}: not run again`);
    assert.equal(await apply.page.isVisible('#again'), true);

    await apply.page.keyboard.press(key);
    await apply.page.waitForFunction(() => document.body.dataset.status === undefined);
    assert.deepEqual(apply.errors, []);
    await apply.page.context().close();
  }
});
