// The page's layout on phones and tablets, and the page embedded in another site's frame.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { devices } from 'playwright-core';

import { browserSession } from './session.mjs';
import { startServer } from './support.mjs';

const session = browserSession();

// Where the picture, its room and the header are, in CSS pixels, once the host has placed
// the canvas in the room.
async function layoutOf(page) {
  await page.waitForFunction(() => {
    const canvas = document.getElementById('screen');
    return canvas.style.width !== '' && canvas.width > 0;
  });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const scroller = document.scrollingElement;
    return {
      viewport: { width: innerWidth, height: innerHeight },
      scroll: { width: scroller.scrollWidth, height: scroller.scrollHeight },
      canvas: box(document.getElementById('screen')),
      stage: box(document.getElementById('stage')),
      header: box(document.querySelector('body > header')),
      dpr: devicePixelRatio,
    };
  });
}

const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
  a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;

// Checks what holds everywhere: the picture wholly in view with nothing to scroll, 4:3, as
// large as its room allows. Returns the layout for the checks of a kind of device.
function assertPictureInView(layout, what) {
  const { viewport, scroll, canvas, stage } = layout;
  assert.ok(scroll.width <= viewport.width && scroll.height <= viewport.height,
    `${what}: the page scrolls (${scroll.width}x${scroll.height} in ${viewport.width}x${viewport.height})`);
  assert.ok(canvas.left >= -0.5 && canvas.top >= -0.5 && canvas.right <= viewport.width + 0.5 &&
    canvas.bottom <= viewport.height + 0.5, `${what}: the picture is cut off, ${JSON.stringify(canvas)}`);
  const onePixel = 1.5 / layout.dpr;
  assert.ok(Math.abs(canvas.width * 3 - canvas.height * 4) <= 4 * onePixel,
    `${what}: not 4:3, ${canvas.width}x${canvas.height}`);
  assert.ok(Math.abs(canvas.width - stage.width) <= onePixel || Math.abs(canvas.height - stage.height) <= onePixel,
    `${what}: the picture ${canvas.width}x${canvas.height} does not fill its room ${stage.width}x${stage.height}`);
}

test('on every phone and tablet, upright and sideways, the whole picture is in view', async () => {
  // Profiles that differ only in their user agent lay out alike: each screen once.
  const screens = new Map();
  for (const [name, device] of Object.entries(devices).filter(([, d]) => d.isMobile)) {
    const { viewport, deviceScaleFactor, hasTouch } = device;
    screens.set(JSON.stringify([viewport, deviceScaleFactor, hasTouch]), [name, device]);
  }
  assert.ok(screens.size > 50, 'the device list');
  const check = async ([name, device]) => {
    const context = await session.browser.newContext({ ...device });
    const page = await context.newPage();
    for (const program of ['apply', 'info']) {
      await page.goto(`${session.server.url}${program}.html?clock=virtual`);
      const what = `${name}, ${program}`;
      const layout = await layoutOf(page);
      assertPictureInView(layout, what);
      const { viewport, canvas, header } = layout;
      if (viewport.width >= viewport.height * 1.5) {
        // Sideways on a phone: the picture the whole height, the header out of its way.
        assert.ok(canvas.height >= Math.min(viewport.height, (viewport.width - 128) * 0.75) - 1,
          `${what}: ${canvas.height} px of ${viewport.height} high`);
        assert.ok(!overlap(canvas, header) && header.bottom <= viewport.height + 0.5,
          `${what}: the header is in the picture's way`);
      } else if (viewport.height >= viewport.width * 1.5) {
        assert.ok(canvas.width >= viewport.width - 1, `${what}: ${canvas.width} px of ${viewport.width} wide`);
      }
    }
    await context.close();
  };
  const queue = [...screens.values()];
  await Promise.all(Array.from({ length: 4 }, async () => {
    while (queue.length) await check(queue.shift());
  }));
});

// The host page of a frame from another origin: tall enough to scroll.
const hostPage = (src) => `<!doctype html><html lang="en"><meta charset="utf-8"><title>host</title>
<body style="margin:0"><p>An article about an old program.</p>
<iframe src="${src}" width="400" height="300" allow="fullscreen" title="apply" style="border:0;display:block"></iframe>
<div style="height:4000px"></div></body></html>`;

test('in a 400x300 frame of another site the picture is whole and the site keeps its keys until a tap', async () => {
  // The host page from a server on another port: another origin.
  const host = await startServer(undefined, { 'host.html': hostPage(`${session.server.url}apply.html?embed`) });
  try {
    const context = await session.browser.newContext({ viewport: { width: 800, height: 600 }, hasTouch: true });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto(`${host.url}host.html`);
    const frame = page.frames().find((f) => f.url().includes('apply.html'));
    assert.ok(frame, 'the frame');
    await frame.waitForFunction(() => window.vorkelanPage?.shown() > 0);
    const layout = await layoutOf(frame);
    assertPictureInView(layout, 'in the frame');
    assert.deepEqual([layout.canvas.width, layout.canvas.height], [400, 300], 'the whole frame');
    assert.equal(await frame.isVisible('body > header'), false, 'no header');

    // The frame did not take the keys: PageDown scrolls the host page.
    assert.equal(await frame.evaluate(() => document.hasFocus()), false);
    const scrolled = async () => {  // once a smooth scroll has come to rest
      for (let last = -1; ;) {
        const y = await page.evaluate(() => scrollY);
        if (y === last) return y;
        last = y;
        await page.waitForTimeout(250);
      }
    };
    await page.keyboard.press('PageDown');
    assert.ok(await scrolled() > 0, 'PageDown scrolled the host page');
    await page.evaluate(() => scrollTo(0, 0));
    assert.equal(await scrolled(), 0);

    // A tap in the frame gives the program the keys: PageDown no longer scrolls.
    const box = await page.locator('iframe').boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await frame.waitForFunction(() => document.hasFocus());
    const at = await scrolled();
    await page.keyboard.press('PageDown');
    await page.waitForTimeout(300);
    assert.equal(await scrolled(), at, 'the program has the keys');
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await host.close();
  }
});

test('the Full screen control shows only where full screen is allowed', async () => {
  const framed = (allow) => `<!doctype html><title>host</title>
<iframe src="${session.server.url}apply.html" width="640" height="480" ${allow}></iframe>`;
  const host = await startServer(undefined, { 'allowed.html': framed('allow="fullscreen"'), 'not.html': framed('') });
  try {
    const context = await session.browser.newContext();
    const page = await context.newPage();
    for (const [file, allowed] of [['allowed.html', true], ['not.html', false]]) {
      await page.goto(`${host.url}${file}`);
      const frame = page.frames().find((f) => f.url().includes('apply.html'));
      await frame.waitForFunction(() => window.vorkelanPage?.shown() > 0);
      assert.equal(await frame.evaluate(() => document.fullscreenEnabled), allowed, file);
      assert.equal(await frame.locator('#fullscreen').isVisible(), allowed, file);
    }
    await context.close();
  } finally {
    await host.close();
  }
});
