// `await` and `yield` inside JSX, in every mode: the output must parse (generated functions cannot await or yield) and
// mean what the source means: each awaited value is read once, in source order, before the JSX
// uses it, and what does not await keeps its reactive form.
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
const acorn = require('acorn');
const { transform } = require('../../index.js');
const here = dirname(fileURLToPath(import.meta.url));
const runtimes = {
  dom: pathToFileURL(join(here, '../runtime/dom/index.mjs')).href,
  ssr: pathToFileURL(join(here, '../runtime/ssr/index.mjs')).href,
  universal: pathToFileURL(join(here, '../runtime/universal/index.mjs')).href,
};
const outDir = mkdtempSync(join(tmpdir(), 'jsxc-await-'));

const modes = {
  dom: { moduleName: runtimes.dom },
  ssr: { moduleName: runtimes.ssr, generate: 'ssr' },
  universal: { moduleName: runtimes.universal, generate: 'universal' },
  dynamic: {
    moduleName: runtimes.universal,
    generate: 'dynamic',
    renderers: [{ name: 'dom', moduleName: runtimes.dom, elements: ['div', 'span', 'b'] }],
  },
};

const parsesAsModule = (code) => acorn.parse(code, { ecmaVersion: 'latest', sourceType: 'module' });
const oneLine = (code) => code.replace(/\s+/g, ' ').trim();

// Sources where an `await` meets each place the renderers move code into a function of their own:
// attribute effects, inserted children, memoised conditions, component props and children getters,
// spreads, nested elements, element children of components, at the top of a module and in async
// functions and methods.
const sources = [
  'const el = <p title={await x}>{await g()}</p>;',
  'async function A() { return <p>{await g()}</p>; }',
  'async function A() { f(<p class={await c()} style={{ width: await w() }}>{(await n()) + 1}</p>); }',
  'async function A() { return <div>{(await ready()) ? <b/> : <i/>}{ok() && await later()}</div>; }',
  'async function A() { return <Comp a={await x} {...(await p)} b={y()}>{await z}<div>{await q}</div></Comp>; }',
  'const el = <><b>{await a}</b>{await b}</>;',
  'class C { async m() { return <Comp t={this.t}>{await this.load()}<div>{this.label()}</div></Comp>; } }',
  'async function A() { return <ul>{items.map(async (i) => <li>{await f(i)}</li>)}</ul>; }',
  'async function A() { return <div>{cond ? await a() : <b title={await t}/>}</div>; }',
  'export default async function Page() { const data = await load(); return <main><h1>{data.title}</h1>{await more(data)}</main>; }',
];

for (const [mode, options] of Object.entries(modes)) {
  test(`await inside JSX parses in "${mode}" mode`, () => {
    for (const source of sources) {
      const { code } = transform(source, options);
      assert.doesNotThrow(() => parsesAsModule(code), `${source}\n--- gave ---\n${code}`);
    }
  });
}

