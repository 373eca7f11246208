// The page's layout on phones and tablets, and the page embedded in another site's frame.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { devices } from 'playwright-core';

import { browserSession } from './session.mjs';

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
