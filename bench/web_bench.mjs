// The web page's costs, measured in Debian's headless chromium on this machine, each beside
// a peer in the same run:
//   - the size of each program's wasm and JS, plain and gzipped;
//   - the first frame: from navigation until a screenshot shows the picture (apply's red
//     noise, info's page), found by the same polling of screenshots for every page, from
//     a cold cache on a loopback server; and the bytes each page loads meanwhile;
//   - the CPU of all browser processes over SECONDS, once the page has settled: info
//     showing a page beside a blank page (the floor), and apply waiting on its form (its
//     palette cycling 18.2 times a second) beside a page of a few lines of plain JS that
//     puts a new picture on a canvas of apply's size, at its device pixels, 18.2 times a
//     second (the two at the same time, each in a browser of its own), and beside
//     js-dos (the DOS emulator a user would pick instead) running bench/dos/cycle.asm,
//     the same work, in an element of the same size;
//     apply's and the canvas peer's also by process: the page's renderer, the GPU process
//     that composites the frames (in software here), the browser.
// js-dos comes from the npm registry, pinned in bench/web/package-lock.json, and is served
// from the loopback server with its own emulator files; the browser is refused anything
// from elsewhere, and the refusals are counted. It draws on a 2D canvas, as the page does.
//
// Build the site first (./run web), install the browser tests' modules and the peer's
// (npm ci in tests/web and in bench/web), then:
//   node bench/web_bench.mjs [ROUNDS]        (3; SECONDS from VORKELAN_BENCH_SECONDS, 30,
//                                             apply's settle from VORKELAN_BENCH_SETTLE, 1 s)
// Needs nasm for the DOS program.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { launchBrowser, siteDir, sourceDir, startServer } from '../tests/web/support.mjs';

const benchModules = path.join(sourceDir, 'bench/web');
const { PNG } = createRequire(path.join(benchModules, 'package.json'))('pngjs');

// Over 10 s two canvas peers timed together differed by up to a quarter; over 30 s by a
// few hundredths.
const seconds = Number(process.env.VORKELAN_BENCH_SECONDS ?? 30);
// How long apply and its canvas peer run before the span. The browser goes on compiling
// the program's hotter code in the background for some 30 s after it loads; a settle of
// 35 s leaves that out.
const settleSeconds = Number(process.env.VORKELAN_BENCH_SETTLE ?? 1);
const rounds = Number(process.argv[2] ?? 3);
// The processes now: each one's children, and its kind (--type=renderer, gpu-process, ...;
// a browser's own has none).
function processes() {
  const children = new Map();
  const kinds = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    let command;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      command = fs.readFileSync(`/proc/${name}/cmdline`, 'utf8');
    } catch {
      continue;  // gone meanwhile
    }
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
    kinds.set(Number(name), /--type=([\w-]+)/.exec(command)?.[1] ?? 'browser');
  }
  return { children, kinds };
}

// A process's CPU time so far, in seconds: its threads' time on a processor as the
// scheduler counts it, in nanoseconds (utime and stime count in 10 ms steps, of which a
// page takes a few dozen over a span).
function cpuSeconds(pid) {
  let threads;
  try {
    threads = fs.readdirSync(`/proc/${pid}/task`);
  } catch {
    return 0;  // gone meanwhile
  }
  let nanoseconds = 0;
  for (const thread of threads) {
    try {
      nanoseconds += Number(fs.readFileSync(`/proc/${pid}/task/${thread}/schedstat`, 'utf8').split(' ')[0]);
    } catch {
      // a thread that ended meanwhile
    }
  }
  return nanoseconds / 1e9;
}

// The CPU time so far of a browser (`root`, its process) and its helpers, by kind.
function descendantsCpuSeconds(root) {
  const { children, kinds } = processes();
  const byKind = { total: 0 };
  const stack = [root];
  while (stack.length) {
    const pid = stack.pop();
    const kind = kinds.get(pid) ?? 'browser';
    const seconds = cpuSeconds(pid);
    byKind.total += seconds;
    byKind[kind] = (byKind[kind] ?? 0) + seconds;
    stack.push(...(children.get(pid) ?? []));
  }
  return byKind;
}

// The peer of apply's palette cycling: new pixels every tick, nothing else.
const canvasPeer = `<!doctype html><meta charset="utf-8"><title>peer</title>
<link rel="icon" href="data:,">
<body style="margin:0;background:#000;display:flex;justify-content:center;align-items:center;height:100vh">
<canvas id="c"></canvas>
<script>
const size = new URLSearchParams(location.search);
const canvas = document.getElementById('c');
canvas.style.width = size.get('w') + 'px';
canvas.style.height = size.get('h') + 'px';
// At the screen's own pixels, as the page draws its picture.
canvas.width = Math.round(size.get('w') * devicePixelRatio);
canvas.height = Math.round(size.get('h') * devicePixelRatio);
const context = canvas.getContext('2d', { alpha: false });
const picture = new ImageData(canvas.width, canvas.height);
let shown = 0;
setInterval(() => {
  const d = picture.data;
  for (let i = 0; i < d.length; i += 4) { d[i] = (i + shown) & 255; d[i + 3] = 255; }
  context.putImageData(picture, 0, 0);
  shown += 1;
}, 65536 / 1193.182);
</script>`;

