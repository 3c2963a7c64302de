// Every template that the rendered "dom" tables produce, parsed by parse5 as a template element's
// content (as the runtime's `template` does in a browser), must be the tree its JSX describes:
// the same elements in the same namespaces, the attributes with the values the JSX means, and the
// static text. Expression children, components and spread children are holes: the template holds
// nothing, a comment placeholder or (for values known at compile time) text there.
//
// Each JSX element that starts a template (a native element whose parent is not a native element)
// must match one of the file's templates, and each template must be matched by some element.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { parseFragment } from 'parse5';
import { parse } from '@typescript-eslint/typescript-estree';

import { components as basics, prelude } from './components.mjs';
import { components as withComponents } from './component_cases.mjs';
import { attributes, templates as parserCases, wiring } from './wiring_cases.mjs';
import { application } from './application.mjs';
import { surface } from './surface_cases.mjs';

const require = createRequire(import.meta.url);
const { transform } = require('../../../index.js');

const HTML = 'http://www.w3.org/1999/xhtml';
const SVG = 'http://www.w3.org/2000/svg';
const MATHML = 'http://www.w3.org/1998/Math/MathML';

// Sources beyond the rendered tables: the forms the HTML-parser rules keep or rewrite.
const extra = [
  'const a = <g><path d={d()}/><circle r="1"/></g>;',
  'const b = <image href="a.png"/>;',
  'const c = <mrow><mi>x</mi><mo>+</mo></mrow>;',
  'const d = <svg viewBox="0 0 1 1"><foreignObject><div>a<b>{x()}</b></div></foreignObject><linearGradient id="g"/></svg>;',
  'const e = <math><mi><b>x</b></mi></math>;',
  'const f = <tr><td>{x()}</td><td>b</td></tr>;',
  'const g = <table><caption>c</caption><colgroup><col/></colgroup><thead><tr><th>h</th></tr></thead><tbody><tr><td>{x()}</td></tr></tbody></table>;',
  'const h = <p><button><div>{x()}</div></button></p>;',
  'const i = <a href="/"><object><a/></object></a>;',
  'const j = <ul><li><ul><li>{x()}</li></ul></li></ul>;',
  'const k = <select><optgroup label="g"><option>a</option></optgroup><hr/><option value={v()}>b</option></select>;',
  'const l = <div><option>a</option><option>b</option>{x()}</div>;',
  'const m = <dl><dt>t</dt><dd>d<p>{x()}</p></dd></dl>;',
  'const n = <td>a</td>;',
  'const o = <div title="a &amp; b" data-x="&lt;b&gt;">x &lt; y</div>;',
];

// The JSX text a template holds: lines trimmed and joined with one blank, blank lines dropped.
function jsxText(raw) {
  const lines = raw.split(/\r\n|\n|\r/);
  let last = -1;
  lines.forEach((line, i) => {
    if (/[^ \t]/.test(line)) last = i;
  });
  let out = '';
  lines.forEach((line, i) => {
    let text = line;
    if (i > 0) text = text.replace(/^[ \t]+/, '');
    if (i < lines.length - 1) text = text.replace(/[ \t]+$/, '');
    if (text) out += i < last ? `${text} ` : text;
  });
  return out;
}

const isNative = (name) => name.type === 'JSXIdentifier' && /^[a-z]/.test(name.name) && name.name !== 'this';
const nameText = (name) => (name.type === 'JSXNamespacedName' ? `${name.namespace.name}:${name.name.name}` : name.name);

function childNamespace(parent, tag) {
  if (tag === 'svg') return SVG;
  if (tag === 'math') return MATHML;
  if (!parent) {
    if (/^(g|path|circle|rect|line|polyline|polygon|ellipse|image|use|defs|text|tspan|linearGradient|radialGradient|stop|mask|pattern|symbol|marker|clipPath|filter|foreignObject)$/.test(tag)) return SVG;
    if (/^(mrow|mi|mo|mn|ms|mtext|mfrac|msqrt|mroot|msub|msup|msubsup|mtable|mtr|mtd|semantics|annotation)$/.test(tag)) return MATHML;
    return HTML;
  }
  if (parent.ns === SVG) return ['foreignObject', 'desc', 'title'].includes(parent.tag) ? HTML : SVG;
  if (parent.ns === MATHML) return ['mi', 'mo', 'mn', 'ms', 'mtext'].includes(parent.tag) ? HTML : MATHML;
  return HTML;
}

