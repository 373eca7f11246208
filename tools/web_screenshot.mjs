// Makes docs/web/page.png again: the apply page in headless chromium, with the first
// answers of docs/shots/apply-form.txt typed in on the page's virtual clock.
// Build the site first (./run web, or ./run test), then: node tools/web_screenshot.mjs
import fs from 'node:fs';
import path from 'node:path';

import { ProgramPage } from '../tests/web/driver.mjs';
import { launchBrowser, sourceDir, startServer } from '../tests/web/support.mjs';

const script = fs.readFileSync(path.join(sourceDir, 'docs/shots/apply-form.txt'), 'utf8')
  .split('\n')
  .filter((line) => /^(wait|key|type|down|up) /.test(line));
const server = await startServer();
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width: 960, height: 760 } });
  const apply = await ProgramPage.open(context, `${server.url}apply.html?clock=virtual`);
  await apply.play(script);
  const file = path.join(sourceDir, 'docs/web/page.png');
  await apply.page.screenshot({ path: file });
  console.log(path.relative(sourceDir, file));
} finally {
  await browser.close();
  await server.close();
}
