// Each program's page loaded over a slow link, as Chromium emulates one (1.6 Mbit/s down,
// 750 kbit/s up, 150 ms each way; no cache, no service worker), beside the floor: a bare
// page holding nothing but the same poster. For each it gives the first paint and the
// moment the poster has loaded, and for the program's page the moment its first picture of
// its own is shown; each round loads both, in turn.
//
// Build the site first (./run web) and install the browser tests' modules (npm ci in
// tests/web), then:
//   node bench/web_slow_link.mjs [ROUNDS]        (3)
import { launchBrowser, startServer } from '../tests/web/support.mjs';

const rounds = Number(process.argv[2] ?? 3);
const link = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

const bare = (program) => `<!doctype html><html lang="en"><title>floor</title><img id="poster" src="${program}-poster.png" alt="">`;
const server = await startServer(undefined, { 'apply-floor.html': bare('apply'), 'info-floor.html': bare('info') });
const browser = await launchBrowser();

async function load(name, untilShown) {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', link);
  await page.addInitScript(() => {
    document.addEventListener('load', (e) => {
      if (e.target.id === 'poster') window.posterAt = performance.now();
    }, true);
  });
  await page.goto(`${server.url}${name}`, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.posterAt, null, { timeout: 60000 });
  if (untilShown) await page.waitForFunction(() => window.vorkelanPage?.shown() > 0, null, { timeout: 60000 });
  const times = await page.evaluate(() => ({
    paint: performance.getEntriesByName('first-paint')[0]?.startTime ?? NaN,
    poster: window.posterAt,
    shown: window.vorkelanPage?.firstFrameAt() ?? NaN,
  }));
  await context.close();
  return times;
}

const range = (values) => `${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}`;
const ratios = (a, b) => { const r = a.map((v, i) => v / b[i]); return `${Math.min(...r).toFixed(2)}–${Math.max(...r).toFixed(2)}`; };
for (const program of ['apply', 'info']) {
  const page = [];
  const floor = [];
  for (let round = 0; round < rounds; round++) {
    page.push(await load(`${program}.html`, true));
    floor.push(await load(`${program}-floor.html`, false));
  }
  const of = (runs, key) => runs.map((run) => run[key]);
  console.log(`${program}: first paint ${range(of(page, 'paint'))} ms (floor ${range(of(floor, 'paint'))}), ` +
              `poster ${range(of(page, 'poster'))} ms (floor ${range(of(floor, 'poster'))}; ratio ${ratios(of(page, 'poster'), of(floor, 'poster'))}), ` +
              `first picture of its own ${range(of(page, 'shown'))} ms`);
}
await browser.close();
await server.close();