const collapse = (name, value) => {
  if (name !== 'class' && name !== 'style') return value;
  let v = value.replace(/\r/g, '').replace(/\s+/g, ' ');
  if (name === 'style') v = v.replace(/; /g, ';').replace(/: /g, ':');
  return v;
};

// The tree a template root means: { tag, ns, attrs: Map(name -> value | null for "any or none"),
// open (a spread: other attributes allowed), children: [{ text } | { hole } | element] }.
// Set at run time, never in the markup: child properties, the style without inline styles, and every
// attribute of an element with a spread.
const runTimeOnly = new Set(['children', 'textContent', 'innerHTML', 'innerText']);

function expected(element, parent, options = {}) {
  const tag = element.openingElement.name.name;
  const node = { tag, ns: childNamespace(parent, tag), attrs: new Map(), open: false, children: [], loc: element.loc };
  const spread = element.openingElement.attributes.some((a) => a.type === 'JSXSpreadAttribute');
  node.open = spread;
  for (const attribute of element.openingElement.attributes) {
    if (attribute.type === 'JSXSpreadAttribute') continue;
    const name = nameText(attribute.name);
    const value = attribute.value;
    const prefix = attribute.name.type === 'JSXNamespacedName' ? attribute.name.namespace.name : '';
    if (['on', 'oncapture', 'prop', 'use'].includes(prefix)) continue;  // listeners, properties, directives
    if (prefix === 'bool' || prefix === 'attr') {
      node.attrs.set(attribute.name.name.name, null);  // written as the plain name, or set at run time
      continue;
    }
    if (spread || runTimeOnly.has(name) || (name === 'style' && options.inlineStyles === false)) node.attrs.set(name, null);
    else if (!value) node.attrs.set(name, '');
    else if (value.type === 'Literal') node.attrs.set(name, collapse(name, String(value.value)));
    else node.attrs.set(name, null);
  }
  // A fragment among an element's children stands for its own children, in place.
  const flat = (children) => children.flatMap((c) => (c.type === 'JSXFragment' ? flat(c.children) : [c]));
  let children = flat(element.children);
  // `children={...}` without spreads: the content of an element without JSX children.
  const contentless = children.every((c) => (c.type === 'JSXText' ? !jsxText(c.value) : c.type === 'JSXExpressionContainer' && c.expression.type === 'JSXEmptyExpression'));
  const childrenAttribute = element.openingElement.attributes.findLast((a) => a.type === 'JSXAttribute' && a.name.type === 'JSXIdentifier' && a.name.name === 'children');
  if (!spread && childrenAttribute) {
    node.attrs.delete('children');
    const value = childrenAttribute.value;
    if (contentless && value?.type === 'Literal') children = [];
    if (contentless && value?.type === 'Literal' && value.value) node.children.push({ text: String(value.value) });
    else if (contentless && value) children = [{ type: 'JSXExpressionContainer', expression: value }];
  }
  for (const child of children) {
    if (child.type === 'JSXText') {
      const text = jsxText(child.value);
      if (text) node.children.push({ text });
    } else if (child.type === 'JSXElement' && isNative(child.openingElement.name)) {
      node.children.push(expected(child, node, options));
    } else if (child.type === 'JSXExpressionContainer' && child.expression.type === 'JSXEmptyExpression') {
      // a comment: nothing
    } else {
      node.children.push({ hole: true });
    }
  }
  if (tag === 'noscript') node.children = null;  // its content is not written
  return node;
}

