// The poster each program's page shows while its code loads: the program's first picture,
// as the headless runner takes it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { browserSession } from './session.mjs';
import { runHeadless, siteDir, startServer } from './support.mjs';

const session = browserSession();

test('while the code loads, the page shows the program\'s first picture, the headless runner\'s', async () => {
  for (const program of ['apply', 'info']) {
    const headless = runHeadless(program, ['shot first.png', 'close']);
    const poster = fs.readFileSync(path.join(siteDir, `${program}-poster.png`));
    assert.ok(poster.equals(headless.shots['first.png']), `${program}: the poster is the first picture`);

    // The program's code arrives late, as on a slow link.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const server = await startServer(siteDir, {}, (name) => (name.startsWith(`${program}.`) && !name.endsWith('.html') ? held : null));
    const context = await session.browser.newContext({ serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.addInitScript(() => {
      document.addEventListener('load', (e) => {
        if (e.target.id === 'poster') window.posterShownAt = performance.now();
      }, true);
    });
    await page.goto(`${server.url}${program}.html`, { waitUntil: 'commit' });
    const shownAt = await (await page.waitForFunction(() => window.posterShownAt)).jsonValue();
    assert.ok(shownAt < 300, `${program}: the poster ${shownAt.toFixed(0)} ms after navigation`);
    const box = await page.locator('#poster').boundingBox();
    assert.ok(box.width > 300 && Math.abs(box.width * 3 - box.height * 4) < 4, `${program}: 4:3, ${box.width}x${box.height}`);

    // Once the program draws, its canvas takes the poster's place.
    release();
    await page.waitForFunction(() => window.vorkelanPage?.shown() > 0);
    assert.equal(await page.locator('#poster').count(), 0, `${program}: the poster is gone`);
    await context.close();
    await server.close();
  }
});

test('the page paints with its own file alone, and asks for its code only once the poster is in', async () => {
  for (const program of ['apply', 'info']) {
    // Every file but the page itself waits until the test lets it go.
    const asked = [];
    const releases = new Map();
    let holding = true;
    const server = await startServer(siteDir, {}, (name) => {
      asked.push(name);
      if (name === `${program}.html` || !holding) return null;
      return new Promise((resolve) => releases.set(name, resolve));
    });
    const context = await session.browser.newContext({ serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(`${server.url}${program}.html`, { waitUntil: 'commit' });
    const asking = async (name) => {
      for (let tries = 0; tries < 100 && !releases.has(name); tries++) await page.waitForTimeout(50);
    };
    await asking(`${program}-poster.png`);
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    assert.match(await page.locator('#loading').innerText(), new RegExp(`^Loading ${program}`), `${program}: a word of loading`);
    await page.waitForTimeout(300);  // time enough for a page that asks for more at once
    const code = (names) => names.filter((name) => /\.(js|wasm)$/.test(name));
    assert.deepEqual(code(asked), [], `${program}: no code asked for before the poster`);

    releases.get(`${program}-poster.png`)();
    await page.waitForFunction(() => document.getElementById('poster').complete);
    for (const file of [`${program}.js`, `${program}.wasm`]) await asking(file);
    assert.ok(releases.has(`${program}.js`) && releases.has(`${program}.wasm`), `${program}: the code after the poster: ${code(asked)}`);

    holding = false;
    for (const release of releases.values()) release();
    await page.waitForFunction(() => window.vorkelanPage?.shown() > 0);
    assert.equal(await page.locator('#loading').count(), 0, `${program}: no word of loading under the picture`);
    await context.close();
    await server.close();
  }
});
