// The page for readers of its text and for the keyboard alone: the screen's text beside
// the canvas, as the headless runner gives it; one announcement of each new page or
// question; the browser's search; Tab out of the canvas; the hold on the motion; info's
// pages as text; and axe-core's WCAG 2.1 A and AA rules on every page.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';

import { ProgramPage } from './driver.mjs';
import { browserSession } from './session.mjs';
import { headlessPath, runHeadless } from './support.mjs';

const session = browserSession();
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const open = async (program, options = {}) =>
  ProgramPage.open(await session.browser.newContext(options),
    `${session.server.url}${program}.html?clock=virtual`);

// The runner's --text for a script: for each shot, its lines' texts.
function headlessText(program, scriptLines) {
  const dir = fs.mkdtempSync(path.join(fs.realpathSync(process.env.TMPDIR ?? '/tmp'), 'vorkelan-'));
  fs.writeFileSync(path.join(dir, 'script.txt'), scriptLines.join('\n') + '\n');
  const run = spawnSync(headlessPath, [program, '--script', 'script.txt', '--text', 'text.txt'],
    { cwd: dir, encoding: 'utf8' });
  assert.ok(run.status === 0 || run.status === 124, run.stderr);  // 124: idle at the end
  const text = fs.readFileSync(path.join(dir, 'text.txt'), 'utf8');
  fs.rmSync(dir, { recursive: true, force: true });
  const shots = {};
  for (const block of text.split('\n\n').filter((b) => b !== '')) {
    const [first, ...lines] = block.split('\n');
    shots[first.replace(/^shot (.*)\.png$/, '$1')] = lines.map((line) => line.replace(/^\d+ \d+ /, ''));
  }
  return shots;
}

const pageText = (program) => program.page.$$eval('#screen-text p', (ps) => ps.map((p) => p.textContent));

// Every change of the live region, from now on.
async function watchNews(program) {
  await program.page.evaluate(() => {
    window.news = [];
    new MutationObserver(() => window.news.push(document.getElementById('screen-news').textContent))
      .observe(document.getElementById('screen-news'), { childList: true, characterData: true, subtree: true });
  });
  return () => program.page.evaluate(() => window.news);
}

test('the text beside the canvas is the runner\'s text of the same moment', async () => {
  const cases = {
    apply: [
      { lines: ['wait 3'], shot: 'first' },
      { lines: ['type Zondx', 'key Backspace', 'type a', 'wait 2'], shot: 'typed' },
      { lines: ['key Enter', 'wait 2'], shot: 'second' },
    ],
    info: [
      { lines: ['wait 3'], shot: 'page1' },
      { lines: ['key Right', 'wait 40'], shot: 'page2' },
    ],
  };
  for (const [name, steps] of Object.entries(cases)) {
    const expected = headlessText(name, steps.flatMap((s) => [...s.lines, `shot ${s.shot}.png`]));
    const program = await open(name);
    for (const step of steps) {
      await program.play(step.lines);
      assert.ok(expected[step.shot].length > 0, `${name} ${step.shot} has text`);
      assert.deepEqual(await pageText(program), expected[step.shot], `${name} ${step.shot}`);
    }
    assert.deepEqual(program.errors, []);
  }
});

test('a new page or question is announced once, and the search finds the screen\'s text', async () => {
  const info = await open('info');
  await info.play(['wait 3']);
  const news = await watchNews(info);
  assert.equal(await info.page.evaluate(() => window.find('Carancho')), true, 'a roster name');
  await info.play(['key Right', 'wait 40']);
  assert.deepEqual(await news(), ['-=MUZAK Division=-           <-  ->'], 'one turn, one title');
  await info.play(['key Left', 'wait 40']);
  assert.deepEqual((await news()).length, 2, 'and one for the turn back');

  const apply = await open('apply');
  await apply.play(['wait 3', 'type Zed']);
  const asked = await watchNews(apply);
  await apply.play(['key Enter', 'wait 2', 'type Martin', 'wait 2']);
  assert.deepEqual(await asked(), ['Enter your name:'], 'the next question, once');
  assert.deepEqual([...info.errors, ...apply.errors], []);
});