// The DOS emulator running the same DOS program, in an element of apply's size, centred on
// black as apply's page is; its side bar and start button left out, as the page has none.
const jsdosPeer = `<!doctype html><meta charset="utf-8"><title>js-dos</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="jsdos/js-dos.css">
<script src="jsdos/js-dos.js"></script>
<body style="margin:0;background:#000;display:flex;justify-content:center;align-items:center;height:100vh">
<div id="dos"></div>
<script>
const size = new URLSearchParams(location.search);
const element = document.getElementById('dos');
element.style.width = size.get('w') + 'px';
element.style.height = size.get('h') + 'px';
fetch('cycle.com').then((r) => r.arrayBuffer()).then((program) => {
  Dos(element, {
    pathPrefix: 'jsdos/emulators/',
    initFs: [{ path: 'CYCLE.COM', contents: new Uint8Array(program) }],
    dosboxConf: '[sdl]\\nautolock=false\\n[cpu]\\ncycles=auto\\n[autoexec]\\nmount c .\\nc:\\nCYCLE.COM\\n',
    autoStart: true,
    kiosk: true,
    noCloud: true,
    renderBackend: 'canvas',
    renderAspect: '4/3',
    volume: 0,
  });
});
</script>`;

const viewport = { width: 1280, height: 960 };

// A folder for the loopback server: the site, the peer's files beside it, the DOS program.
function serverRoot() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'vorkelan-web-bench-'));
  for (const name of fs.readdirSync(siteDir)) fs.symlinkSync(path.join(siteDir, name), path.join(root, name));
  const jsdos = path.join(benchModules, 'node_modules/js-dos/dist');
  if (!fs.existsSync(path.join(jsdos, 'js-dos.js')))
    throw new Error(`no ${jsdos}/js-dos.js: run npm ci in bench/web first`);
  fs.symlinkSync(jsdos, path.join(root, 'jsdos'));
  execFileSync('nasm', ['-f', 'bin', '-o', path.join(root, 'cycle.com'),
                        path.join(sourceDir, 'bench/dos/cycle.asm')]);
  return root;
}

// What a page may load: the loopback server alone; the rest is refused and counted.
let refused = 0;
async function loopbackOnly(context, server) {
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(server.url) || url.startsWith('data:') || url.startsWith('blob:')) return route.continue();
    refused += 1;
    return route.abort();
  });
}

// Whether a screenshot (PNG) shows the picture: of a grid of samples, at least 1/64 red
// only (the noise; text and grey bars are not) or, for `any`, anything but black.
function showsPicture(png, content) {
  const image = PNG.sync.read(png);
  let hits = 0;
  let samples = 0;
  for (let y = 0; y < image.height; y += 8) {
    for (let x = 0; x < image.width; x += 8) {
      const i = 4 * (y * image.width + x);
      const [r, g, b] = [image.data[i], image.data[i + 1], image.data[i + 2]];
      hits += content === 'red' ? (r >= 8 && g === 0 && b === 0) : (r | g | b) !== 0;
      samples += 1;
    }
  }
  return hits > 0 && hits * 64 >= samples;
}

// Navigation to the first screenshot showing the picture, from a cold cache, and the bytes
// of the page's own requests meanwhile.
async function firstFrame(browser, server, page, content) {
  const context = await browser.newContext({ viewport });
  await loopbackOnly(context, server);
  const tab = await context.newPage();
  // The page's own requests: its service worker fetches the rest of the site meanwhile,
  // for a later visit.
  const loaded = [];
  tab.on('requestfinished', (request) => loaded.push(request.sizes()));
  const start = performance.now();
  await tab.goto(server.url + page, { waitUntil: 'commit' });
  let ms = -1;
  while (performance.now() - start < 30000) {
    if (showsPicture(await tab.screenshot({ type: 'png' }), content)) {
      ms = performance.now() - start;
      break;
    }
  }
  let bytes = 0;
  for (const sizes of await Promise.all(loaded.splice(0))) bytes += sizes.responseBodySize;
  await context.close();
  if (ms < 0) throw new Error(`${page}: no picture within 30 s`);
  return { ms, bytes };
}

