// The page around the picture: how it is laid out (alone in a frame with ?embed). Loaded
// in the head, before the body is drawn, so that an embedded page never shows its header.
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

  window.vorkelanShell = {
    embedded,
    // Whether the page may take the keyboard focus before the user touches it: not in a
    // frame, where the page around it keeps its keys (its scrolling) until then.
    mayTakeFocus: !framed,
  };
})();
