// The page side of a program: the canvas, the keyboard, the clock, the downloads and the
// program's end. The program (its own script, loaded before this one) calls into
// `page` from its C++ host whenever it waits or has something to show.
'use strict';

(() => {
  const programName = document.body.dataset.program;
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const view = new vorkelanShell.PictureView(canvas);
  const output = document.getElementById('output');
  const again = document.getElementById('again');
  const files = document.getElementById('files');
  const fullscreen = document.getElementById('fullscreen');
  const virtualClock = new URLSearchParams(location.search).get('clock') === 'virtual';

  // ---- events for the host, taken one at a time at its idle moments ----
  const Kind = { keyDown: 1, keyUp: 2, blur: 3, resize: 4, advance: 5, motion: 6, text: 7, tap: 8 };
  let queue = [];
  let wake = null;  // resolves the host's current wait, if it waits

  function post(event) {
    queue.push(event);
    if (wake) wake(1);
  }

  // Keys that would scroll the page, move the focus or go back while the program has them.
  const keptKeys = new Set(['Backspace', 'Enter', 'NumpadEnter', 'Escape', 'Space',
    'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'PageUp', 'PageDown', 'Home', 'End']);
  const isKeptKey = (code) => keptKeys.has(code) || /^F\d+$/.test(code);

  function keyEvent(kind, e) {
    return {
      kind, code: e.code, key: e.key, shift: e.shiftKey,
      // AltGr comes as Ctrl+Alt on some systems; its character is in `key`.
      ctrl: e.ctrlKey && !e.getModifierState('AltGraph'),
      numLock: e.getModifierState('NumLock'),
    };
  }

  function onKeyDown(e) {
    if (e.code === 'Tab') return;  // neither program uses it: it moves the focus on
    if (isPasteKey(e)) return;  // the browser's paste, typed by input.js
    if (isKeptKey(e.code)) e.preventDefault();
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (e.repeat) return;  // the PC repeats held keys itself
    post(keyEvent(Kind.keyDown, e));
  }
  function onKeyUp(e) {
    if (isKeptKey(e.code)) e.preventDefault();
    post(keyEvent(Kind.keyUp, e));
  }
  canvas.addEventListener('keydown', onKeyDown);
  canvas.addEventListener('keyup', onKeyUp);
  canvas.addEventListener('blur', () => post({ kind: Kind.blur }));
  canvas.addEventListener('pointerdown', () => canvas.focus());
  const input = vorkelanInput({ programName, stage, canvas, post, Kind, onKeyDown, onKeyUp });

  // ---- the picture: the host sizes the canvas at 4:3 in device pixels ----
  function postRoom(width, height) {
    queue = queue.filter((e) => e.kind !== Kind.resize);
    post({ kind: Kind.resize, width, height });
  }
  // In device pixels (CSS pixels times devicePixelRatio, the factor the canvas is sized
  // back by), so that a HiDPI screen gets its own resolution. Observing the device pixel
  // box also reports a change of devicePixelRatio (a zoom, another screen).
  const roomObserver = new ResizeObserver((entries) => {
    const room = entries[entries.length - 1].contentRect;
    postRoom(Math.round(room.width * devicePixelRatio), Math.round(room.height * devicePixelRatio));
  });
  try {
    roomObserver.observe(stage, { box: 'device-pixel-content-box' });
  } catch {
    roomObserver.observe(stage);  // browsers without that box
  }

  fullscreen.hidden = !document.fullscreenEnabled;  // not in a frame that may not, nor on iOS
  function toggleFullscreen() {
    if (!document.fullscreenEnabled) return;
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => {});
    canvas.focus();
  }
  fullscreen.addEventListener('click', toggleFullscreen);

  // ---- the program's end, its files, running it again ----
  let running = true;
  let saved = false;
  let restart = null;

  addEventListener('beforeunload', (e) => {
    if (programName === 'apply' && running && !saved) e.preventDefault();
  });

  again.addEventListener('click', () => {
    again.hidden = true;
    output.textContent = '';
    running = true;
    saved = false;
    delete document.body.dataset.status;
    queue = queue.filter((e) => e.kind === Kind.resize);
    canvas.focus();
    if (restart) restart();
  });
  // The button takes the focus as the program ends, often on a key still held from the
  // run: only a press that starts on the button runs it again, not that key's repeats
  // (Enter clicks on each) or its release (Space clicks on it).
  const pressedOnAgain = new Set();
  again.addEventListener('keydown', (e) => {
    if (e.repeat) e.preventDefault();
    else pressedOnAgain.add(e.code);
  });
  again.addEventListener('keyup', (e) => {
    if (!pressedOnAgain.delete(e.code)) e.preventDefault();
  });
  again.addEventListener('blur', () => pressedOnAgain.clear());

  vorkelanReader.onHoldChange = () => post({ kind: Kind.motion });
  const start = vorkelanShell.startEvents(programName, Kind);
  for (const event of start) post(event);

  const page = {
    virtualClock,
    hasStart: start.length > 0,
    shownPage: vorkelanShell.showPage,
    takeEvent: () => queue.shift(),
    holdsMotion: () => vorkelanReader.holdsMotion(),
    showText: (lines) => vorkelanReader.show(lines),
    // Resolves 1 for an event, 0 at the time-out.
    wait(timeoutMs) {
      if (queue.length) return Promise.resolve(1);
      return new Promise((resolve) => {
        let timer = 0;
        wake = (why) => {
          wake = null;
          clearTimeout(timer);
          resolve(why);
        };
        if (timeoutMs >= 0) timer = setTimeout(() => wake(0), timeoutMs);
      });
    },
    // Rows of the picture from row `first` on, of a canvas `height` rows tall.
    show(image, first, height) {
      view.show(image, first, height);
      if (first + image.height < height) return;  // more of this picture to come
      if (shown === 0) firstFrameAt = performance.now();
      shown += 1;
    },
    place: (width, height) => view.place(width, height),
    offer(name, bytes) {
      const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.textContent = `Download ${name}`;
      const item = document.createElement('li');
      item.append(link);
      const share = vorkelanShell.shareButton(name, bytes);
      if (share) item.append(' ', share);
      files.append(item);
      saved = true;
      link.click();
    },
    leftOut: (count, limit) => input.leftOut(count, limit),
    showHeading: (text) => input.showHeading(text),
    caughtUp() {
      for (const resolve of caughtUpWaiters.splice(0)) resolve();
    },
    ended(status, text) {
      running = false;
      output.textContent = text.replace(/\r\n?/g, '\n');  // DOS line ends
      again.hidden = false;
      again.focus();  // Enter runs it again
      again.scrollIntoView({ block: 'nearest' });
      document.body.dataset.status = String(status);
      page.caughtUp();  // an ended program has done all it will
    },
    restart: () => new Promise((resolve) => { restart = resolve; }),
  };

  let shown = 0;
  let firstFrameAt;
  const caughtUpWaiters = [];

  // A picture of the test's own (indices, and the palette as 6-bit red, green, blue), given
  // to the program's host.
  const give = (indices, palette, width, height) => {
    const at = program._vorkelan_given_picture(width, height);
    program.HEAPU8.set(indices, at);
    program.HEAPU8.set(palette, at + indices.length);
  };

  // For tests and the benchmark: the pictures drawn so far and when the first was, a way to
  // show a picture of a test's own or to compare the host's two ways of fitting it, and
  // with ?clock=virtual the clock itself. (The program's end status is on the body.)
  window.vorkelanPage = {
    shown: () => shown,
    // The given picture fitted to an area of width x height device pixels and shown.
    showGiven(indices, palette, width, height, areaWidth, areaHeight) {
      give(indices, palette, width, height);
      program._vorkelan_show_given_picture(areaWidth, areaHeight);
    },
    // The first byte in which the given picture, fitted to outWidth x outHeight pixels with
    // its columns blended in blocks, differs from it blended one at a time: -1 for none,
    // -2 if the host has no blocks.
    givenBlocksDiffer(indices, palette, width, height, outWidth, outHeight) {
      give(indices, palette, width, height);
      return program._vorkelan_given_picture_blocks_differ(outWidth, outHeight);
    },
    firstFrameAt: () => firstFrameAt,
    advance: virtualClock ? (ticks) => new Promise((resolve) => {
      if (!running) {
        resolve();
        return;
      }
      caughtUpWaiters.push(resolve);
      post({ kind: Kind.advance, ticks });
    }) : undefined,
  };

  const failed = (what) => {
    running = false;
    output.textContent = `The program stopped: ${what}`;
  };
  let program;  // the program's module, once it has started
  vorkelanProgram({ page, onAbort: failed }).then((module) => { program = module; })
    .catch((error) => failed(error));
  if (vorkelanShell.mayTakeFocus) canvas.focus();
})();
