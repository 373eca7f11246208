// info on its page, on the virtual clock, against the headless runner: the same pictures
// at the same ticks, and a lost focus that releases a held key.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ProgramPage } from './driver.mjs';
import { browserSession } from './session.mjs';
import { runHeadless } from './support.mjs';

const session = browserSession();

async function openInfo() {
  return ProgramPage.open(await session.browser.newContext(), `${session.server.url}info.html?clock=virtual`);
}

test('page 1, a page-turn frame and page 2 are the headless runner\'s pictures', async () => {
  const steps = [
    { lines: ['wait 2'], shot: 'page1.png' },
    { lines: ['key Right', 'wait 8'], shot: 'turn.png' },
    { lines: ['wait 30'], shot: 'page2.png' },
  ];
  const script = steps.flatMap((s) => [...s.lines, `shot ${s.shot}`]).concat(['key Esc']);
  const headless = runHeadless('info', script);
  assert.equal(headless.status, 0, headless.stderr);
  const shots = steps.map((s) => headless.shots[s.shot]);
  assert.ok(!shots[0].equals(shots[1]) && !shots[1].equals(shots[2]) && !shots[0].equals(shots[2]),
    'three different pictures');

  const info = await openInfo();
  for (const [i, step] of steps.entries()) {
    await info.play(step.lines);
    await info.assertCanvasIs(shots[i], step.shot);
  }
  assert.deepEqual(info.errors, []);
});

test('losing the focus while Right is held releases it, and the pages stop turning', async () => {
  // Held past the typematic delay, Right repeats and turns page after page; the focus goes
  // at tick 40, which the runner shows as a release there.
  const before = ['wait 2', 'down Right', 'wait 38'];
  const headless = runHeadless('info', [...before, 'up Right', 'wait 60', 'shot after.png',
    'wait 60', 'shot later.png', 'key Esc']);
  assert.equal(headless.status, 0, headless.stderr);
  assert.ok(headless.shots['after.png'].equals(headless.shots['later.png']),
    'the runner shows no turn after the release');

  const info = await openInfo();
  await info.play(before);
  const turning = await info.canvas();
  await info.page.evaluate(() => document.getElementById('screen').blur());
  await info.play(['wait 60']);
  await info.assertCanvasIs(headless.shots['after.png'], 'after the focus went');
  assert.notDeepEqual((await info.canvas()).rgba, turning.rgba, 'the turn under way went on');
  await info.play(['wait 60']);
  await info.assertCanvasIs(headless.shots['later.png'], 'a second later still');

  // The same hold without the focus lost goes on turning.
  const held = await openInfo();
  await held.play([...before, 'wait 60']);
  const first = await held.canvas();
  await held.play(['wait 60']);
  assert.notDeepEqual((await held.canvas()).rgba, first.rgba, 'a held Right keeps turning');
  assert.deepEqual([...info.errors, ...held.errors], []);
});
