// On a device that can share files, apply's end offers NAME.APP to share beside the
// download: the bytes the headless runner writes for the same keys.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ProgramPage } from './driver.mjs';
import { browserSession } from './session.mjs';
import { runHeadless } from './support.mjs';

const session = browserSession();

const form = [
  'wait 5', 'type Zed', 'key Enter', 'type Martin', 'key Enter', 'type Argentina', 'key Enter',
  'type 555-0147', 'key Enter', 'type 555-0148', 'key Enter', 'type zed@satlink.com.ar', 'key Enter',
  'type 4k', 'key Enter', 'type Tribute', 'key Enter', 'type none', 'key Enter', 'type hi', 'key Enter',
  'type a', 'key Enter', 'type b', 'key Enter', 'key Y', 'key Enter', 'key Y', 'key Enter', 'wait 20',
  'key Enter',
];

test('a device that shares files is offered NAME.APP to share, with the runner\'s bytes', async () => {
  const headless = runHeadless('apply', form);
  assert.equal(headless.status, 0, headless.stderr);
  assert.deepEqual(Object.keys(headless.files), ['Zed.APP']);

  for (const canShare of [true, false]) {
    const context = await session.browser.newContext({ acceptDownloads: true });
    // A phone's share sheet: whether it takes files, and what it was handed.
    await context.addInitScript((can) => {
      window.sharedFiles = [];
      navigator.canShare = (data) => can && data.files?.length > 0;
      navigator.share = async (data) => {
        for (const file of data.files) {
          window.sharedFiles.push({ name: file.name, bytes: Array.from(new Uint8Array(await file.arrayBuffer())) });
        }
      };
    }, canShare);
    const apply = await ProgramPage.open(context, `${session.server.url}apply.html?clock=virtual`);
    await apply.play(form);
    await apply.page.waitForSelector('#files a');
    const share = apply.page.locator('#files button', { hasText: 'Share Zed.APP' });
    assert.equal(await share.count(), canShare ? 1 : 0, `canShare ${canShare}`);
    if (canShare) {
      await share.click();
      const shared = await (await apply.page.waitForFunction(() => window.sharedFiles.length > 0 && window.sharedFiles)).jsonValue();
      assert.equal(shared.length, 1);
      assert.equal(shared[0].name, 'Zed.APP');
      assert.ok(Buffer.from(shared[0].bytes).equals(headless.files['Zed.APP']), 'the shared bytes');
    }
    assert.deepEqual(apply.errors, []);
    await context.close();
  }
});
