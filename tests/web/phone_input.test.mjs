// A phone's own keyboard in apply, and paste: a tap opens a real field, and what the phone
// commits (text, compositions, deletes, line breaks) types the form as the headless
// runner's keys do.
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import { test } from 'node:test';

import { devices } from 'playwright-core';

import { ProgramPage } from './driver.mjs';
import { browserSession } from './session.mjs';
import { runHeadless } from './support.mjs';

const session = browserSession();
const phone = devices['Pixel 7'];

async function openApply(options = {}) {
  const context = await session.browser.newContext({ ...phone, ...options });
  const apply = await ProgramPage.open(context, `${session.server.url}apply.html?clock=virtual`);
  await apply.play(['wait 5']);
  await apply.page.tap('#screen');
  return apply;
}

// What a phone's keyboard does, carried out in the focused field.
class PhoneKeyboard {
  constructor(page) {
    this.page = page;
    this.cdp = page.context().newCDPSession(page);
  }

  // Text committed at once: a key of the phone's keyboard, a suggestion, swipe typing.
  async commit(text) {
    await (await this.cdp).send('Input.insertText', { text });
  }

  // A word composed letter by letter, then committed.
  async compose(word, committed = word) {
    const cdp = await this.cdp;
    for (let i = 1; i <= word.length; ++i) {
      const text = word.slice(0, i);
      await cdp.send('Input.imeSetComposition', { text, selectionStart: i, selectionEnd: i });
    }
    await cdp.send('Input.insertText', { text: committed });
  }

  // An edit that comes as a beforeinput alone (deleteContentBackward, insertLineBreak,
  // insertParagraph), as a phone's keyboard sends it to a field.
  edit(inputType) {
    return this.page.evaluate((type) => {
      const event = new InputEvent('beforeinput', { inputType: type, bubbles: true, cancelable: true });
      document.activeElement.dispatchEvent(event);
      return event.defaultPrevented;
    }, inputType);
  }

  // Enter or Backspace as a phone's keyboard sends it to an empty field: a key with no
  // position on a keyboard.
  async softKey(key) {
    const cdp = await this.cdp;
    const keyCode = { Enter: 13, Backspace: 8 }[key];
    for (const type of ['rawKeyDown', 'keyUp'])
      await cdp.send('Input.dispatchKeyEvent', { type, key, code: '', windowsVirtualKeyCode: keyCode });
  }
}

test('a tap on the picture focuses a field set up for a phone\'s keyboard', async () => {
  const apply = await openApply();
  const field = await apply.page.evaluate(() => {
    const e = document.activeElement;
    const names = ['inputmode', 'autocapitalize', 'autocomplete', 'autocorrect', 'spellcheck', 'enterkeyhint'];
    return {
      tag: e.tagName, editable: !e.disabled && !e.readOnly,
      label: e.getAttribute('aria-label'),
      attributes: Object.fromEntries(names.map((n) => [n, e.getAttribute(n)])),
    };
  });
  assert.equal(field.tag, 'TEXTAREA');
  assert.ok(field.editable);
  assert.equal(field.label, 'Enter your handle:', 'labelled with the question');
  assert.deepEqual(field.attributes, {
    inputmode: 'text', autocapitalize: 'off', autocomplete: 'off', autocorrect: 'off',
    spellcheck: 'false', enterkeyhint: 'next',
  });
  await new PhoneKeyboard(apply.page).commit('Zed\n');
  await apply.play(['wait 2']);
  assert.equal(await apply.page.getAttribute('#typing', 'aria-label'), 'Enter your name:', 'the next question');
  assert.deepEqual(apply.errors, []);
  await apply.page.context().close();
});

test('a form typed with a phone\'s keyboard downloads the headless runner\'s file', async () => {
  const headless = runHeadless('apply', ['wait 5',
    'type Zexx', 'key Backspace', 'key Backspace', 'type d_2', 'key Enter',
    ...['Martin Fernandez', 'Argentina', '(011) 555-0147', '(011) 555-0148', 'zed@satlink.com.ar',
      'I code 4k intros', 'Tribute 98', 'none', 'Greetings to all', 'the scene in',
      'Buenos Aires!', 'Y', 'Y'].flatMap((t) => [`type ${t}`, 'key Enter']),
    'wait 20', 'key Enter']);
  assert.equal(headless.status, 0, headless.stderr);

  const apply = await openApply({ acceptDownloads: true });
  const keyboard = new PhoneKeyboard(apply.page);
  // The handle composed with a typo, rubbed out by both kinds of delete a phone sends.
  await keyboard.compose('Zexx');
  assert.equal(await keyboard.edit('deleteContentBackward'), true, 'the delete is taken');
  await keyboard.softKey('Backspace');
  await keyboard.commit('d_2');
  await keyboard.edit('insertLineBreak');
  // A whole name at once, longer than the BIOS queue, then the keyboard's own Enter.
  await keyboard.commit('Martin Fernandez');
  await keyboard.softKey('Enter');
  await keyboard.compose('Argentin', 'Argentina');  // a suggestion picked
  await keyboard.edit('insertParagraph');
  await keyboard.commit('(011) 555-0147\n');  // a line pasted by the keyboard
  for (const word of ['(011)', ' ', '555-0148']) await keyboard.compose(word);
  await keyboard.softKey('Enter');
  for (const answer of ['zed@satlink.com.ar', 'I code 4k intros', 'Tribute 98', 'none',
    'Greetings to all', 'the scene in', 'Buenos Aires!', 'Y', 'Y']) {
    await keyboard.commit(answer);
    await keyboard.edit('insertLineBreak');
  }
  const download = apply.page.waitForEvent('download');
  await apply.play(['wait 20']);
  await keyboard.softKey('Enter');
  const file = await download;
  assert.equal(file.suggestedFilename(), 'Zed_2.APP');
  assert.ok((await fs.readFile(await file.path())).equals(headless.files['Zed_2.APP']), 'the file');
  assert.equal(await apply.page.inputValue('#typing'), '', 'the field is kept empty');
  assert.deepEqual(apply.errors, []);
  await apply.page.context().close();
});

