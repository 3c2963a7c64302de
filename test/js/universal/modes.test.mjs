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