test('Tab and Shift+Tab leave the canvas, and the controls work from the keyboard', async () => {
  const apply = await open('apply');
  const focused = () => apply.page.evaluate(() => document.activeElement?.id ?? '');
  await apply.play(['wait 3']);
  const before = await pageText(apply);
  const outlined = () => apply.page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  await apply.page.keyboard.press('Shift+Tab');
  assert.equal(await focused(), 'fullscreen');
  assert.notEqual(await outlined(), 'none', 'the focus is seen');
  await apply.page.keyboard.press('Shift+Tab');
  assert.equal(await focused(), 'hold-motion');
  await apply.page.keyboard.press('Space');
  assert.equal(await apply.page.isChecked('#hold-motion'), true, 'Space holds the motion');
  await apply.page.keyboard.press('Tab');
  await apply.page.keyboard.press('Tab');
  assert.equal(await focused(), 'screen');
  // The canvas's ring is drawn under it, around the picture.
  const ring = await apply.page.evaluate(() => {
    const style = getComputedStyle(document.getElementById('stage'), '::before');
    const canvas = document.getElementById('screen').getBoundingClientRect();
    return { outline: style.outlineStyle, width: parseFloat(style.width) - canvas.width,
             height: parseFloat(style.height) - canvas.height };
  });
  assert.notEqual(ring.outline, 'none', 'the canvas\'s focus is seen');
  assert.ok(Math.abs(ring.width) < 1 && Math.abs(ring.height) < 1,
    `the ring is ${ring.width} by ${ring.height} px off the canvas`);
  await apply.page.keyboard.press('Tab');
  assert.notEqual(await focused(), 'screen', 'Tab goes on past the canvas');
  await apply.play(['wait 2']);
  assert.deepEqual(await pageText(apply), before, 'the program saw no Tab');
  assert.deepEqual(apply.errors, []);
});

test('held motion: apply\'s palette stands, a turn shows its end, the file is the same', async () => {
  const reduced = { reducedMotion: 'reduce', acceptDownloads: true };
  const context = await session.browser.newContext(reduced);
  const apply = await ProgramPage.open(context, `${session.server.url}apply.html`);
  assert.equal(await apply.page.isChecked('#hold-motion'), true, 'on by default');
  const still = await apply.canvas();
  await apply.page.waitForTimeout(3000);
  assert.deepEqual((await apply.canvas()).rgba, still.rgba, 'unchanged over 3 s');
  await apply.page.uncheck('#hold-motion');
  await apply.page.waitForTimeout(300);
  assert.notDeepEqual((await apply.canvas()).rgba, still.rgba, 'let go, the palette cycles');
  await context.close();

  // On the virtual clock: the true picture after a turn, the runner's file after a form.
  const turn = ['wait 3', 'key Right', 'wait 40'];
  const headless = runHeadless('info', [...turn, 'shot after.png', 'key Esc']);
  const info = await open('info', reduced);
  await info.play(['wait 3']);
  const shownBefore = await info.page.evaluate(() => window.vorkelanPage.shown());
  await info.play(turn.slice(1));
  const changes = await info.page.evaluate(() => window.vorkelanPage.shown()) - shownBefore;
  assert.ok(changes >= 1 && changes <= 2, `${changes} pictures for a turn`);
  await info.assertCanvasIs(headless.shots['after.png'], 'the turn\'s end');

  const form = ['wait 3', 'type Zed', 'key Enter'];
  for (const answer of ['Martin', 'AR', '1', '2', 'z@x', 'why', 'best', 'none', 'a', 'b', 'c'])
    form.push(`type ${answer}`, 'key Enter');
  form.push('key y', 'key Enter', 'key y', 'key Enter', 'wait 10', 'key Enter');
  const written = runHeadless('apply', form);
  const held = await open('apply', reduced);
  const download = held.page.waitForEvent('download');
  await held.play(form);
  const file = await download;
  assert.deepEqual(fs.readFileSync(await file.path()), written.files['Zed.APP']);
  assert.deepEqual([...info.errors, ...held.errors], []);
});

test('info\'s pages as text: eight of them, linked from info\'s page, searchable', async () => {
  const info = await open('info');
  await info.page.click('a[href="info-pages.html"]');
  const headings = await info.page.$$eval('main h2', (hs) => hs.map((h) => h.textContent));
  assert.equal(headings.length, 8);
  assert.equal(headings[0], 'Page 1: -=GFX Division=-');
  const text = await info.page.$eval('main', (m) => m.textContent);
  const runner = headlessText('info', ['wait 3', 'key Right', 'wait 40', 'key Right', 'wait 40',
    'key Right', 'wait 40', 'key Right', 'wait 40', 'shot page5.png']);
  for (const line of runner.page5) assert.ok(text.includes(line.trim()), line);
  assert.equal(await info.page.evaluate(() => window.find('Carancho')), true);
});

test('axe-core finds no WCAG 2.1 A or AA violation on the pages', async () => {
  const context = await session.browser.newContext();
  for (const name of ['', 'apply.html', 'info.html', 'info-pages.html']) {
    const page = await context.newPage();
    await page.goto(`${session.server.url}${name}`);
    if (name.endsWith('apply.html') || name === 'info.html')
      await page.waitForFunction(() => window.vorkelanPage?.shown() > 0);
    await page.addScriptTag({ path: axePath });
    const { passes, violations } = await page.evaluate(async () => {
      const results = await axe.run(document, {
        runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
      });
      return {
        passes: results.passes.length,
        violations: results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`),
      };
    });
    assert.ok(passes > 0, 'the rules ran');
    assert.deepEqual(violations, [], name || 'the start page');
  }
  await context.close();
});
