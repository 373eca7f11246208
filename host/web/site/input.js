// Input on the page beyond a hardware keyboard on the picture: a phone's own keyboard,
// touch, paste. vorkelan.js calls vorkelanInput once with what it shares: the program's
// name, the stage and canvas, `post` (an event for the host) and the event kinds, and its
// own key handlers, which keys typed into the field here go through too. It returns the
// calls for the host's news: leftOut(count, limit) when a paste was cut short, and
// showHeading(text) with the heading drawn last, the question being asked.
'use strict';

// eslint-disable-next-line no-unused-vars
function vorkelanInput({ programName, stage, canvas, post, Kind, onKeyDown, onKeyUp }) {
  let typing = null;  // apply's field for a phone's keyboard
  // Text goes to the host whole, which types it as the window types a paste: each
  // character through code page 437 into the BIOS queue as fast as the program reads it.
  const typeText = (text) => {
    if (!text) return;
    post({ kind: Kind.text, text });
    noteRefused(text);
  };
  // A key with no position on a keyboard of its own (a phone's Enter and Backspace): a
  // press and a release of the PC's key.
  const tapKey = (code) => {
    post({ kind: Kind.keyDown, code, key: code, shift: false, ctrl: false, numLock: true });
    post({ kind: Kind.keyUp, code, key: code, shift: false, ctrl: false, numLock: true });
  };

  // ---- a short note for what the form will not take ----
  // apply's answers take codes 32 to 127: the printable ASCII characters and ⌂.
  const note = document.createElement('p');
  note.id = 'typing-note';
  note.setAttribute('role', 'status');
  note.hidden = true;
  stage.append(note);
  let noteTimer = 0;
  function showNote(text) {
    clearTimeout(noteTimer);
    note.textContent = text;
    note.hidden = false;
    noteTimer = setTimeout(() => { note.hidden = true; }, 3000);
  }
  function noteRefused(text) {
    if (programName !== 'apply') return;
    const refused = [...text].filter((c) => !(c >= ' ' && c <= '~') && c !== '⌂' &&
      c !== '\n' && c !== '\r');
    if (refused.length === 0) return;
    const shown = [...new Set(refused)].map((c) => (c === '\t' ? 'Tab' : `“${c}”`)).join(' ');
    showNote(`The form cannot take ${shown}: it takes plain letters, digits and punctuation.`);
  }
  canvas.addEventListener('keydown', (e) => {
    if ([...e.key].length === 1 && !e.ctrlKey && !e.metaKey) noteRefused(e.key);
  });

  // ---- paste: on the picture or in the field, Ctrl+V or the browser's own menu ----
  // A paste that types nothing, or only its start, says so: the form alone cannot tell.
  document.addEventListener('paste', (e) => {
    if (e.target !== canvas && e.target !== typing) return;
    e.preventDefault();
    const text = e.clipboardData?.getData('text/plain');
    if (text) typeText(text);
    else showNote('Nothing was pasted: the clipboard holds no text.');
  });
  const leftOut = (count, limit) => showNote(`The paste was cut short: at most ${limit} ` +
    `pasted characters wait to be typed, and ${count} were left out.`);

  if (programName === 'info') touchForInfo({ stage, canvas, post, Kind });
  let showHeading = () => {};
  if (programName !== 'apply') return { leftOut, showHeading };

  // ---- a phone's keyboard: a real field, focused by a tap on the picture ----
  // What an input method is composing shows over the picture until it is committed.
  const composition = document.createElement('p');
  composition.id = 'composition';
  composition.setAttribute('aria-hidden', 'true');
  composition.hidden = true;
  stage.append(composition);
  const showComposition = (text) => {
    composition.textContent = text;
    composition.hidden = !text;
  };

  typing = document.createElement('textarea');
  typing.id = 'typing';
  Object.entries({
    inputmode: 'text', autocapitalize: 'off', autocomplete: 'off', autocorrect: 'off',
    spellcheck: 'false', enterkeyhint: 'next', rows: '1', tabindex: '-1',
    'aria-label': 'Your answer',
  }).forEach(([name, value]) => typing.setAttribute(name, value));
  // Labelled with the question being asked, as a form's field is with its label.
  showHeading = (text) => typing.setAttribute('aria-label', text.trim() || 'Your answer');
  stage.append(typing);

  let lastPointer = '';
  canvas.addEventListener('pointerdown', (e) => { lastPointer = e.pointerType; });
  canvas.addEventListener('click', () => {
    if (lastPointer === 'touch' || lastPointer === 'pen') typing.focus({ preventScroll: true });
  });

  // The field stays empty, so that a keyboard's notion of the text before the caret never
  // holds a word it could reopen and change: each piece of text goes to the program as it
  // is committed, and the field is emptied after it.
  const empty = () => {
    if (!composing) typing.value = '';
  };
  let composing = false;
  typing.addEventListener('compositionstart', () => { composing = true; });
  typing.addEventListener('compositionupdate', (e) => showComposition(e.data));
  typing.addEventListener('compositionend', (e) => {
    composing = false;
    showComposition('');
    typeText(e.data);
    setTimeout(empty);
  });
  typing.addEventListener('beforeinput', (e) => {
    switch (e.inputType) {
      case 'insertText':
      case 'insertFromPaste':
      case 'insertFromDrop':
        if (e.isComposing) return;
        typeText(e.data ?? e.dataTransfer?.getData('text/plain'));
        break;
      case 'insertLineBreak':
      case 'insertParagraph':
        tapKey('Enter');
        break;
      case 'deleteContentBackward':
        tapKey('Backspace');
        break;
      default:
        return;  // compositions run their course, and end in compositionend
    }
    e.preventDefault();
  });
  typing.addEventListener('input', empty);

  typing.addEventListener('keydown', (e) => {
    // An input method's keys (Android's 229) bring their text through beforeinput.
    if (e.isComposing || e.keyCode === 229) return;
    if (!e.code) {
      // A phone keyboard's own Enter and Backspace, which an empty field gets as keys.
      if (e.key === 'Enter' || e.key === 'Backspace') {
        e.preventDefault();
        tapKey(e.key);
      }
      return;
    }
    // A hardware keyboard: the same keys as on the picture, with nothing typed into the
    // field; Tab still moves the focus, and Ctrl+V pastes.
    if ([...e.key].length === 1 && !e.ctrlKey && !e.metaKey) noteRefused(e.key);
    onKeyDown(e);
    if (e.code !== 'Tab' && !isPasteKey(e)) e.preventDefault();
  });
  typing.addEventListener('keyup', onKeyUp);
  typing.addEventListener('blur', () => {
    post({ kind: Kind.blur });
    followKeyboard();
  });
  typing.addEventListener('focus', () => followKeyboard());

  // While the phone's keyboard covers part of the page, the stage fills what can still be
  // seen, so the whole picture, and the answer being typed, stays in view.
  const viewport = window.visualViewport;
  function followKeyboard() {
    const up = viewport && document.activeElement === typing &&
      window.innerHeight - viewport.height > 80;
    document.body.classList.toggle('keyboard-up', Boolean(up));
    if (!up) return;
    stage.style.setProperty('--seen-top', `${viewport.offsetTop}px`);
    stage.style.setProperty('--seen-height', `${viewport.height}px`);
  }
  viewport?.addEventListener('resize', followKeyboard);
  viewport?.addEventListener('scroll', followKeyboard);
  return { leftOut, showHeading: (text) => showHeading(text) };
}

