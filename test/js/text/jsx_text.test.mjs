// JSX text means what general JSX transforms make of it: TypeScript's JSX emit is the oracle. Each
// whitespace shape is put into several places (alone in an element, between inserts, around an
// insert, as component children, in a fragment), compiled in every mode and run: the text the user
// ends up with (the DOM in happy-dom, the HTML a server sends read back by parse5, the tree of the
// universal test renderer) must be the text the TypeScript-emitted program yields.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';
import { parseFragment } from 'parse5';

import { document, insert, render } from '../../runtime/dom/index.mjs';
import { renderToString, resetHydrationKeys } from '../../runtime/ssr/index.mjs';
import { createElement as universalElement, insert as universalInsert } from '../../runtime/universal/index.mjs';

const require = createRequire(import.meta.url);
const ts = require('typescript');
const here = dirname(fileURLToPath(import.meta.url));
const { transform } = require('../../../index.js');
const runtimes = {
  dom: pathToFileURL(join(here, '../../runtime/dom/index.mjs')).href,
  ssr: pathToFileURL(join(here, '../../runtime/ssr/index.mjs')).href,
  universal: pathToFileURL(join(here, '../../runtime/universal/index.mjs')).href,
};
const outDir = mkdtempSync(join(tmpdir(), 'jsxc-text-'));

// Whitespace shapes, written into the JSX source as they are.
export const whitespaceShapes = [
  'Hello',
  '  a  b  ',
  '   ',
  '\t',
  '\n   ',
  '\n  Hello \n',
  ' items\n',
  '\n  Hello ',
  '\t a \t\r\n\t b\t',
  'a\r\n\r\n  b',
  'a\rb',
  'a \u2028  b',
  'a\u2029b',
  '  first   line  \n\n   second   line  \n  ',
  'a\u00a0\n\u00a0b',
  '\u00a0 \u00a0',
  '\u00a0\n',
  'x\u000b\n\u000cy',
  'a\u200b\n\ufeffb',
  'a\u0085\n\u3000b',
  'a\u180e\n\u180eb',
];

// Where a shape S is put; `a` and `b` render "A" and "B".
const places = [
  ['alone', (s) => `<p>${s}</p>`],
  ['between inserts', (s) => `<p>{a}${s}{b}</p>`],
  ['around an insert', (s) => `<p>${s}{a}${s}</p>`],
  ['before an element', (s) => `<p>${s}<i>i</i>${s}</p>`],
  ['component children', (s) => `<Box>${s}</Box>`],
  ['component children around an insert', (s) => `<Box>${s}{a}${s}</Box>`],
  ['fragment children', (s) => `<>${s}{a}${s}</>`],
  ['a fragment in an element', (s) => `<p>x<>${s}{a}</>${s}</p>`],
];

const prelude = 'const a = "A"; const b = "B";\n';
const box = 'function Box(props) { return <p>{props.children}</p>; }\n';

// The text the TypeScript-emitted program gives: a createElement that calls components with their
// children and flattens everything else to its text.
function oracleText(jsx) {
  const source = `${prelude}${box}export function App() { return ${jsx}; }`;
  const js = ts.transpileModule(source, { compilerOptions: { jsx: ts.JsxEmit.React, module: ts.ModuleKind.CommonJS } }).outputText;
  const Fragment = Symbol('Fragment');
  const React = {
    Fragment,
    createElement(type, props, ...children) {
      if (typeof type === 'function') return type({ ...props, children: children.length <= 1 ? children[0] : children });
      return children;
    },
  };
  const exports = {};
  new Function('React', 'exports', js)(React, exports);
  const flat = (v) => (Array.isArray(v) ? v.map(flat).join('') : v == null || typeof v === 'boolean' ? '' : String(v));
  return flat(exports.App());
}

function parse5Text(node) {
  if (node.nodeName === '#text') return node.value;
  return (node.childNodes ?? []).map(parse5Text).join('');
}

function universalText(node) {
  if (Array.isArray(node)) return node.map(universalText).join('');
  if (typeof node.nodeType === 'number') return node.textContent;  // a DOM-handled element
  if (node.kind === 'text') return node.text;
  return (node.children ?? []).map(universalText).join('');  // markers have no children
}

let count = 0;
async function compiled(jsx, generate) {
  // "dynamic": p and i go to the DOM renderer, everything else to the universal one.
  const options =
    generate === 'dynamic'
      ? { moduleName: runtimes.universal, generate, renderers: [{ name: 'dom', moduleName: runtimes.dom, elements: ['p', 'i'] }] }
      : { moduleName: runtimes[generate], generate };
  const { code } = transform(`${prelude}${box}function App() { return ${jsx}; }`, options);
  const file = join(outDir, `case-${count++}.mjs`);
  writeFileSync(file, `${code}\nexport { App };\n`);
  return import(pathToFileURL(file).href);
}

