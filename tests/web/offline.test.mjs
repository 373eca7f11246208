// The site as an installable app that works offline, and the poster each program's page
// shows while its code loads.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { chromium } from 'playwright-core';

import { ProgramPage } from './driver.mjs';
import { browserSession } from './session.mjs';
import { chromiumFlags, runHeadless, siteDir, startServer } from './support.mjs';

const session = browserSession();

// Resolves once the site's service worker controls the page and has kept the site.
function controlled(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
    return caches.keys();
  });
}

test('a second visit works offline, and a new build replaces the old files at the next visit', async () => {
  const headless = runHeadless('apply', ['wait 5', 'shot first.png', 'close']);
  assert.equal(headless.status, 0, headless.stderr);
  // Files the test can change, as a new build would.
  const changed = {};
  const server = await startServer(siteDir, changed);
  try {
    const context = await session.browser.newContext();
    const page = await context.newPage();
    const url = `${server.url}apply.html?clock=virtual`;
    await page.goto(url);
    const [oldCache] = await controlled(page);
    assert.match(oldCache, /^vorkelan-[0-9a-f]{16}$/);

    // No network: the page, its code and its first picture all come from the cache.
    await context.setOffline(true);
    const offline = new ProgramPage(page);
    await page.reload();
    await page.waitForFunction(() => window.vorkelanPage?.shown() > 0);
    await offline.play(['wait 5']);
    await offline.assertCanvasIs(headless.shots['first.png'], 'the first screen, offline');
    await page.goto(server.url);
    assert.equal(await page.locator('a[href="apply.html"]').count(), 1, 'the start page, offline');
    assert.deepEqual(offline.errors, []);

    // A new build: another style sheet, and so another worker.
    const worker = fs.readFileSync(path.join(siteDir, 'service_worker.js'), 'utf8');
    const style = `${fs.readFileSync(path.join(siteDir, 'vorkelan.css'), 'utf8')}\n/* the next build */\n`;
    changed['vorkelan.css'] = style;
    changed['service_worker.js'] = worker.replace(/vorkelan-[0-9a-f]{16}/, 'vorkelan-0123456789abcdef');
    await context.setOffline(false);
    await page.goto(url);
    // The worker is checked for a new version as the page loads; the new one keeps the new
    // files and, taking over, drops the old cache.
    const newCache = 'vorkelan-0123456789abcdef';
    let names = [];
    for (const until = Date.now() + 10000; names.join() !== newCache && Date.now() < until;) {
      await page.waitForTimeout(100);
      names = await page.evaluate(() => caches.keys());
    }
    assert.deepEqual(names, [newCache], 'the new build\'s cache alone');
    const kept = await page.evaluate(async () => (await caches.match('vorkelan.css')).text());
    assert.equal(kept, style, 'the new build\'s file is kept');
    await context.close();
  } finally {
    await server.close();
  }
});

test('Chromium finds the site installable', async () => {
  // Not in a private window, where Chromium installs nothing: a profile of its own.
  const profile = fs.mkdtempSync(path.join(fs.realpathSync(process.env.TMPDIR ?? '/tmp'), 'vorkelan-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.VORKELAN_CHROMIUM ?? '/usr/bin/chromium', args: chromiumFlags,
  });
  try {
    const page = await context.newPage();
    await page.goto(session.server.url);
    await controlled(page);
    const cdp = await context.newCDPSession(page);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