// Touch for info: a swipe to the left, or a tap on the picture's right third, is the Right
// key, and the mirror gestures are Left; buttons for Left, Right and Esc show under the
// picture (beside it, held sideways) on a device with no keyboard. Each is a tap of the PC's key, held for a moment as a finger would, so
// that the program, which looks at the keyboard's port between its frames, sees it.
function touchForInfo({ stage, canvas, post, Kind }) {
  const tap = (code) => post({ kind: Kind.tap, code });

  let start = null;
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType !== 'mouse') start = { id: e.pointerId, x: e.clientX, y: e.clientY };
  });
  canvas.addEventListener('pointercancel', () => { start = null; });
  canvas.addEventListener('pointerup', (e) => {
    if (start?.id !== e.pointerId) return;
    const [dx, dy] = [e.clientX - start.x, e.clientY - start.y];
    start = null;
    if (Math.abs(dx) >= 30 && Math.abs(dx) > Math.abs(dy)) {
      tap(dx < 0 ? 'ArrowRight' : 'ArrowLeft');  // the page is pushed aside
      return;
    }
    if (Math.hypot(dx, dy) > 10) return;  // neither a swipe nor a tap
    const box = canvas.getBoundingClientRect();
    const third = Math.floor(((e.clientX - box.left) / box.width) * 3);
    if (third >= 2) tap('ArrowRight');
    else if (third <= 0) tap('ArrowLeft');
  });

  const controls = document.createElement('div');
  controls.id = 'touch-controls';
  for (const [code, label, before, after] of [
    ['ArrowLeft', 'Previous page', '◀ ', ''], ['Escape', 'Leave', '', ''],
    ['ArrowRight', 'Next page', '', ' ▶']]) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.key = code;
    const arrow = (text) => {
      const span = document.createElement('span');
      span.textContent = text;
      span.setAttribute('aria-hidden', 'true');
      return span;
    };
    button.append(arrow(before), label, arrow(after));
    button.addEventListener('pointerdown', (e) => e.preventDefault());  // the focus stays
    button.addEventListener('click', () => tap(code));
    controls.append(button);
  }
  document.getElementById('after').prepend(controls);
}

// Ctrl+V (Cmd+V on a Mac) is the browser's paste, which the page types as the window does.
function isPasteKey(e) {
  return (e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === 'v';
}