// Native elements that start a template, in source order.
function templateRoots(ast) {
  const roots = [];
  const walk = (node, parentIsNative) => {
    if (!node || typeof node.type !== 'string') return;
    if (node.type === 'JSXElement') {
      const native = isNative(node.openingElement.name);
      if (native && !parentIsNative) roots.push(node);
      for (const attribute of node.openingElement.attributes) walk(attribute, false);
      for (const child of node.children) walk(child, native && (child.type === 'JSXElement' || child.type === 'JSXFragment'));
      return;
    }
    if (node.type === 'JSXFragment') {
      for (const child of node.children) walk(child, parentIsNative && (child.type === 'JSXElement' || child.type === 'JSXFragment'));
      return;
    }
    for (const key of Object.keys(node)) {
      if (key === 'parent' || key === 'loc' || key === 'range') continue;
      const value = node[key];
      if (Array.isArray(value)) value.forEach((v) => walk(v, false));
      else if (value && typeof value === 'object') walk(value, false);
    }
  };
  walk(ast, false);
  return roots;
}

const templateContext = parseFragment('<template></template>').childNodes[0];

function describe(node) {
  if (node.nodeName === '#text') return JSON.stringify(node.value);
  if (node.nodeName === '#comment') return '<!>';
  return `<${node.tagName}>`;
}

// Why `actual` (a parse5 node) is not the tree `want` means, or null when it is.
function mismatch(want, actual, path) {
  const here = `${path}<${want.tag}>`;
  if (!actual || !actual.tagName) return `${here}: found ${actual ? describe(actual) : 'nothing'}`;
  if (actual.tagName !== want.tag) return `${here}: found <${actual.tagName}>`;
  if (actual.namespaceURI !== want.ns) return `${here}: namespace ${actual.namespaceURI}, not ${want.ns}`;
  const attrs = new Map(actual.attrs.map((a) => [a.prefix ? `${a.prefix}:${a.name}` : a.name, a.value]));
  for (const [name, value] of want.attrs) {
    const alias = name === 'className' ? 'class' : name === 'htmlFor' ? 'for' : name;
    const got = attrs.has(name) ? attrs.get(name) : attrs.get(alias);
    attrs.delete(name);
    attrs.delete(alias);
    if (value !== null && got !== value) return `${here}: attribute ${name} is ${JSON.stringify(got)}, not ${JSON.stringify(value)}`;
  }
  if (!want.open && attrs.size) return `${here}: attributes the JSX does not have: ${[...attrs.keys()].join(', ')}`;
  if (want.children === null) return null;
  const kids = actual.tagName === 'template' ? actual.content.childNodes : actual.childNodes;
  // Elements pair up in order; the text between them must be what the JSX texts and holes allow.
  const wantElements = want.children.filter((c) => c.tag);
  const gotElements = kids.filter((c) => c.tagName);
  const runs = (items, isElement) => {
    const out = [[]];
    for (const item of items) {
      if (isElement(item)) out.push([]);
      else out[out.length - 1].push(item);
    }
    return out;
  };
  const wantRuns = runs(want.children, (c) => c.tag);
  const gotRuns = runs(kids, (c) => c.tagName);
  if (wantElements.length !== gotElements.length)
    return `${here}: children ${kids.map(describe).join(' ')}; the JSX has ${wantElements.length} element children`;
  for (let k = 0; k < wantRuns.length; ++k) {
    const hasHole = wantRuns[k].some((c) => c.hole);
    const text = gotRuns[k].filter((n) => n.nodeName === '#text').map((n) => n.value).join('');
    const comments = gotRuns[k].filter((n) => n.nodeName === '#comment').length;
    const pattern = new RegExp(`^${wantRuns[k].map((c) => (c.hole ? '[^]*' : c.text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'))).join('')}$`);
    if (!pattern.test(text) || (comments && !hasHole))
      return `${here}: text ${JSON.stringify(text)}${comments ? ` with ${comments} placeholder(s)` : ''} where the JSX has ${wantRuns[k]
        .map((c) => (c.hole ? '{…}' : JSON.stringify(c.text)))
        .join(' ') || 'nothing'}`;
  }
  for (let k = 0; k < wantElements.length; ++k) {
    const why = mismatch(wantElements[k], gotElements[k], `${here} `);
    if (why) return why;
  }
  return null;
}

