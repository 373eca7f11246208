// A test file's site server and browser: started before its tests, stopped after them.
import { after, before } from 'node:test';

import { launchBrowser, startServer } from './support.mjs';

export function browserSession() {
  const session = { server: null, browser: null };
  before(async () => {
    session.server = await startServer();
    session.browser = await launchBrowser();
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
  });
  return session;
}
