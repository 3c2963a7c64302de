// One small application compiled in all four modes and run on each mode's test runtime: the content
// it shows must be the same everywhere (and the HTML its JSX means). Each mode's output is parsed
// back by one DOM parser, so only structure, attributes and text count.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';

import { document, insert as domInsert, render as domRender } from '../../runtime/dom/index.mjs';
import { renderToString } from '../../runtime/ssr/index.mjs';
import { createElement, insert, serialise } from '../../runtime/universal/index.mjs';
import { application as todo } from '../dom/application.mjs';
import { runnable } from '../lib/runnable.mjs';

const require = createRequire(import.meta.url);
const here = dirname(fileURLToPath(import.meta.url));
const { transform } = require('../../../index.js');
const runtime = (name) => pathToFileURL(join(here, `../../runtime/${name}/index.mjs`)).href;
const outDir = mkdtempSync(join(tmpdir(), 'jsxc-modes-'));

const application = `
const items = ["one", "two"];
function Card(props) {
  return <section class="card"><h2>{props.title}</h2>{props.children}</section>;
}
function App() {
  const name = "Ann & Bo";
  return (
    <main id="app">
      <Card title="Hello">
        <p>Hi {name}!</p>
        <ul>{items.map((i) => <li data-i={i}>{i}</li>)}</ul>
      </Card>
      <footer hidden>a &amp; b</footer>
    </main>
  );
}
`;

const expected =
  '<main id="app"><section class="card"><h2>Hello</h2><p>Hi Ann &amp; Bo!</p>' +
  '<ul><li data-i="one">one</li><li data-i="two">two</li></ul></section><footer hidden="">a &amp; b</footer></main>';

function normalise(html) {
  const t = document.createElement('template');
  t.innerHTML = html;
  const box = document.createElement('div');
  box.appendChild(t.content.cloneNode(true));
  for (const comment of [...box.querySelectorAll('*')].flatMap((n) => [...n.childNodes]).filter((n) => n.nodeType === 8)) comment.remove();
  return box.innerHTML;
}

async function compiled(mode, options) {
  const { code } = transform(application, { generate: mode, ...options });
  const file = join(outDir, `${mode}.mjs`);
  writeFileSync(file, `${code}\nexport { App };\n`);
  return (await import(pathToFileURL(file).href)).App;
}

const modes = {
  async dom() {
    const App = await compiled('dom', { moduleName: runtime('dom') });
    const box = document.createElement('div');
    domInsert(box, domRender(App));
    return box.innerHTML;
  },
  async ssr() {
    return renderToString((await compiled('ssr', { moduleName: runtime('ssr') }))());
  },
  async universal() {
    const App = await compiled('universal', { moduleName: runtime('universal') });
    const root = createElement('root');
    insert(root, domRender(App));
    return serialise(root.children);
  },
  async dynamic() {
    const renderers = [{ name: 'dom', moduleName: runtime('dom'), elements: ['p', 'li', 'h2'] }];
    const App = await compiled('dynamic', { moduleName: runtime('universal'), renderers });
    const root = createElement('root');
    insert(root, domRender(App));
    return serialise(root.children);
  },
};

for (const [mode, render] of Object.entries(modes)) {
  test(`the application shows the same content in "${mode}" mode`, async () => {
    assert.equal(normalise(await render()), normalise(expected));
  });
}

// The todo application of the "dom" tests (test/js/dom/fixtures/todo_app.tsx) in all four modes,
// through the same steps: each mode must show the content the "dom" tests expect after each one.
// A click is a click where the mode has handlers (a DOM event, or the universal tree's `onClick`
// prop); the server has none, so it runs the handler's operation and renders the page again, as it
// would for the next request.
const todoSource = `${todo.source}\nexport { App, toggle, remove };\n`;
const steps = [
  { call: (m) => m.add('eggs') },
  { call: (m) => m.toggle(1), click: ['toggle', 0] },
  { call: (m) => m.remove(2), click: ['remove', 1] },
  { call: (m) => m.toggle(1), click: ['toggle', 0] },
];
const expectedAfter = [todo.html, ...todo.steps.map((step) => step.html)];

// The universal tree as HTML: handlers (functions) are not attributes.
function treeHtml(node) {
  if (Array.isArray(node)) return node.map(treeHtml).join('');
  if (typeof node.nodeType === 'number') return node.nodeType === 1 ? node.outerHTML : node.nodeType === 3 ? node.textContent.replace(/&/g, '&amp;').replace(/</g, '&lt;') : '';
  if (node.kind === 'marker') return '';
  if (node.kind === 'text') return node.text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
  let out = `<${node.tag}`;
  for (const [name, value] of node.props) if (typeof value !== 'function' && value != null && value !== false) out += ` ${name}="${String(value).replace(/"/g, '&quot;')}"`;
  return `${out}>${node.children.map(treeHtml).join('')}</${node.tag}>`;
}

function treeNodes(node, out = []) {
  if (node.kind === 'element') {
    out.push(node);
    node.children.forEach((child) => treeNodes(child, out));
  }
  return out;
}

async function compiledTodo(mode, options, name) {
  const imports = `import { createSignal } from ${JSON.stringify(options.moduleName)};\n`;
  const { code } = transform(imports + todoSource, { generate: mode, filename: 'todo_app.tsx', ...options });
  const file = join(outDir, `todo-${name}.mjs`);
  writeFileSync(file, runnable(code, 'todo_app.tsx'));
  return import(pathToFileURL(file).href);
}

function universalTodo(m) {
  const root = createElement('root');
  insert(root, domRender(m.App));
  return {
    html: () => treeHtml(root.children),
    click: ([cls, index]) => treeNodes(root).filter((n) => n.props.get('class') === cls)[index].props.get('onClick')(),
  };
}

const todoModes = {
  async dom() {
    const m = await compiledTodo('dom', { moduleName: runtime('dom') }, 'dom');
    const box = document.createElement('div');
    document.body.appendChild(box);
    domInsert(box, domRender(m.App));
    return { m, html: () => box.innerHTML, click: ([cls, index]) => box.querySelectorAll(`.${cls}`)[index].click(), done: () => box.remove() };
  },
  async ssr() {
    const m = await compiledTodo('ssr', { moduleName: runtime('ssr') }, 'ssr');
    return { m, html: () => renderToString(m.App()), click: null };
  },
  async universal() {
    const m = await compiledTodo('universal', { moduleName: runtime('universal') }, 'universal');
    return { m, ...universalTodo(m) };
  },
  async dynamic() {
    // The counter's span is the DOM renderer's; the list and its buttons are the custom renderer's.
    const renderers = [{ name: 'dom', moduleName: runtime('dom'), elements: ['span'] }];
    const m = await compiledTodo('dynamic', { moduleName: runtime('universal'), renderers }, 'dynamic');
    return { m, ...universalTodo(m) };
  },
};

for (const [mode, start] of Object.entries(todoModes)) {
  test(`the todo application shows the same content after the same steps in "${mode}" mode`, { skip: todo.skip }, async () => {
    const view = await start();
    try {
      assert.equal(normalise(view.html()), normalise(expectedAfter[0]));
      for (const [n, step] of steps.entries()) {
        if (step.click && view.click) view.click(step.click);
        else step.call(view.m);
        assert.equal(normalise(view.html()), normalise(expectedAfter[n + 1]), `after step ${n + 1}`);
      }
    } finally {
      view.done?.();
    }
  });
}