// What the user sees of `jsx` in each mode.
export const renderedText = {
  async dom(jsx) {
    const { App } = await compiled(jsx, 'dom');
    const root = document.createElement('div');
    insert(root, render(App));
    return root.textContent;
  },
  async ssr(jsx) {
    const { App } = await compiled(jsx, 'ssr');
    resetHydrationKeys();
    return parse5Text(parseFragment(renderToString(App())));
  },
  async universal(jsx) {
    const { App } = await compiled(jsx, 'universal');
    const root = universalElement('root');
    universalInsert(root, App());
    return universalText(root);
  },
  async dynamic(jsx) {
    const { App } = await compiled(jsx, 'dynamic');
    const root = universalElement('root');
    universalInsert(root, render(App));
    return universalText(root);
  },
};

export function differential(shapes, title) {
  for (const [where, place] of places) {
    test(`${title}: ${where}, in every mode, as TypeScript's JSX emit means`, async () => {
      for (const shape of shapes) {
        const jsx = place(shape);
        const expected = oracleText(jsx);
        for (const [mode, text] of Object.entries(renderedText))
          assert.equal(await text(jsx), expected, `${mode}: ${JSON.stringify(jsx)}`);
      }
    });
  }
}

differential(whitespaceShapes, 'whitespace');

// Character references mean their characters, decoded once; one that HTML knows and JSX does not
// stays text (JSX reads no capital "X" in a hexadecimal reference, where HTML does); a space
// written as a reference is text, never trimmed.
export const entityShapes = [
  '&copy;',
  '&#65;&#x41; &#x1F600;',
  '&#X41; &#X1F600;',
  '&amp;lt;i&amp;gt; &amp;amp;',
  '&lt;i a &amp; b',  // (no ">": happy-dom splits parsed text at a ">", browsers do not)
  '&bigstar; &amp;bigstar; &x;',
  '&nbsp;\n&nbsp;b&nbsp;\n',
  '&#32;\n  &#32;x&#x20;\n',
  '\n  &hellip; &mdash; &euro;\n',
];
differential(entityShapes, 'entities');

test('what the user reads of multi-line components', async () => {
  const cases = [
    ['<p>\n  Hello {name}\n</p>', 'Hello Ann'],
    ['<p>{n} items\n</p>', '5 items'],
    ['<p>\n  {n}\n  items, {name}:\n  <i>ok</i>\n</p>', '5items, Ann:ok'],
  ];
  for (const [jsx, text] of cases) {
    for (const [mode, rendered] of Object.entries(renderedText))
      assert.equal(await rendered(`(() => { const name = "Ann", n = 5; return ${jsx}; })()`), text, `${mode}: ${jsx}`);
  }
});

// Attribute strings that become JavaScript strings: a component's props (plain and next to a
// spread), an element's attribute and a DOM property. Each must hold the characters JSX means.
test('attribute strings mean their characters in every mode', async () => {
  const meant = '\u00a9 A \u{1F600} &lt; & &bigstar;';
  const written = '&copy; &#65; &#x1F600; &amp;lt; &amp; &bigstar;';
  const places = [
    `<Box>{(() => { const T = (p) => p.title; return <T title="${written}"/>; })()}</Box>`,
    `<Box>{(() => { const T = (p) => p.title; const rest = {}; return <T {...rest} title="${written}"/>; })()}</Box>`,
  ];
  for (const jsx of places) {
    assert.equal(oracleText(jsx), meant);
    for (const [mode, text] of Object.entries(renderedText)) assert.equal(await text(jsx), meant, `${mode}: ${jsx}`);
  }
  // An element's attribute: the DOM in dom mode, the HTML a server sends, the universal prop.
  const { App: domApp } = await compiled(`<p title="${written}" textContent="${written}"/>`, 'dom');
  const p = render(domApp);
  assert.equal(p.getAttribute('title'), meant);
  assert.equal(p.textContent, meant);
  const { App: ssrApp } = await compiled(`<p title="${written}"/>`, 'ssr');
  resetHydrationKeys();
  const fragment = parseFragment(renderToString(ssrApp()));
  assert.equal(fragment.childNodes[0].attrs.find((a) => a.name === 'title').value, meant);
  const { App: universalApp } = await compiled(`<p title="${written}"/>`, 'universal');
  assert.equal(universalApp().props.get('title'), meant);
});
