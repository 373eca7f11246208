// The page around the picture: how it is laid out (alone in a frame with ?embed), how the
// program's picture reaches the screen crisp at any device pixel ratio, the service worker
// that keeps the site for offline visits, links to one of info's pages, and sharing a file
// a program wrote. Loaded in the head, before the body is drawn, so that an embedded page
// never shows its header.
'use strict';

(() => {
  const parameters = new URLSearchParams(location.search);
  const embedded = parameters.has('embed');
  if (embedded) document.documentElement.dataset.embed = '';
  let framed = embedded;
  try {
    framed = framed || window.top !== window.self;
  } catch {
    framed = true;  // a cross-origin parent
  }

  // The picture on the canvas, which has the 4:3 area's own device pixels. The program's
  // host gives it fitted to them as the window does: enlarged by whole numbers with
  // nearest-neighbour sampling, so that every picture pixel becomes a block of the same
  // size, and that enlargement fitted to the area with linear filtering (a fractional
  // nearest-neighbour stretch would make some picture rows one device pixel tall and their
  // neighbours two). So each picture costs the page one copy, and the compositor none: a
  // canvas the browser has to scale itself costs a resampled copy of every frame.
  class PictureView {
    constructor(canvas) {
      this.canvas = canvas;
      this.context = canvas.getContext('2d', { alpha: false });
      this.hasPicture = false;
    }

    // Rows of the picture fitted to the area, an ImageData of the area's width, from row
    // `first` on of the area's `height`.
    show(image, first, height) {
      if (this.canvas.width !== image.width || this.canvas.height !== height) {
        this.canvas.width = image.width;
        this.canvas.height = height;
      }
      this.context.putImageData(image, 0, first);
      // The real thing: no more poster, nor word of loading.
      if (!this.hasPicture) for (const id of ['poster', 'loading']) document.getElementById(id)?.remove();
      this.hasPicture = true;
    }

    // The 4:3 area in device pixels.
    place(width, height) {
      this.canvas.style.width = `${width / devicePixelRatio}px`;
      this.canvas.style.height = `${height / devicePixelRatio}px`;
    }
  }

  // The site works offline once a visit has kept it. (Not where the page is opened from a
  // file, which has no service worker.)
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service_worker.js').catch(() => {});
  }

  // info.html#page=N, N from 2 to 8, opens on page N: the program's own turns, a tap of
  // Right and the time a turn takes for each, queued as the events a test would send on
  // the virtual clock, before the first picture.
  const pageLink = /^#page=([2-8])$/.exec(location.hash);
  function startEvents(program, Kind) {
    if (program !== 'info' || !pageLink) return [];
    const right = { code: 'ArrowRight', key: 'ArrowRight', shift: false, ctrl: false, numLock: false };
    const events = [{ kind: Kind.advance, ticks: 2 }];
    for (let page = 1; page < Number(pageLink[1]); ++page) {
      events.push({ kind: Kind.keyDown, ...right }, { kind: Kind.advance, ticks: 2 },
        { kind: Kind.keyUp, ...right }, { kind: Kind.advance, ticks: 40 });
    }
    return events;
  }
  // The address follows the reader's turns, so that it links to the page on the screen.
  function showPage(number) {
    if (number === 1 && !location.hash) return;
    history.replaceState(null, '', `${location.pathname}${location.search}#page=${number}`);
  }

  // Where the device can share files (a phone's mail, say, as apply's closing screen asks
  // the file to be sent), a button that shares the file a program wrote; otherwise null.
  function shareButton(name, bytes) {
    const file = new File([bytes], name, { type: 'application/octet-stream' });
    if (!navigator.canShare?.({ files: [file] })) return null;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = `Share ${name}`;
    button.addEventListener('click', () => navigator.share({ files: [file] }).catch(() => {}));
    return button;
  }

  window.vorkelanShell = {
    embedded,
    // Whether the page may take the keyboard focus before the user touches it: not in a
    // frame, where the page around it keeps its keys (its scrolling) until then.
    mayTakeFocus: !framed,
    PictureView,
    startEvents,
    showPage,
    shareButton,
  };
})();
