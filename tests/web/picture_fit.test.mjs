// The page's fit of a picture to the canvas with WebAssembly SIMD: its columns blended in
// blocks make the same bytes as blended one at a time, at the sizes a screen gives.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ProgramPage } from './driver.mjs';
import { browserSession } from './session.mjs';

const session = browserSession();

// Noise: every index drawn at random, and a random palette of 6-bit red, green and blue,
// so that each blended column mixes two unlike pixels.
function noisePicture(width, height, seed) {
  let state = seed;
  const next = (range) => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return (state >>> 16) % range;
  };
  const indices = Array.from({ length: width * height }, () => next(256));
  const palette = Array.from({ length: 3 * 256 }, () => next(64));
  return { indices, palette };
}

test('columns blended in blocks make the same bytes as one at a time', async () => {
  const context = await session.browser.newContext();
  const apply = await ProgramPage.open(context, `${session.server.url}apply.html?clock=virtual`);
  // Enlarged by fractions, whole numbers in one axis or both, odd sizes and shrunk. Across,
  // 1140, 1216, 1440 and 1001 make each picture column and its blend with the next in
  // pairs, 960, 1280 and 1920 (whole multiples) need no blend, and the last three blend
  // in blocks.
  const outputs = [[1140, 855], [1216, 912], [1440, 1080], [960, 720], [1001, 751], [1280, 960],
    [1920, 1440], [641, 481], [412, 309], [300, 225]];
  let seed = 7;
  for (const [width, height] of [[320, 400], [320, 200]]) {
    for (const [outWidth, outHeight] of outputs) {
      const { indices, palette } = noisePicture(width, height, seed++);
      const differ = await apply.page.evaluate(
        (args) => window.vorkelanPage.givenBlocksDiffer(...args),
        [indices, palette, width, height, outWidth, outHeight]);
      const what = `${width}x${height} to ${outWidth}x${outHeight}`;
      assert.notEqual(differ, -2, 'the page blends one at a time');
      const pixel = Math.floor(differ / 4);
      assert.equal(differ, -1, `${what}: byte ${differ % 4} of pixel ` +
        `(${pixel % outWidth}, ${Math.floor(pixel / outWidth)}) differs`);
    }
  }
  assert.deepEqual(apply.errors, []);
  await context.close();
});