test('a 10-character commit types all 10; a character the form refuses gets a note', async () => {
  const headless = runHeadless('apply', ['wait 5', 'type abcdefghij', 'wait 3', 'shot typed.png', 'close']);
  assert.equal(headless.status, 0, headless.stderr);
  const apply = await openApply();
  const keyboard = new PhoneKeyboard(apply.page);
  await keyboard.commit('abcdefghij');
  await apply.play(['wait 23']);  // the runner's ten taps of two ticks each, and its wait
  await apply.assertCanvasIs(headless.shots['typed.png'], 'ten characters typed');

  assert.equal(await apply.page.isVisible('#typing-note'), false);
  await keyboard.commit('ñ');
  await apply.play(['wait 1']);
  assert.match(await apply.page.textContent('#typing-note'), /“ñ”/);
  assert.equal(await apply.page.isVisible('#typing-note'), true, 'the note shows');
  await apply.page.waitForSelector('#typing-note', { state: 'hidden', timeout: 5000 });
  assert.deepEqual(apply.errors, []);
  await apply.page.context().close();
});

test('a paste types its text as the window\'s paste does, on the picture and in the field', async () => {
  const headless = runHeadless('apply', ['wait 5', 'type Zed_2', 'key Enter', 'type Martin', 'wait 3',
    'shot pasted.png', 'close']);
  assert.equal(headless.status, 0, headless.stderr);
  for (const [what, options] of [['the picture', {}], ['the phone\'s field', phone]]) {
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

test('while the phone\'s keyboard is up, the whole picture stays in what can be seen', async () => {
  const apply = await openApply();
  const seen = { top: 120, height: 250 };  // a page scrolled down, the keyboard under it
  await apply.page.evaluate(({ top, height }) => {
    Object.defineProperty(visualViewport, 'offsetTop', { get: () => top });
    Object.defineProperty(visualViewport, 'height', { get: () => height });
    visualViewport.dispatchEvent(new Event('resize'));
  }, seen);
  await apply.play(['wait 1']);  // the host fits the picture to its new room
  // The room is observed at the page's next frame, which a loaded machine may give late.
  await apply.page.waitForFunction(({ top, height }) => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return box.top >= top - 0.5 && box.bottom <= top + height + 0.5;
  }, seen, { timeout: 5000 }).catch(() => {});  // the assertion below says what it saw
  const box = await apply.page.locator('#screen').boundingBox();
  assert.ok(box.y >= seen.top - 0.5 && box.y + box.height <= seen.top + seen.height + 0.5,
    `the picture at ${box.y}..${box.y + box.height}, the seen part at ${seen.top}..${seen.top + seen.height}`);
  assert.ok(box.height > seen.height * 0.9 || box.width > 412 * 0.9, 'as large as fits');

  await apply.page.evaluate(() => document.activeElement.blur());  // the keyboard goes
  await apply.play(['wait 1']);
  await apply.page.waitForFunction((height) => document.getElementById('screen')
    .getBoundingClientRect().height > height, box.height, { timeout: 5000 }).catch(() => {});
  assert.ok((await apply.page.locator('#screen').boundingBox()).height > box.height, 'back to its room');
  assert.deepEqual(apply.errors, []);
  await apply.page.context().close();
});

test('a paste cut short or with no text says so over the picture', async () => {
  const context = await session.browser.newContext({ permissions: ['clipboard-read', 'clipboard-write'] });
  const apply = await ProgramPage.open(context, `${session.server.url}apply.html?clock=virtual`);
  await apply.play(['wait 5']);
  for (const [text, note] of [
    ['x'.repeat(4096 + 7), /at most 4096 pasted characters .* 7 were left out/],
    ['', /Nothing was pasted/]]) {
    await apply.page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await apply.page.keyboard.press('Control+V');
    await apply.play(['wait 1']);
    assert.match(await apply.page.textContent('#typing-note'), note);
    assert.equal(await apply.page.isVisible('#typing-note'), true);
  }
  assert.deepEqual(apply.errors, []);
  await context.close();
});
