// Drives a program's page the way the headless runner drives the program: the same script
// lines (wait, key, type, down, up), carried out with real key events in the browser and,
// on the page's virtual clock (?clock=virtual), the same ticks in between.
import assert from 'node:assert/strict';

// Where each character of the US layout is, and whether it needs Shift.
const shiftedPunctuation = {
  '!': 'Digit1', '@': 'Digit2', '#': 'Digit3', $: 'Digit4', '%': 'Digit5', '^': 'Digit6',
  '&': 'Digit7', '*': 'Digit8', '(': 'Digit9', ')': 'Digit0', _: 'Minus', '+': 'Equal',
  '{': 'BracketLeft', '}': 'BracketRight', '|': 'Backslash', ':': 'Semicolon', '"': 'Quote',
  '~': 'Backquote', '<': 'Comma', '>': 'Period', '?': 'Slash',
};
const punctuation = {
  ' ': 'Space', '-': 'Minus', '=': 'Equal', '[': 'BracketLeft', ']': 'BracketRight',
  '\\': 'Backslash', ';': 'Semicolon', "'": 'Quote', '`': 'Backquote', ',': 'Comma',
  '.': 'Period', '/': 'Slash',
};
const namedKeys = {
  Enter: 'Enter', Esc: 'Escape', Backspace: 'Backspace', Tab: 'Tab', Space: 'Space',
  Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown',
  Kp4: 'Numpad4', Kp6: 'Numpad6',
};

// The key event position for a script key name, and whether Shift is held with it.
export function keyFor(name) {
  if (namedKeys[name]) return { code: namedKeys[name], shift: false };
  if (/^F\d+$/.test(name)) return { code: name, shift: false };
  assert.equal(name.length, 1, `no key named ${name}`);
  if (/[a-z]/.test(name)) return { code: `Key${name.toUpperCase()}`, shift: false };
  if (/[A-Z]/.test(name)) return { code: `Key${name}`, shift: true };
  if (/[0-9]/.test(name)) return { code: `Digit${name}`, shift: false };
  if (punctuation[name]) return { code: punctuation[name], shift: false };
  if (shiftedPunctuation[name]) return { code: shiftedPunctuation[name], shift: true };
  throw new Error(`no US key types ${name}`);
}

export class ProgramPage {
  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on('console', (message) => {
      if (message.type() === 'error') this.errors.push(message.text());
    });
    page.on('pageerror', (error) => this.errors.push(String(error)));
  }

  static async open(context, url) {
    const program = new ProgramPage(await context.newPage());
    await program.page.goto(url);
    await program.page.waitForFunction(() => window.vorkelanPage?.shown() > 0);
    return program;
  }

  // Lets this many timer ticks pass on the virtual clock; resolves once the program waits
  // again with every event taken and the picture drawn.
  advance(ticks) {
    return this.page.evaluate((n) => window.vorkelanPage.advance(n), ticks);
  }

  async down(name) {
    const { code, shift } = keyFor(name);
    if (shift) await this.page.keyboard.down('Shift');
    await this.page.keyboard.down(code);
  }

  async up(name) {
    const { code, shift } = keyFor(name);
    await this.page.keyboard.up(code);
    if (shift) await this.page.keyboard.up('Shift');
  }

  async tap(name) {
    await this.down(name);
    await this.advance(2);
    await this.up(name);
  }

  // Carries out headless script lines.
  async play(lines) {
    for (const line of lines) {
      const [verb, ...rest] = line.split(' ');
      const argument = rest.join(' ');
      if (verb === 'wait') await this.advance(Number(argument));
      else if (verb === 'key') await this.tap(argument);
      else if (verb === 'down') await this.down(argument);
      else if (verb === 'up') await this.up(argument);
      else if (verb === 'type') for (const c of argument) await this.tap(c);
      else throw new Error(`the page cannot play "${line}"`);
    }
    await this.advance(0);
  }

  // The canvas as drawn, in its device pixels: { width, height, rgba } (rgba a Buffer).
  async canvas() {
    const { width, height, base64 } = await this.page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let binary = '';
      for (let i = 0; i < data.length; i += 0x8000)
        binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
      return { width: canvas.width, height: canvas.height, base64: btoa(binary) };
    });
    return { width, height, rgba: Buffer.from(base64, 'base64') };
  }

  // The canvas shows the picture of a PNG file as the window would: enlarged by whole
  // numbers with nearest-neighbour sampling and fitted to the canvas with linear filtering
  // (texel centres at half pixels, edges clamped), worked out here in double precision;
  // the page's own fit keeps within one level of it in each channel.
  async assertCanvasIs(png, what) {
    const worst = await this.page.evaluate(async (base64) => {
      const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
      const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const source = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      source.drawImage(bitmap, 0, 0);
      const picture = source.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const canvas = document.getElementById('screen');
      const { width, height } = canvas;
      const shown = canvas.getContext('2d').getImageData(0, 0, width, height).data;
      // Along one axis, each output pixel's two picture pixels and the second's weight.
      const samples = (picture, output) => {
        const factor = Math.max(1, Math.ceil(output / picture));
        const prescaled = picture * factor;
        return Array.from({ length: output }, (_, i) => {
          const u = ((i + 0.5) * prescaled) / output - 0.5;
          const first = Math.floor(u);
          const second = Math.min(Math.max(first + 1, 0), prescaled - 1);
          return [Math.max(first, 0) / factor | 0, second / factor | 0, u - first];
        });
      };
      const columns = samples(bitmap.width, width);
      const rows = samples(bitmap.height, height);
      const at = (x, y, c) => picture[(y * bitmap.width + x) * 4 + c];
      let worst = { difference: 0 };
      for (let y = 0; y < height; ++y) {
        const [top, bottom, ty] = rows[y];
        for (let x = 0; x < width; ++x) {
          const [left, right, tx] = columns[x];
          for (let c = 0; c < 3; ++c) {
            const upper = at(left, top, c) * (1 - tx) + at(right, top, c) * tx;
            const lower = at(left, bottom, c) * (1 - tx) + at(right, bottom, c) * tx;
            const difference = Math.abs(shown[(y * width + x) * 4 + c] - (upper * (1 - ty) + lower * ty));
            if (difference > worst.difference) worst = { difference, x, y, pictureX: left, pictureY: top };
          }
        }
      }
      return { ...worst, size: [bitmap.width, bitmap.height], area: [width, height] };
    }, png.toString('base64'));
    assert.ok(worst.difference <= 1.5, `${what}: ${worst.size.join('x')} picture in ${worst.area.join('x')}: ` +
      `${worst.difference.toFixed(2)} levels off at (${worst.x}, ${worst.y}), picture pixel ` +
      `(${worst.pictureX}, ${worst.pictureY})`);
  }

}
