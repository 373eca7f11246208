// What the browser tests and the web benchmark share: a static server for the built site
// on a loopback port, Debian's chromium through playwright-core, and the headless runner.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

export const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = process.env.VORKELAN_SITE ?? path.join(sourceDir, 'build-web/site');
export const headlessPath = process.env.VORKELAN_HEADLESS ?? path.join(sourceDir, 'build/bin/headless');

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// A plain static file server, as any web host would be: no special headers. It records
// every path it served, so that a test can compare them with the folder. `extra` files
// (name to content, HTML unless the name says otherwise) are served beside the folder's
// files, in their place where the names are the same; a test may change them as it goes.
// `hold` may return a promise for a file's name, which the answer waits for.
export async function startServer(root = siteDir, extra = {}, hold = () => null) {
  const served = new Set();
  const server = http.createServer(async (request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (name.endsWith('/')) name += 'index.html';
    await hold(name.slice(1));
    if (extra[name.slice(1)] !== undefined) {
      const type = contentTypes[path.extname(name)] ?? contentTypes['.html'];
      response.writeHead(200, { 'content-type': type }).end(extra[name.slice(1)]);
      return;
    }
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      served.add(path.relative(root, file));
      response.writeHead(200, {
        'content-type': contentTypes[path.extname(file)] ?? 'application/octet-stream',
      });
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    served,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

export const chromiumFlags = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

export function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.VORKELAN_CHROMIUM ?? '/usr/bin/chromium',
    args: chromiumFlags,
  });
}

// Runs the headless runner with a script; returns its standard output and the files it
// wrote into a fresh directory.
export function runHeadless(program, scriptLines) {
  const dir = fs.mkdtempSync(path.join(fs.realpathSync(process.env.TMPDIR ?? '/tmp'), 'vorkelan-'));
  const script = path.join(dir, 'script.txt');
  fs.writeFileSync(script, scriptLines.join('\n') + '\n');
  const files = path.join(dir, 'files');
  fs.mkdirSync(files);
  const run = spawnSync(headlessPath, [program, '--script', script, '--dir', files],
    { cwd: dir, encoding: 'latin1' });
  const written = {};
  for (const name of fs.readdirSync(files)) written[name] = fs.readFileSync(path.join(files, name));
  const shots = {};
  for (const name of fs.readdirSync(dir).filter((n) => n.endsWith('.png')))
    shots[name] = fs.readFileSync(path.join(dir, name));
  fs.rmSync(dir, { recursive: true, force: true });
  return { status: run.status, stdout: run.stdout, stderr: run.stderr, files: written, shots };
}
