// node transcript.mjs TEXT HTML: info's pages as plain HTML, from the headless runner's
// --text of a run that shows each page in turn. Each page's lines stand in the 8-pixel
// columns the screen has them in, so that rosters and board numbers line up to copy.
import fs from 'node:fs';

const [textFile, htmlFile] = process.argv.slice(2);
const escape = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

const pages = fs.readFileSync(textFile, 'utf8').split('\n\n').filter((b) => b.trim() !== '')
  .map((block) => {
    const rows = new Map();  // y to the row's text, built up in columns
    for (const line of block.split('\n').slice(1)) {
      const [, x, y, text] = /^(\d+) (\d+) (.*)$/.exec(line);
      const row = rows.get(y) ?? '';
      rows.set(y, row.padEnd(Math.floor(Number(x) / 8)) + text);
    }
    return [...rows.values()];
  });
if (pages.length !== 8 || pages.some((rows) => rows.length === 0))
  throw new Error(`${textFile}: ${pages.length} pages of text, not eight`);

const sections = pages.map((rows, i) => {
  const title = rows[0].replace(/<-|->/g, '').trim();
  return `<section aria-labelledby="page${i + 1}">
<h2 id="page${i + 1}">Page ${i + 1}: ${escape(title)}</h2>
<pre tabindex="0">${rows.map(escape).join('\n')}</pre>
</section>`;
});

fs.writeFileSync(htmlFile, `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>vorkelan info: the eight pages as text</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="vorkelan.css">
</head>
<body>
<header><a href="./">vorkelan</a><span class="what">the eight pages of <a href="info.html">info</a>, as text</span></header>
<main class="transcript">
<h1>The information viewer's pages</h1>
${sections.join('\n')}
</main>
</body>
</html>
`);
