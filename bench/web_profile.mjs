// Where a page's main thread spends its time: Chromium's sampling profiler over SECONDS
// once the page has settled, in the benchmark's 1280x960 viewport, each function's own
// time (its callees' apart) in milliseconds, the most first. The wasm's functions have
// their names only in a site linked with them:
//   emcmake cmake -S . -B build-web-prof ... -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs
//   VORKELAN_SITE=$PWD/build-web-prof/site node bench/web_profile.mjs [PAGE]   (apply.html)
// SECONDS from VORKELAN_PROFILE_SECONDS, 8.
import { launchBrowser, startServer } from '../tests/web/support.mjs';

const seconds = Number(process.env.VORKELAN_PROFILE_SECONDS ?? 8);
const url = process.argv[2] ?? 'apply.html';
const shown = 25;  // functions listed

const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 960 } });
  await page.goto(server.url + url);
  await page.waitForTimeout(3000);  // loaded, the program past its start
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });  // µs
  await cdp.send('Profiler.start');
  await page.waitForTimeout(seconds * 1000);
  const { profile } = await cdp.send('Profiler.stop');
  const timeOfNode = new Map();
  profile.samples.forEach((id, i) => timeOfNode.set(id, (timeOfNode.get(id) ?? 0) + (profile.timeDeltas[i] ?? 0)));
  const own = new Map();
  let busy = 0;  // all but idle and the browser's own code
  for (const node of profile.nodes) {
    const name = `${node.callFrame.functionName} ${node.callFrame.url.split('/').pop()}`.trim();
    const us = timeOfNode.get(node.id) ?? 0;
    if (name !== '(idle)' && name !== '(program)') busy += us;
    own.set(name, (own.get(name) ?? 0) + us);
  }
  console.log(`${url}: ${(busy / 1000).toFixed(1)} ms of scripts and wasm over ${seconds} s`);
  for (const [name, us] of [...own].sort((a, b) => b[1] - a[1]).slice(0, shown))
    console.log(`${(us / 1000).toFixed(1).padStart(8)}  ${name}`);
} finally {
  await browser.close();
  await server.close();
}