// The CPU of each page's browser over the same span (% of a core, in all and by
// process), after each page (null: a blank page) has shown its picture and settled. Each
// page has a browser of its own; pages timed together share what the machine does
// meanwhile, so that their ratio is steadier than that of spans taken in turn.
async function cpuShares(server, pages, settleMs) {
  const runs = [];
  try {
    for (const { page, content } of pages) {
      const before = new Set(processes().children.get(process.pid) ?? []);
      const browser = await launchBrowser();
      const pids = (processes().children.get(process.pid) ?? []).filter((pid) => !before.has(pid));
      if (pids.length !== 1) throw new Error(`${pids.length} new processes for one browser`);
      runs.push({ browser, pid: pids[0], page, content });
    }
    for (const run of runs) {
      const context = await run.browser.newContext({ viewport });
      await loopbackOnly(context, server);
      run.tab = await context.newPage();
      await run.tab.goto(run.page ? server.url + run.page : 'about:blank');
    }
    for (const run of runs.filter((r) => r.page)) {
      const start = performance.now();
      while (!showsPicture(await run.tab.screenshot({ type: 'png' }), run.content)) {
        if (performance.now() - start > 30000) throw new Error(`${run.page}: no picture within 30 s`);
      }
    }
    await new Promise((resolve) => setTimeout(resolve, settleMs));
    const before = runs.map((run) => descendantsCpuSeconds(run.pid));
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const after = runs.map((run) => descendantsCpuSeconds(run.pid));
    return runs.map((run, i) => {
      const share = {};
      for (const kind of Object.keys(after[i]))
        share[kind] = (100 * (after[i][kind] - (before[i][kind] ?? 0))) / seconds;
      return share;
    });
  } finally {
    for (const run of runs) await run.browser.close();
  }
}

// One page's, timed alone.
async function cpuShare(server, page, content, settleMs) {
  return (await cpuShares(server, [{ page, content }], settleMs))[0];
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

const range = (values) => `${Math.min(...values).toFixed(2)}-${Math.max(...values).toFixed(2)}`;

const root = serverRoot();
const server = await startServer(root, { 'canvas-peer.html': canvasPeer, 'jsdos-peer.html': jsdosPeer });
try {
  console.log(`site: ${siteDir}`);
  console.log(`machine: ${os.cpus().length} x ${os.cpus()[0].model}`);
  for (const program of ['apply', 'info']) console.log(`size ${program}:`, sizes(program));
  const box = await canvasCssSize(server);
  const sized = `?w=${box.width}&h=${box.height}`;
  const ratios = { first: [], transfer: [], jsdos: [], canvas: [], info: [] };
  for (let round = 1; round <= rounds; ++round) {
    const browser = await launchBrowser();
    let apply;
    let info;
    let jsdos;
    try {
      apply = await firstFrame(browser, server, 'apply.html', 'red');
      info = await firstFrame(browser, server, 'info.html', 'any');
      jsdos = await firstFrame(browser, server, `jsdos-peer.html${sized}`, 'red');
    } finally {
      await browser.close();
    }
    const cpu = {
      blank: await cpuShare(server, null, null, 1000),
      // info's first page has faded in within a few seconds; apply cycles from the start.
      info: await cpuShare(server, 'info.html', 'any', 4000),
      jsdos: await cpuShare(server, `jsdos-peer.html${sized}`, 'red', 1000),
    };
    // apply beside the canvas peer it is held to, at the same time.
    [cpu.apply, cpu.canvas] = await cpuShares(server, [
      { page: 'apply.html', content: 'red' }, { page: `canvas-peer.html${sized}`, content: 'red' }],
    1000 * settleSeconds);
    console.log(`round ${round}: first frame apply ${apply.ms.toFixed(0)} ms (${apply.bytes} B), ` +
                `info ${info.ms.toFixed(0)} ms (${info.bytes} B), js-dos ${jsdos.ms.toFixed(0)} ms (${jsdos.bytes} B)`);
    console.log(`round ${round}: CPU over ${seconds} s, % of a core: blank ${cpu.blank.total.toFixed(2)}, ` +
                `info ${cpu.info.total.toFixed(2)}, apply ${cpu.apply.total.toFixed(2)}, ` +
                `canvas peer ${cpu.canvas.total.toFixed(2)}, js-dos ${cpu.jsdos.total.toFixed(2)}`);
    // Where apply's page and its canvas peer spend it: the page's own process, the one
    // that composites the frames.
    const parts = (share) => ['renderer', 'gpu-process', 'browser']
      .map((kind) => `${kind} ${(share[kind] ?? 0).toFixed(1)}`).join(', ');
    console.log(`round ${round}: apply ${parts(cpu.apply)}; canvas peer ${parts(cpu.canvas)}`);
    ratios.first.push(apply.ms / jsdos.ms);
    ratios.transfer.push(apply.bytes / jsdos.bytes);
    ratios.jsdos.push(cpu.apply.total / cpu.jsdos.total);
    ratios.canvas.push(cpu.apply.total / cpu.canvas.total);
    ratios.info.push(cpu.info.total / cpu.blank.total);
  }
  console.log(`ranges over ${rounds} rounds:`);
  console.log(`  apply page / js-dos, CPU:         ${range(ratios.jsdos)}`);
  console.log(`  apply page / canvas peer, CPU:    ${range(ratios.canvas)}`);
  console.log(`  info page / blank page, CPU:      ${range(ratios.info)}`);
  console.log(`  apply / js-dos, first frame:      ${range(ratios.first)}`);
  console.log(`  apply / js-dos, bytes loaded:     ${range(ratios.transfer)}`);
  console.log(`requests refused (not the loopback server): ${refused}`);
} finally {
  await server.close();
  fs.rmSync(root, { recursive: true, force: true });
}
