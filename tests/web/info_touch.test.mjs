// info on a phone: swipes, taps on the picture's edges and the on-screen buttons turn the
// pages and leave, each as a tap of the PC's key, with the headless runner's pictures.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { devices } from 'playwright-core';

import { ProgramPage } from './driver.mjs';
import { browserSession } from './session.mjs';
import { runHeadless } from './support.mjs';

const session = browserSession();

async function openInfo(device = devices['Pixel 7']) {
  const context = await session.browser.newContext({ ...device });
  return ProgramPage.open(context, `${session.server.url}info.html?clock=virtual`);
}

// A finger on the picture: from one point to another, across it in its fractions.
async function stroke(info, from, to) {
  const box = await info.page.locator('#screen').boundingBox();
  const at = ([fx, fy]) => ({ x: box.x + fx * box.width, y: box.y + fy * box.height });
  const cdp = await info.page.context().newCDPSession(info.page);
  const steps = 6;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(from)] });
  for (let i = 1; i <= steps; ++i) {
    const f = i / steps;
    const point = at([from[0] + (to[0] - from[0]) * f, from[1] + (to[1] - from[1]) * f]);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

const swipeLeft = (info) => stroke(info, [0.8, 0.5], [0.2, 0.5]);
const swipeRight = (info) => stroke(info, [0.2, 0.5], [0.8, 0.5]);
const tapAt = (fx) => (info) => stroke(info, [fx, 0.5], [fx, 0.5]);

test('a swipe to the left turns the page with the frames of the headless runner\'s Right', async () => {
  const ticks = 32;  // the whole turn and a little after, a picture at every tick
  const headless = runHeadless('info', ['wait 2', 'key Right',
    ...Array.from({ length: ticks }, (_, i) => [`wait 1`, `shot t${i}.png`]).flat(), 'key Esc']);
  assert.equal(headless.status, 0, headless.stderr);
  const shots = Array.from({ length: ticks }, (_, i) => headless.shots[`t${i}.png`]);
  assert.ok(!shots[0].equals(shots[ticks - 1]), 'the runner\'s turn moves');

  const info = await openInfo();
  await info.play(['wait 2']);
  await swipeLeft(info);
  await info.play(['wait 2']);  // the runner's key is held for two ticks
  for (const [i, shot] of shots.entries()) {
    await info.play(['wait 1']);
    await info.assertCanvasIs(shot, `tick ${i + 1} of the turn`);
  }
  assert.deepEqual(info.errors, []);
  await info.page.context().close();
});

test('each gesture and button is its key: the runner\'s pages, and Leave ends', async () => {
  // The gestures one after another, each against the runner's picture after its key.
  const gestures = [
    ['a tap on the right third', 'Right', tapAt(0.85)],
    ['a second swipe to the left', 'Right', swipeLeft],
    ['a swipe to the right', 'Left', swipeRight],
    ['a tap on the left third', 'Left', tapAt(0.1)],
    ['the Next page button', 'Right', (info) => info.page.tap('#touch-controls [data-key="ArrowRight"]')],
    ['the Previous page button', 'Left', (info) => info.page.tap('#touch-controls [data-key="ArrowLeft"]')],
    ['a tap in the middle', null, tapAt(0.5)],
  ];
  const script = ['wait 2'];
  for (const [name, key] of gestures) {
    if (key) script.push(`key ${key}`);
    else script.push('wait 2');
    script.push('wait 40', `shot ${gestures.findIndex((g) => g[0] === name)}.png`);
  }
  const headless = runHeadless('info', [...script, 'key Esc']);
  assert.equal(headless.status, 0, headless.stderr);

  const info = await openInfo();
  await info.play(['wait 2']);
  for (const [i, [name, , gesture]] of gestures.entries()) {
    await gesture(info);
    await info.play(['wait 42']);
    await info.assertCanvasIs(headless.shots[`${i}.png`], name);
  }
  assert.equal(await info.page.evaluate(() => document.activeElement?.id), 'screen', 'the buttons leave the focus');
  await info.page.tap('#touch-controls [data-key="Escape"]');
  await info.play(['wait 4']);
  await info.page.waitForFunction(() => document.body.dataset.status === '0');
  assert.deepEqual(info.errors, []);
  await info.page.context().close();
});

test('the buttons and the touch hint show on a phone, the keys\' hint on a desktop', async () => {
  for (const [device, touch] of [[devices['iPhone 13'], true], [devices['Desktop Chrome'], false]]) {
    const info = await openInfo(device);
    assert.equal(await info.page.isVisible('#touch-controls'), touch, device.userAgent);
    assert.equal(await info.page.isVisible('.hint .for-touch'), touch);
    assert.equal(await info.page.isVisible('.hint .for-keys'), !touch);
    assert.match(await info.page.textContent(touch ? '.hint .for-touch' : '.hint .for-keys'),
      touch ? /swipe/i : /Left and Right/);
    // Typing on the page (a tablet's keyboard) leaves the controls as they are.
    await info.page.keyboard.press('x');
    assert.equal(await info.page.locator('#touch-controls button').count(), 3, 'three buttons');
    await info.page.context().close();
  }
});
