// The site as a visitor meets it, on the real clock: the start page, every file used,
// the picture at 4:3 in the window, the keys kept from the browser, the end and a new run.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';

import { ProgramPage } from './driver.mjs';
import { browserSession } from './session.mjs';
import { runHeadless, siteDir } from './support.mjs';

const session = browserSession();

test('the start page leads to both programs, and the pages use every file of the site', async () => {
  const context = await session.browser.newContext();
  const start = await context.newPage();
  const errors = [];
  start.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  await start.goto(session.server.url);
  const links = await start.$$eval('a', (as) => as.map((a) => a.getAttribute('href')));
  for (const program of ['apply', 'info']) {
    assert.ok(links.includes(`${program}.html`), `a link to ${program}`);
    await start.click(`a[href="${program}.html"]`);
    await start.waitForFunction(() => window.vorkelanPage?.shown() > 0);
    await start.goBack();
  }
  assert.ok(links.includes('info-pages.html'), 'a link to info\'s pages as text');
  await start.click('a[href="info-pages.html"]');
  await start.goBack();
  assert.deepEqual([...session.server.served].sort(), fs.readdirSync(siteDir).sort());
  assert.deepEqual(errors, []);
  await context.close();
});

test('the picture is 4:3 at the display\'s own pixels, crisp, and follows the window', async () => {
  for (const deviceScaleFactor of [1, 2]) {
    const context = await session.browser.newContext({ viewport: { width: 900, height: 700 }, deviceScaleFactor });
    const info = await ProgramPage.open(context, `${session.server.url}info.html`);
    const measure = () => info.page.evaluate(() => {
      const canvas = document.getElementById('screen').getBoundingClientRect();
      const stage = document.getElementById('stage').getBoundingClientRect();
      const dpr = devicePixelRatio;
      return {
        canvas: [canvas.width * dpr, canvas.height * dpr], stage: [stage.width * dpr, stage.height * dpr],
        rendering: getComputedStyle(document.getElementById('screen')).imageRendering,
      };
    });
    const check = async (what) => {
      // As large as fits: as wide or as high as the room, and inside it.
      await info.page.waitForFunction(() => {
        const c = document.getElementById('screen').getBoundingClientRect();
        const s = document.getElementById('stage').getBoundingClientRect();
        const fits = c.width <= s.width + 0.5 && c.height <= s.height + 0.5;
        return fits && (Math.abs(c.width - s.width) < 1 || Math.abs(c.height - s.height) < 1);
      });
      const m = await measure();
      assert.equal(m.rendering, 'auto', `${what}: enlarged crisp, then fitted smoothly`);
      assert.ok(Math.abs(m.canvas[0] * 3 - m.canvas[1] * 4) <= 4, `${what}: 4:3, ${m.canvas}`);
      return m;
    };
    const wide = await check(`x${deviceScaleFactor}`);
    await info.page.setViewportSize({ width: 500, height: 700 });
    const narrow = await check(`x${deviceScaleFactor}, narrower`);
    assert.ok(narrow.canvas[0] < wide.canvas[0], 'smaller in a smaller window');
    assert.deepEqual(info.errors, []);
    await context.close();
  }
});

test('the keys the programs use stay with the picture, which has the focus', async () => {
  const context = await session.browser.newContext();
  const apply = await ProgramPage.open(context, `${session.server.url}apply.html`);
  const focused = () => apply.page.evaluate(() => document.activeElement?.id);
  assert.equal(await focused(), 'screen', 'focused at the start');
  await apply.page.evaluate(() => { window.notReloaded = true; });
  for (const key of ['Backspace', 'ArrowDown', 'F5', 'Space']) {
    await apply.page.keyboard.press(key);
    assert.equal(await focused(), 'screen', key);
  }
  assert.equal(await apply.page.evaluate(() => window.notReloaded), true, 'F5 did not reload');
  await apply.page.focus('#fullscreen');
  await apply.page.click('#screen');
  assert.equal(await focused(), 'screen', 'a click gives the focus back');
  assert.deepEqual(apply.errors, []);
  await context.close();
});

test('in real time apply cycles its palette at the timer\'s rate', async () => {
  const apply = await ProgramPage.open(await session.browser.newContext(), `${session.server.url}apply.html`);
  const before = await apply.page.evaluate(() => window.vorkelanPage.shown());
  await apply.page.waitForTimeout(3000);
  const perSecond = ((await apply.page.evaluate(() => window.vorkelanPage.shown())) - before) / 3;
  // Loose bounds for a loaded machine; a tick rate off by a factor shows all the same.
  assert.ok(perSecond > 12 && perSecond < 25, `${perSecond} pictures a second, 18.2 expected`);
  assert.deepEqual(apply.errors, []);
});

test('full screen from the button and from Alt+Enter', async () => {
  const info = await ProgramPage.open(await session.browser.newContext(), `${session.server.url}info.html`);
  const inFullScreen = () => info.page.evaluate(() => document.fullscreenElement?.id ?? null);
  await info.page.click('#fullscreen');
  await info.page.waitForFunction(() => document.fullscreenElement !== null);
  assert.equal(await inFullScreen(), 'stage');
  await info.page.keyboard.press('Alt+Enter');
  await info.page.waitForFunction(() => document.fullscreenElement === null);
  await info.page.keyboard.press('Alt+Enter');
  await info.page.waitForFunction(() => document.fullscreenElement !== null);
  assert.equal(await inFullScreen(), 'stage');
  assert.deepEqual(info.errors, []);
});

test('when info ends its farewell shows under the picture, and it can run again', async () => {
  const headless = runHeadless('info', ['wait 2', 'key Esc']);
  const info = await ProgramPage.open(await session.browser.newContext(), `${session.server.url}info.html`);
  await info.page.waitForTimeout(300);
  await info.page.keyboard.press('Escape');
  await info.page.waitForFunction(() => document.body.dataset.status === '0');
  assert.equal(await info.page.textContent('#output'), headless.stdout.replaceAll('\r', ''));
  assert.match(headless.stdout, /\S/, 'the runner printed something');
  const shown = await info.page.evaluate(() => window.vorkelanPage.shown());
  // The button has the focus, so Enter runs it again.
  assert.equal(await info.page.evaluate(() => document.activeElement?.id), 'again');
  await info.page.keyboard.press('Enter');
  await info.page.waitForFunction((n) => window.vorkelanPage.shown() > n, shown);
  assert.equal(await info.page.textContent('#output'), '');
  assert.equal(await info.page.isHidden('#again'), true);
  assert.equal(await info.page.getAttribute('body', 'data-status'), null, 'running again');
  assert.deepEqual(info.errors, []);
});
