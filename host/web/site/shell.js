// The page around the picture: how it is laid out (alone in a frame with ?embed), and how
// the program's picture reaches the screen crisp at any device pixel ratio. Loaded in the
// head, before the body is drawn, so that an embedded page never shows its header.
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
  // fitted to the 4:3 area by the browser's linear filtering (the canvas is displayed
  // smaller than its own pixels). A fractional nearest-neighbour stretch would make some
  // picture rows one device pixel tall and their neighbours two.
  class PictureView {
    constructor(canvas) {
      this.canvas = canvas;
      this.context = canvas.getContext('2d', { alpha: false });
      this.source = document.createElement('canvas');
      this.sourceContext = this.source.getContext('2d', { alpha: false });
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
      if (this.canvas.width !== width || this.canvas.height !== height) {
        this.canvas.width = width;
        this.canvas.height = height;
      }
      this.canvas.dataset.prescale = `${x} ${y}`;
      this.context.imageSmoothingEnabled = false;  // a new size resets the context
      this.context.drawImage(this.source, 0, 0, width, height);
    }

    // The program's own picture as drawn last: width, height and RGBA.
    picture() {
      const { width, height } = this.source;
      return { width, height, rgba: this.sourceContext.getImageData(0, 0, width, height).data };
    }
  }

  window.vorkelanShell = {
    embedded,
    // Whether the page may take the keyboard focus before the user touches it: not in a
    // frame, where the page around it keeps its keys (its scrolling) until then.
    mayTakeFocus: !framed,
    PictureView,
  };
})();