test('await inside JSX: the awaited values are read before the JSX, in source order', () => {
  const { code } = transform('const el = <p title={await x}>{await g()}</p>;', { moduleName: 'r' });
  assert.equal(
    oneLine(code),
    oneLine(`import { template as _$template } from "r";
import { insert as _$insert } from "r";
import { setAttribute as _$setAttribute } from "r";
var _tmpl$ = /* @__PURE__ */ _$template(\`<p>\`);
const el = (await (async () => {
  const _await$ = await x;
  const _await$2 = await g();
  var _el$ = _tmpl$();
  _$setAttribute(_el$, "title", _await$);
  _$insert(_el$, _await$2);
  return _el$;
})());`),
  );
  const component = transform('async function A() { return <Comp a={await x} b={y()}>{await z}</Comp>; }', { moduleName: 'r' });
  assert.equal(
    oneLine(component.code),
    oneLine(`import { createComponent as _$createComponent } from "r";
async function A() {
  return await (async () => {
    const _await$ = await x;
    const _await$2 = await z;
    return _$createComponent(Comp, { a: _await$, get b() { return y(); }, children: _await$2 });
  })();
}`),
  );
  // JSX that awaits nothing is left as it was; an await inside an async callback stays there.
  const inside = transform('async function A() { return <ul>{items.map(async (i) => <li>{await f(i)}</li>)}</ul>; }', { moduleName: 'r' });
  assert.ok(!/^\s*const _await\$ = await f\(i\);/m.test(inside.code.split('items.map')[0]), inside.code);
  assert.match(oneLine(inside.code), /async \(i\) => \(await \(async \(\) => \{ const _await\$ = await f\(i\);/);
});

// What a user ends up with: the page, the server's HTML, the universal tree.
const app = `
const log = [];
const tick = () => new Promise((resolve) => setTimeout(resolve, 1));
async function fetchTitle() { log.push("title"); await tick(); return "T"; }
async function fetchBody() { log.push("body"); await tick(); return "B"; }
export const el = <p title={await fetchTitle()}>{await fetchBody()}{log.join(",")}</p>;
export function App() { return el; }
export { log };
`;

async function load(mode, name, source) {
  const { code } = transform(source, modes[mode]);
  const file = join(outDir, `${name}-${mode}.mjs`);
  writeFileSync(file, code);
  return import(pathToFileURL(file).href);
}

test('await inside JSX renders on the server with both values, awaited in source order', async () => {
  const module = await load('ssr', 'app', app);
  resetHydrationKeys();
  const html = await renderToString(module.App());
  const box = new Window().document.createElement('div');
  box.innerHTML = html;
  assert.equal(box.innerHTML, '<p title="T">Btitle,body</p>');
  assert.deepEqual(module.log, ['title', 'body']);
});

for (const mode of ['universal', 'dynamic']) {
  test(`await inside JSX builds the "${mode}" tree with both values, awaited in source order`, async () => {
    const module = await load(mode, 'app', app);
    const root = createElement('root');
    insert(root, render(module.App));
    assert.equal(renderToText(root), '<p title="T">Btitle,body</p>');
    assert.deepEqual(module.log, ['title', 'body']);
  });
}

// `yield` inside JSX: a generator cannot be moved into a function of another kind, so the values
// that yield are read in the generator's own body, in source order, before the JSX uses them.
const yieldSources = [
  'function* g() { return <div>{yield 1}</div>; }',
  'function* g() { const a = <p title={yield "t"} class={c()}>{yield}{x()}</p>; yield a; }',
  'function* g() { "use strict"; return <Comp a={yield x} b={y()} {...(yield p)}>{yield* inner()}<b>{yield q}</b></Comp>; }',
  'function* g() { yield <>{yield a}<i>{(yield b) ? <u/> : <s/>}</i></>; }',
  'class C { *m() { return <Comp t={this.t}>{yield this.load()}<div>{this.label()}</div></Comp>; } }',
  'const o = { *m() { return <ul>{items.map((i) => <li>{i}</li>)}{yield 1}</ul>; } };',
  'async function* g() { return <div title={await t()}>{yield await a}{await (yield b)}</div>; }',
  'function* outer() { function* inner() { return <b>{yield 2}</b>; } return <a>{yield* inner()}</a>; }',
];

for (const [mode, options] of Object.entries(modes)) {
  test(`yield inside JSX parses in "${mode}" mode`, () => {
    for (const source of yieldSources) {
      const { code } = transform(source, options);
      assert.doesNotThrow(() => parsesAsModule(code), `${source}\n--- gave ---\n${code}`);
    }
  });
}

test('yield inside JSX: the values are read in the generator, before the JSX, into its locals', () => {
  const { code } = transform('function* g() { "use strict"; return <div title={yield 1}>{yield 2}{x()}</div>; }', { moduleName: 'r' });
  assert.equal(
    oneLine(code),
    oneLine(`import { template as _$template } from "r";
import { insert as _$insert } from "r";
import { setAttribute as _$setAttribute } from "r";
var _tmpl$ = /* @__PURE__ */ _$template(\`<div>\`);
function* g() {
  "use strict";
  var _yield$, _yield$2;
  return _yield$ = yield 1, _yield$2 = yield 2, (() => {
    var _el$ = _tmpl$();
    _$setAttribute(_el$, "title", _yield$);
    _$insert(_el$, _yield$2);
    _$insert(_el$, x);
    return _el$;
  })();
}`),
  );
});

// Each answer lands where its `yield` stands; the component prop that yields is a plain value.
const asking = `
const Label = (props) => <em>{props.text}{props.extra}</em>;
function* ask(extra) { return <p title={yield "title"}>{yield "body"}<Label text={yield "label"} extra={extra}/></p>; }
class Q { name = "q"; *make() { return <s title={this.name}>{yield this.name}</s>; } }
async function* feed() { return <i>{await Promise.resolve("a")}{yield "b?"}</i>; }
export const asked = [];
function answer(run, answers) {
  let step = run.next();
  while (!step.done) { asked.push(step.value); step = run.next(answers[step.value]); }
  return step.value;
}
const el = answer(ask("!"), { title: "T", body: "B", label: "L" });
const q = answer(new Q().make(), { q: "Q" });
const run = feed(); asked.push((await run.next()).value); const fed = (await run.next("b")).value;
export function App() { return <section>{el}{q}{fed}</section>; }
`;
const askingHtml = '<section><p title="T">B<em>L!</em></p><s title="q">Q</s><i>ab</i></section>';

test('yield inside JSX renders on the server with every answer in its place', async () => {
  const module = await load('ssr', 'asking', asking);
  resetHydrationKeys();
  const box = new Window().document.createElement('div');
  box.innerHTML = await renderToString(module.App());
  assert.equal(box.innerHTML, askingHtml);
  assert.deepEqual(module.asked, ['title', 'body', 'label', 'q', 'b?']);
});

for (const mode of ['universal', 'dynamic']) {
  test(`yield inside JSX builds the "${mode}" tree with every answer in its place`, async () => {
    const module = await load(mode, 'asking', asking);
    const root = createElement('root');
    insert(root, render(module.App));
    assert.equal(renderToText(root), askingHtml);
    assert.deepEqual(module.asked, ['title', 'body', 'label', 'q', 'b?']);
  });
}
