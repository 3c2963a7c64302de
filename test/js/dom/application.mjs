// The small application of fixtures/todo_app.tsx (a list with add, remove and toggle, and a
// counter component), compiled as TypeScript. It is skipped, with the parser's reason, while the
// add-on cannot read TypeScript types.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { inPage } from '../lib/browser.mjs';

const require = createRequire(import.meta.url);
const { transform } = require('../../../index.js');

function typesUnavailable() {
  try {
    transform('let a: number = 1; const b = <i/>;', { moduleName: 'm', filename: 'probe.tsx' });
    return false;
  } catch (error) {
    return `TypeScript types are not parsed yet: ${error.message}`;
  }
}

const click = (selector, index = 0) => inPage((m, box, selector, index) => box.querySelectorAll(selector)[index].click(), selector, index);
const item = (cls, text) => `<li class="${cls}"><button class="toggle">${text}</button><button class="remove">x</button></li>`;
const app = (open, items) => `<div id="app"><span class="counter">open: ${open}</span><ul>${items.join('')}</ul></div>`;

export const application = {
  name: 'todo application from a .tsx file',
  source: readFileSync(new URL('./fixtures/todo_app.tsx', import.meta.url), 'utf8'),
  options: { filename: 'todo_app.tsx' },
  skip: typesUnavailable(),
  html: app(1, [item('open', 'milk')]),
  steps: [
    { run: (m) => m.add('eggs'), html: app(2, [item('open', 'milk'), item('open', 'eggs')]) },
    { run: click('.toggle', 0), html: app(1, [item('done', 'milk'), item('open', 'eggs')]) },
    { run: click('.remove', 1), html: app(0, [item('done', 'milk')]) },
    { run: click('.toggle', 0), html: app(1, [item('open', 'milk')]) },
  ],
};
