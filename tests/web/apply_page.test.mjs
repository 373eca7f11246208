// apply on its page, on the virtual clock, against the headless runner: the same first
// screen, the same file for the same keys, offered as a download; keys by position with
// the layout's text; the leave-page prompt only while there is something to lose.
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import { test } from 'node:test';

import { ProgramPage } from './driver.mjs';
import { browserSession } from './session.mjs';
import { runHeadless } from './support.mjs';

const session = browserSession();

const url = () => `${session.server.url}apply.html?clock=virtual`;

// The twelve answers, the handle typed with these lines.
function answers(handle, name) {
  return [
    ...handle, 'key Enter', `type ${name}`, 'key Enter', 'type Argentina', 'key Enter',
    'type (011) 555-0147', 'key Enter', 'type (011) 555-0148', 'key Enter',
    'type zed@satlink.com.ar', 'key Enter', 'type I code 4k intros', 'key Enter',
    'type Tribute 98', 'key Enter', 'type none', 'key Enter', 'type Greetings to all',
    'key Enter', 'type the scene in', 'key Enter', 'type Buenos Aires!', 'key Enter',
  ];
}

// Would leaving the page ask first? (The listener's answer; the browser's own prompt is
// checked once below.)
function wouldAsk(page) {
  return page.evaluate(() => {
    const event = new Event('beforeunload', { cancelable: true });
    dispatchEvent(event);
    return event.defaultPrevented;
  });
}

test('a whole form typed on the page downloads the file the headless runner writes', async () => {
  const firstScreen = ['wait 5'];
  // A first pass answered "n" to start again, a second with a mistyped, rubbed-out
  // letter, a wrong letter at "Is that mess right?", then yes, save, and the closing key.
  const edited = [
    ...answers(['type Zed'], 'Martin'), 'key n', 'key Enter',
    ...answers(['type Zexx', 'key Backspace', 'key Backspace', 'type d_2'], 'Martin Fernandez'),
    'key x', 'key Enter', 'key Y', 'key Enter', 'key Y', 'key Enter', 'wait 20', 'key Enter',
  ];
  const headless = runHeadless('apply', [...firstScreen, 'shot first.png', ...edited]);
  assert.equal(headless.status, 0, headless.stderr);
  assert.deepEqual(Object.keys(headless.files), ['Zed_2.APP']);
  assert.match(headless.stdout, /Info saved!/);

  const context = await session.browser.newContext({ acceptDownloads: true });
  const apply = await ProgramPage.open(context, url());
  await apply.play(firstScreen);
  await apply.assertCanvasIs(headless.shots['first.png'], 'the first screen');
  assert.equal(await wouldAsk(apply.page), true, 'the form has started');

  const download = apply.page.waitForEvent('download');
  await apply.play(edited);
  const file = await download;
  assert.equal(file.suggestedFilename(), 'Zed_2.APP');
  const bytes = await fs.readFile(await file.path());
  assert.ok(bytes.equals(headless.files['Zed_2.APP']), 'the downloaded bytes');

  // The page keeps a link to it and shows what the program printed; with nothing left to
  // lose, leaving would not ask.
  await apply.page.waitForFunction(() => document.body.dataset.status !== undefined);
  assert.equal(await apply.page.textContent('#output'), headless.stdout.replaceAll('\r', ''));
  assert.equal(await apply.page.getAttribute('#files a', 'download'), 'Zed_2.APP');
  assert.equal(await wouldAsk(apply.page), false, 'saved');
  assert.equal(await apply.page.isVisible('#again'), true);

  // Run again: the same first screen as a fresh start, and a form to fill again.
  await apply.page.click('#again');
  await apply.play(firstScreen);
  await apply.assertCanvasIs(headless.shots['first.png'], 'the first screen, run again');
  assert.equal(await apply.page.textContent('#output'), '');
  assert.equal(await wouldAsk(apply.page), true, 'a new form');
  assert.deepEqual(apply.errors, []);

  const asked = apply.page.waitForEvent('dialog');
  await apply.page.close({ runBeforeUnload: true });
  const dialog = await asked;
  assert.equal(dialog.type(), 'beforeunload', 'the browser asks before leaving a form being filled');
  await dialog.dismiss();
  await context.close();
});

test('a key types what the layout prints on it: KeyQ of an AZERTY keyboard types a', async () => {
  const steps = ['wait 3', 'key a', 'wait 3'];
  const headless = runHeadless('apply', [...steps, 'shot typed.png', 'close']);
  const apply = await ProgramPage.open(await session.browser.newContext(), url());
  await apply.play(['wait 3']);
  const untouched = await apply.canvas();

  // A raw key event, as a French keyboard sends it: the key right of Tab, labelled A.
  const cdp = await apply.page.context().newCDPSession(apply.page);
  const event = { code: 'KeyQ', key: 'a', text: 'a', windowsVirtualKeyCode: 65 };
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...event });
  await apply.advance(2);
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  await apply.play(['wait 3']);

  assert.notDeepEqual((await apply.canvas()).rgba, untouched.rgba, 'the field changed');
  await apply.assertCanvasIs(headless.shots['typed.png'], 'the handle "a"');
  assert.deepEqual(apply.errors, []);
});
