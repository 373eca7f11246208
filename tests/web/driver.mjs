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

  // The picture as drawn, RGBA, from its whole-number enlargement (which the screen shows
  // fitted to its area): each picture pixel a block of one colour; a block that is not
  // fails here.
  async canvas() {
    const picture = await this.page.evaluate(() => {
      const canvas = window.vorkelanPage.prescaled();
      const [kx, ky] = document.getElementById('screen').dataset.prescale.split(' ').map(Number);
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const width = canvas.width / kx;
      const height = canvas.height / ky;
      const rgba = new Array(width * height * 4);
      let uneven = null;
      for (let y = 0; y < canvas.height; ++y) {
        for (let x = 0; x < canvas.width; ++x) {
          const to = (Math.floor(y / ky) * width + Math.floor(x / kx)) * 4;
          const from = (y * canvas.width + x) * 4;
          for (let c = 0; c < 4; ++c) {
            if (x % kx === 0 && y % ky === 0) rgba[to + c] = data[from + c];
            else if (rgba[to + c] !== data[from + c]) uneven ??= [x, y];
          }
        }
      }
      return { width, height, rgba, uneven };
    });
    assert.equal(picture.uneven, null, 'an enlarged picture pixel of more than one colour');
    delete picture.uneven;
    return picture;
  }

  // A PNG decoded by the browser, RGBA, with no colour management.
  decodePng(bytes) {
    return this.page.evaluate(async (base64) => {
      const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
      const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      return { width: bitmap.width, height: bitmap.height, rgba: Array.from(data) };
    }, bytes.toString('base64'));
  }

  async assertCanvasIs(png, what) {
    const [shown, expected] = [await this.canvas(), await this.decodePng(png)];
    assert.deepEqual([shown.width, shown.height], [expected.width, expected.height], what);
    const differing = shown.rgba.findIndex((v, i) => v !== expected.rgba[i]);
    assert.equal(differing, -1, `${what}: the first differing pixel is at ` +
      `(${(differing >> 2) % shown.width}, ${Math.floor((differing >> 2) / shown.width)})`);
  }
}