// The templates of compiled code, as the runtime receives them.
function templatesOf(code) {
  const out = [];
  for (const match of code.matchAll(/_\$template\(`((?:[^`\\]|\\[^])*)`/g)) out.push(new Function(`return \`${match[1]}\`;`)());
  return out;
}

// The template's root node as the generated code takes it: the wrapper's only child for SVG and
// MathML roots. Null (with a reason) when the parse gives anything but one root.
function rootOf(markup, want) {
  const nodes = parseFragment(templateContext, markup).childNodes;
  if (nodes.length !== 1) return { why: `parses into ${nodes.length} top-level nodes: ${nodes.map(describe).join(' ')}` };
  const [node] = nodes;
  const wrapped = want.tag !== node.tagName && (node.tagName === 'svg' || node.tagName === 'math') && node.namespaceURI !== HTML;
  if (!wrapped) return { node };
  if (node.childNodes.length !== 1) return { why: `its <${node.tagName}> wrapper holds ${node.childNodes.length} nodes` };
  return { node: node.childNodes[0] };
}

function checkFile(name, source, options = {}) {
  const { code } = transform(source, { moduleName: 'r-dom', ...options });
  const markups = templatesOf(code);
  const roots = templateRoots(parse(source, { jsx: true, loc: true, range: true }));
  const used = new Set();
  const failures = [];
  for (const root of roots) {
    const want = expected(root, null, options);
    const reasons = [];
    let found = false;
    markups.forEach((markup, i) => {
      const { node, why } = rootOf(markup, want);
      const wrong = why ?? mismatch(want, node, '');
      if (!wrong) {
        used.add(i);
        found = true;
      } else {
        reasons.push(`  \`${markup}\`: ${wrong}`);
      }
    });
    if (!found) failures.push(`<${want.tag}> at line ${root.loc.start.line} matches no template:\n${reasons.join('\n')}`);
  }
  markups.forEach((markup, i) => {
    if (!used.has(i)) failures.push(`template \`${markup}\` is the tree of no JSX element`);
  });
  return { failures, count: markups.length };
}

const cases = [
  ...[...basics, ...withComponents, ...wiring, ...parserCases, ...attributes, ...surface].map((c) => ({
    name: c.name,
    source: `import { createSignal } from "r-dom";\n${prelude}${c.source}`,
    options: c.options,
  })),
  ...extra.map((source, i) => ({ name: `extra ${i + 1}`, source })),
];

test('every template parses back into the tree of its JSX', () => {
  const failures = [];
  let templates = 0;
  for (const c of cases) {
    const result = checkFile(c.name, c.source, c.options);
    templates += result.count;
    for (const failure of result.failures) failures.push(`${c.name}: ${failure}`);
  }
  assert.deepEqual(failures, []);
  assert.ok(templates > cases.length, 'the cases produce templates');
});

test('the application from a .tsx file', { skip: application.skip }, () => {
  const { failures } = checkFile(application.name, application.source, application.options);
  assert.deepEqual(failures, []);
});

// The check itself: markup that the parser changes is caught.
test('a template the parser changes does not match its JSX', () => {
  const want = (source) => expected(templateRoots(parse(source, { jsx: true, loc: true }))[0], null);
  const table = want('<table><tr><td>a</td></tr></table>');
  assert.match(mismatch(table, rootOf('<table><tr><td>a', table).node, ''), /<tr>: found <tbody>/);
  const g = want('<g><path/></g>');
  assert.match(mismatch(g, rootOf('<g><path>', g).node, ''), /namespace/);
  const p = want('<p><div/></p>');
  assert.match(rootOf('<p><div>', p).why, /2 top-level nodes/);
  const title = want('<div title="&amp;lt;b&amp;gt;"/>');
  assert.match(mismatch(title, rootOf('<div title=&lt;b&gt;>', title).node, ''), /attribute title is "<b>", not "&lt;b&gt;"/);
  const text = want('<div>{x}a<b/></div>');
  assert.equal(mismatch(text, rootOf('<div>a<b>', text).node, ''), null);
  assert.match(mismatch(text, rootOf('<div><b>a', text).node, ''), /text "" where the JSX has/);
});
