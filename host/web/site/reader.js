// The screen for those who do not see it, or not all of it: the text the program drew,
// in reading order beside the canvas (visually hidden, but read by screen readers and
// found by the browser's search), a polite announcement of each new page or question,
// and the hold on the motion. The host calls show() with each picture it puts up.
'use strict';

window.vorkelanReader = (() => {
  const text = document.getElementById('screen-text');
  const news = document.getElementById('screen-news');
  const hold = document.getElementById('hold-motion');
  hold.checked = matchMedia('(prefers-reduced-motion: reduce)').matches;
  let onHoldChange = () => {};
  hold.addEventListener('change', () => onHoldChange());

  // Lines "H X Y TEXT": H 1 for a heading (a title, a question), X and Y where it stands.
  function parse(lines) {
    return lines.split('\n').filter((line) => line !== '').map((line) => {
      const [, heading, x, y, words] = /^([01]) (\d+) (\d+) (.*)$/.exec(line);
      return { heading: heading === '1', x: Number(x), y: Number(y), text: words };
    });
  }

  const where = (line) => `${line.x} ${line.y} ${line.text}`;
  let headings = new Set();  // the headings on the screen, to tell a new one

  return {
    holdsMotion: () => hold.checked,
    set onHoldChange(handler) { onHoldChange = handler; },
    show(lines) {
      const parsed = parse(lines);
      text.replaceChildren(...parsed.map((line) => {
        const p = document.createElement('p');
        p.textContent = line.text;
        return p;
      }));
      // The first heading in reading order that was not there before: a new page's
      // title, a new question.
      const fresh = parsed.find((line) => line.heading && !headings.has(where(line)));
      headings = new Set(parsed.filter((line) => line.heading).map(where));
      if (fresh) news.textContent = fresh.text;
    },
  };
})();
