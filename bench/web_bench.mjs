// The web page's costs, measured in Debian's headless chromium on this machine:
//   - the size of each program's wasm and JS, plain and gzipped;
//   - the time from navigation to the first frame drawn, on a loopback server;
//   - the CPU of all browser processes over 10 s with info showing a page and with apply
//     waiting on its form (its palette cycling 18.2 times a second), beside peers in the
//     same run: a blank page (the floor), a page woken by a timer 18.2 times a second
//     that does nothing (info's peer: it waits for every tick), and a page of a few lines
//     of plain JS that puts a new 320x400 picture on a canvas of apply's size 18.2 times
//     a second (apply's peer: what any page showing that picture at that rate costs).
// Build the site first (./run web, or the emcmake build into build-web/), then:
//   node bench/web_bench.mjs
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { launchBrowser, siteDir, startServer } from '../tests/web/support.mjs';

const seconds = Number(process.env.VORKELAN_BENCH_SECONDS ?? 10);
const clockTicks = 100;  // USER_HZ: /proc/PID/stat counts CPU time in these

// The CPU time so far of every process below this one: the browser and its helpers.
function descendantsCpuSeconds() {
  const children = new Map();
  const times = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue;  // gone meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
    times.set(Number(name), (Number(fields[11]) + Number(fields[12])) / clockTicks);
  }
  let total = 0;
  const stack = [...(children.get(process.pid) ?? [])];
  while (stack.length) {
    const pid = stack.pop();
    total += times.get(pid) ?? 0;
    stack.push(...(children.get(pid) ?? []));
  }
  return total;
}

// The peer of apply's palette cycling: new pixels every tick, nothing else.
const canvasPeer = `<!doctype html><meta charset="utf-8"><title>peer</title>
<link rel="icon" href="data:,">
<body style="margin:0;background:#000;display:flex;justify-content:center;align-items:center;height:100vh">
<canvas id="c" width="320" height="400" style="image-rendering:pixelated"></canvas>
<script>
const size = new URLSearchParams(location.search);
const canvas = document.getElementById('c');
canvas.style.width = size.get('w') + 'px';
canvas.style.height = size.get('h') + 'px';
const context = canvas.getContext('2d', { alpha: false });
const picture = new ImageData(320, 400);
let shown = 0;
window.vorkelanPage = { shown: () => shown };
setInterval(() => {
  const d = picture.data;
  for (let i = 0; i < d.length; i += 4) { d[i] = (i + shown) & 255; d[i + 3] = 255; }
  context.putImageData(picture, 0, 0);
  shown += 1;
}, 65536 / 1193.182);
</script>`;

// The peer of info showing a page: woken at every tick, with nothing to do.
const timerPeer = `<!doctype html><meta charset="utf-8"><title>peer</title>
<link rel="icon" href="data:,"><body style="background:#000">
<script>
let ticks = 0;
window.vorkelanPage = { shown: () => 1 };
setInterval(() => { ticks += 1; }, 65536 / 1193.182);
</script>`;

const viewport = { width: 1280, height: 960 };

async function cpuShare(server, page, settleMs) {
  const browser = await launchBrowser();
  try {
    const tab = await browser.newPage({ viewport });
    await tab.goto(page ? server.url + page : 'about:blank');
    if (page) await tab.waitForFunction(() => window.vorkelanPage?.shown() > 0);
    await tab.waitForTimeout(settleMs);
    const before = descendantsCpuSeconds();
    const shownBefore = page ? await tab.evaluate(() => window.vorkelanPage.shown()) : 0;
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const used = descendantsCpuSeconds() - before;
    const shown = page ? (await tab.evaluate(() => window.vorkelanPage.shown())) - shownBefore : 0;
    return { percent: (100 * used) / seconds, framesPerSecond: shown / seconds };
  } finally {
    await browser.close();
  }
}

async function firstFrameMs(server, page, runs) {
  const browser = await launchBrowser();
  const times = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext();  // a cold cache each time
      const tab = await context.newPage();
      await tab.goto(server.url + page);
      await tab.waitForFunction(() => window.vorkelanPage?.firstFrameAt() !== undefined);
      times.push(await tab.evaluate(() => window.vorkelanPage.firstFrameAt()));
      await context.close();
    }
  } finally {
    await browser.close();
  }
  times.sort((a, b) => a - b);
  return { median: times[Math.floor(times.length / 2)], min: times[0], max: times.at(-1) };
}

async function canvasCssSize(server) {
  const browser = await launchBrowser();
  try {
    const tab = await browser.newPage({ viewport });
    await tab.goto(`${server.url}apply.html`);
    await tab.waitForFunction(() => window.vorkelanPage?.shown() > 0);
    await tab.waitForTimeout(200);
    return await tab.evaluate(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return { width: box.width, height: box.height };
    });
  } finally {
    await browser.close();
  }
}

function sizes(program) {
  const row = {};
  let plain = 0;
  let gzipped = 0;
  for (const ext of ['wasm', 'js']) {
    const bytes = fs.readFileSync(path.join(siteDir, `${program}.${ext}`));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    row[ext] = `${bytes.length} B (${packed} B gzipped)`;
    plain += bytes.length;
    gzipped += packed;
  }
  row.total = `${(plain / 1024).toFixed(1)} KiB (${(gzipped / 1024).toFixed(1)} KiB gzipped)`;
  return row;
}

const server = await startServer(siteDir, { 'canvas-peer.html': canvasPeer, 'timer-peer.html': timerPeer });
try {
  console.log(`site: ${siteDir}`);
  console.log(`machine: ${os.cpus().length} x ${os.cpus()[0].model}`);
  for (const program of ['apply', 'info']) console.log(`size ${program}:`, sizes(program));
  for (const program of ['apply', 'info']) {
    const t = await firstFrameMs(server, `${program}.html`, 5);
    console.log(`first frame ${program}: median ${t.median.toFixed(0)} ms ` +
                `(min ${t.min.toFixed(0)}, max ${t.max.toFixed(0)}) from navigation, 5 cold loads`);
  }
  const blank = await cpuShare(server, null, 1000);
  console.log(`CPU, blank page: ${blank.percent.toFixed(2)}% of a core over ${seconds} s`);
  // info's first page has faded in within a few seconds; apply cycles from the start.
  const info = await cpuShare(server, 'info.html', 4000);
  console.log(`CPU, info showing page 1: ${info.percent.toFixed(2)}% of a core ` +
              `(${info.framesPerSecond.toFixed(1)} pictures drawn a second)`);
  const timer = await cpuShare(server, 'timer-peer.html', 1000);
  console.log(`CPU, timer peer woken 18.2 times a second: ${timer.percent.toFixed(2)}% of a core; ` +
              `info / peer = ${(info.percent / timer.percent).toFixed(2)}`);
  const apply = await cpuShare(server, 'apply.html', 1000);
  console.log(`CPU, apply waiting on its form: ${apply.percent.toFixed(2)}% of a core ` +
              `(${apply.framesPerSecond.toFixed(1)} pictures drawn a second)`);
  const applyCanvas = await canvasCssSize(server);
  const peer = await cpuShare(server, `canvas-peer.html?w=${applyCanvas.width}&h=${applyCanvas.height}`, 1000);
  console.log(`CPU, plain-JS peer, the same canvas and rate: ${peer.percent.toFixed(2)}% of a core ` +
              `(${peer.framesPerSecond.toFixed(1)} pictures drawn a second); ` +
              `apply / peer = ${(apply.percent / peer.percent).toFixed(2)}`);
} finally {
  await server.close();
}
