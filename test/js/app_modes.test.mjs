// Ordinary application components in "ssr" and "universal": the page a browser makes of the HTML a
// server sends (its fields' values and selected options included), and the tree the universal test
// renderer builds. Cases that show a known fault today are todos naming it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';
import { Window } from 'happy-dom';

import { renderToString, resetHydrationKeys } from '../runtime/ssr/index.mjs';
import { createElement, insert } from '../runtime/universal/index.mjs';
import { render, renderToText } from './universal/render.mjs';

const require = createRequire(import.meta.url);
const here = dirname(fileURLToPath(import.meta.url));
const { transform } = require('../../index.js');
const runtimes = {
  ssr: pathToFileURL(join(here, '../runtime/ssr/index.mjs')).href,
  universal: pathToFileURL(join(here, '../runtime/universal/index.mjs')).href,
};
const outDir = mkdtempSync(join(tmpdir(), 'jsxc-app-modes-'));
let files = 0;

async function compile(source, generate) {
  const { code } = transform(source, { moduleName: runtimes[generate], generate });
  const file = join(outDir, `app-${++files}.mjs`);
  writeFileSync(file, `${code}\nexport { App };\n`);
  return import(pathToFileURL(file).href);
}

const document = new Window().document;
// The page a browser makes of the HTML; class lists are compared as the browser reads them (the
// blanks between and around the names do not count).
function page(html) {
  const box = document.createElement('div');
  box.innerHTML = html;
  for (const element of box.querySelectorAll('[class]')) element.setAttribute('class', [...element.classList].join(' '));
  return box;
}

const ssrCases = [
  {
    name: 'a todo page: checked boxes, class and style objects, optional values, escaped user text',
    source: `
const todos = [{ id: 1, text: "milk & <eggs>", done: true }, { id: 2, text: "tea", done: false }];
function Item(props) {
  return (
    <li class={{ item: true, done: props.todo.done }} data-id={props.todo.id}>
      <input type="checkbox" checked={props.todo.done} disabled={props.locked} /> {props.todo.text}
      <button onClick={() => remove(props.todo.id)}>x</button>
    </li>
  );
}
function App() {
  const user = { name: "Ann" };
  return (
    <main style={{ color: "red", "margin-top": 4 + "px" }}>
      <h1 title={user?.profile?.title}>Hi {user.name}</h1>
      <ul>{todos.map((t) => <Item todo={t} locked={t.done} />)}</ul>
      {todos.length > 1 ? <p class="many">{todos.length} items</p> : <p>one</p>}
    </main>
  );
}`,
    html:
      '<main style="color:red;margin-top:4px"><h1>Hi Ann</h1><ul>' +
      '<li class="item done" data-id="1"><input type="checkbox" checked disabled> milk &amp; &lt;eggs&gt;<button>x</button></li>' +
      '<li class="item" data-id="2"><input type="checkbox"> tea<button>x</button></li>' +
      '</ul><p class="many">2 items</p></main>',
    check: (box) => assert.deepEqual([...box.querySelectorAll('input')].map((i) => i.checked), [true, false]),
  },
  {
    name: 'a textarea value is the text the page shows in it',
    source: 'function App() { const note = "a </textarea> b"; return <form><textarea name="n" value={note} /><textarea value="fixed" /></form>; }',
    // The server writes a line break before a text that may start with one; browsers (and parse5)
    // drop it, happy-dom keeps it in the value, so it is taken off here.
    check: (box) => assert.deepEqual([...box.querySelectorAll('textarea')].map((t) => t.value.replace(/^\n/, '')), ['a </textarea> b', 'fixed']),
  },
  {
    name: 'a select value is the option the page shows selected',
    source:
      'function App() { const size = "m"; return <form><select value={size}><option value="s">S</option><option value="m">M</option></select>' +
      '<select value="b"><option>a</option><option>b</option></select></form>; }',
    check: (box) => assert.deepEqual([...box.querySelectorAll('select')].map((s) => s.value), ['m', 'b']),
  },
];

for (const c of ssrCases) {
  test(`ssr app: ${c.name}`, { todo: c.todo }, async () => {
    const { App } = await compile(c.source, 'ssr');
    resetHydrationKeys();
    const box = page(renderToString(App()));
    if (c.html) assert.equal(box.innerHTML, page(c.html).innerHTML);
    c.check?.(box);
  });
}

const universalCases = [
  {
    name: 'a screen built by class methods with a mapped list and conditional children',
    source: `
const todos = [{ id: 1, text: "milk", done: true }, { id: 2, text: "tea", done: false }];
function Row(props) { return <row done={props.todo.done} onPress={() => props.onPick(props.todo.id)}>{props.todo.text}{props.children}</row>; }
class Screen {
  constructor() { this.name = "main"; }
  view() {
    return (
      <screen name={this.name}>
        {todos.map((t) => <Row todo={t} onPick={(id) => id}>{t.done && <check />}</Row>)}
        {todos.length === 0 ? <empty /> : null}
        <label>{todos.length} items, {todos.filter((t) => t.done).length} done</label>
      </screen>
    );
  }
}
function App() { return new Screen().view(); }`,
    text: '<screen name="main"><row done onPress={fn}>milk<check></check></row><row onPress={fn}>tea</row><label>2 items, 1 done</label></screen>',
  },
  {
    name: 'components among native children that return a fragment, a text or nothing',
    source: `
function Header() { return <><title>Todos</title><count>2</count></>; }
function Name(props) { return props.name; }
function Empty() { return null; }
function App() { return <screen><Header /><Name name="Ann" /><Empty /><end /></screen>; }`,
    text: '<screen><title>Todos</title><count>2</count>Ann<end></end></screen>',
  },
];

for (const c of universalCases) {
  test(`universal app: ${c.name}`, { todo: c.todo }, async () => {
    const module = await compile(c.source, 'universal');
    const root = createElement('root');
    insert(root, render(module.App));
    assert.equal(renderToText(root), c.text);
  });
}
