// Input on the page beyond a hardware keyboard on the picture: paste. vorkelan.js calls
// vorkelanInput once with what it shares: the program's name, the stage and canvas,
// `post` (an event for the host) and the event kinds, and its own key handlers.
'use strict';

// eslint-disable-next-line no-unused-vars
function vorkelanInput({ programName, stage, canvas, post, Kind, onKeyDown, onKeyUp }) {
  // Text goes to the host whole, which types it as the window types a paste: each
  // character through code page 437 into the BIOS queue as fast as the program reads it.
  const typeText = (text) => {
    if (text) post({ kind: Kind.text, text });
  };

  // ---- paste: on the picture, Ctrl+V or the browser's own menu ----
  document.addEventListener('paste', (e) => {
    if (e.target !== canvas) return;
    e.preventDefault();
    typeText(e.clipboardData?.getData('text/plain'));
  });
}

// Ctrl+V (Cmd+V on a Mac) is the browser's paste, which the page types as the window does.
function isPasteKey(e) {
  return (e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === 'v';
}
