// The page's layout on phones and tablets, the picture's crisp rows at fractional device
// pixel ratios, and the page embedded in another site's frame.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { devices } from 'playwright-core';

import { ProgramPage } from './driver.mjs';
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

// A picture of white lines one pixel wide, every fourth row and column, on black: on the
// screen each line is a lump of light whose sum is the line's weight in device pixels. Its
// indices, and its palette as 6-bit red, green and blue.
function stripePicture(width, height) {
  const indices = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) indices[y * width + x] = y % 4 === 0 || x % 4 === 0 ? 1 : 0;
  const palette = new Uint8Array(3 * 256);
  palette.set([63, 63, 63], 3);
  return { indices: Array.from(indices), palette: Array.from(palette) };
}

// The light of each line along one axis of a screenshot (PNG bytes), averaged across the
// other axis, where the crossing lines lift it evenly: one weight per line, in device
// pixels. Worked out in the page, beside the decoded pixels.
function lineWeights(page, png, axis) {
  return page.evaluate(async ([base64, rows]) => {
    const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const { width, height, data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    const [along, across] = rows ? [height, width] : [width, height];
    const profile = new Float64Array(along);
    for (let i = 0; i < along; ++i) {
      let sum = 0;
      for (let j = 0; j < across; ++j) sum += data[((rows ? i * width + j : j * width + i) * 4) + 1];
      profile[i] = sum / across;
    }
    const floor = Math.min(...profile);
    const weights = [];
    let lump = 0;
    for (const level of profile) {
      const light = level - floor;
      if (light > 2) {
        lump += light;
      } else if (lump > 0) {
        weights.push(lump / (255 - floor));
        lump = 0;
      }
    }
    return weights;
  }, [png.toString('base64'), axis === 'rows']);
}

test('a stripe picture has lines of even weight at device pixel ratios 2, 2.625 and 3', async () => {
  for (const deviceScaleFactor of [2, 2.625, 3]) {
    const context = await session.browser.newContext({
      viewport: { width: 390, height: 664 }, deviceScaleFactor, isMobile: true, hasTouch: true,
    });
    const info = await ProgramPage.open(context, `${session.server.url}info.html?clock=virtual`);
    await layoutOf(info.page);
    // The picture path itself, the program's fit and the canvas (the program is still on
    // the virtual clock), with 320x400 lines so that both axes are enlarged by a fraction.
    await info.page.evaluate(({ indices, palette }) => {
      const r = document.getElementById('screen').getBoundingClientRect();
      window.vorkelanPage.showGiven(indices, palette, 320, 400,
        Math.round(r.width * devicePixelRatio), Math.round(r.height * devicePixelRatio));
    }, stripePicture(320, 400));
    await info.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const box = await info.page.locator('#screen').boundingBox();
    // Inside the picture, clear of its edges where a line meets the border.
    const inset = 8;
    const shot = await info.page.screenshot({
      clip: { x: box.x + inset, y: box.y + inset, width: box.width - 2 * inset, height: box.height - 2 * inset },
    });
    for (const axis of ['rows', 'columns']) {
      const weights = (await lineWeights(info.page, shot, axis)).slice(1, -1);  // whole lumps only
      const expected = (axis === 'rows' ? box.height / 400 : box.width / 320) * deviceScaleFactor;
      assert.ok(weights.length > 50, `x${deviceScaleFactor} ${axis}: ${weights.length} lines found`);
      const [least, most] = [Math.min(...weights), Math.max(...weights)];
      const mean = weights.reduce((a, b) => a + b) / weights.length;
      // Linear filtering of the whole-number enlargement spreads a line's light over the
      // device pixels it covers, within a few tenths; a fractional nearest-neighbour stretch
      // gives each line a whole number of pixels, one more or less than the next.
      assert.ok(most - least < 0.5 && Math.abs(mean - expected) < 0.05,
        `x${deviceScaleFactor} ${axis}: line weights from ${least.toFixed(2)} to ${most.toFixed(2)} ` +
        `device pixels, mean ${mean.toFixed(2)}, ${expected.toFixed(2)} each expected`);
    }
    assert.deepEqual(info.errors, []);
    await context.close();
  }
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
