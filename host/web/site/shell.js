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

  // The picture on the canvas: enlarged by whole numbers with nearest-neighbour sampling,
  // so that every picture pixel becomes a block of the same size, and that enlargement
  // fitted to the 4:3 area with linear filtering. A fractional nearest-neighbour stretch
  // would make some picture rows one device pixel tall and their neighbours two. Both
  // passes are drawn here, into a canvas of the area's own device pixels: a canvas the
  // browser has to scale itself costs its compositor a resampled copy of every frame.
  class PictureView {
    constructor(canvas) {
      this.canvas = canvas;
      this.context = canvas.getContext('2d', { alpha: false });
      this.source = document.createElement('canvas');
      this.sourceContext = this.source.getContext('2d', { alpha: false });
      this.prescaled = document.createElement('canvas');
      this.prescaledContext = this.prescaled.getContext('2d', { alpha: false });
      this.area = { width: 0, height: 0 };
      this.hasPicture = false;
    }

    // The program's picture, width x height RGBA pixels.
    show(rgba, width, height) {
      if (this.source.width !== width || this.source.height !== height) {
        this.source.width = width;
        this.source.height = height;
      }
      this.sourceContext.putImageData(new ImageData(rgba, width, height), 0, 0);
      // The real thing: no more poster, nor word of loading.
      if (!this.hasPicture) for (const id of ['poster', 'loading']) document.getElementById(id)?.remove();
      this.hasPicture = true;
      this.draw();
    }

    // The 4:3 area in device pixels.
    place(width, height) {
      this.area = { width, height };
      this.canvas.style.width = `${width / devicePixelRatio}px`;
      this.canvas.style.height = `${height / devicePixelRatio}px`;
      if (this.hasPicture) this.draw();
    }

    // The whole-number enlargement of each axis: enough to cover the area.
    factors() {
      const cover = (area, picture) => Math.max(1, Math.ceil(area / picture));
      return { x: cover(this.area.width, this.source.width), y: cover(this.area.height, this.source.height) };
    }

    draw() {
      const { x, y } = this.factors();
      const width = this.source.width * x;
      const height = this.source.height * y;
      // A canvas's new size resets its context, smoothing included.
      if (this.prescaled.width !== width || this.prescaled.height !== height) {
        this.prescaled.width = width;
        this.prescaled.height = height;
        this.prescaledContext.imageSmoothingEnabled = false;
      }
      if (this.canvas.width !== this.area.width || this.canvas.height !== this.area.height) {
        this.canvas.width = this.area.width;
        this.canvas.height = this.area.height;
        this.context.imageSmoothingQuality = 'low';  // linear
      }
      this.canvas.dataset.prescale = `${x} ${y}`;
      this.prescaledContext.drawImage(this.source, 0, 0, width, height);
      this.context.drawImage(this.prescaled, 0, 0, this.area.width, this.area.height);
    }

    // The program's own picture as drawn last: width, height and RGBA.
    picture() {
      const { width, height } = this.source;
      return { width, height, rgba: this.sourceContext.getImageData(0, 0, width, height).data };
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
