'use strict';
// Source maps of compiled files: every identifier of the output that the input has too maps to an
// occurrence of that identifier in the input, at its line and UTF-16 column; callees of components,
// the parts of member names and TypeScript type names included.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { parse } = require('@typescript-eslint/typescript-estree');
const { TraceMap, originalPositionFor } = require('@jridgewell/trace-mapping');
const { transform } = require('../../index.js');
const { corpusFiles } = require('./lib/corpus-files.js');
const { typescriptCorpusFiles } = require('./lib/typescript-corpus-files.js');

// [line, column, name] of every Identifier and JSXIdentifier; `skip(node, key)` leaves out a
// child. Lines are 1-based, columns 0-based UTF-16 units, as trace-mapping reads them.
function identifiers(ast, skip = () => false) {
  const out = [];
  const stack = [ast];
  while (stack.length) {
    const n = stack.pop();
    if (Array.isArray(n)) {
      for (const c of n) if (c && typeof c === 'object') stack.push(c);
      continue;
    }
    if (n.type === 'Identifier' || n.type === 'JSXIdentifier') out.push([n.loc.start.line, n.loc.start.column, n.name]);
    for (const k in n) {
      if (k === 'loc' || k === 'range' || k === 'parent') continue;
      const v = n[k];
      if (v && typeof v === 'object' && !skip(n, k)) stack.push(v);
    }
  }
  return out;
}

// Names the compiler writes that no occurrence in the input stands for: the property that carries
// a component's JSX children (`children`), the helpers imported from the runtime module
// (`import { ref as _$ref } from "r-dom"`), and the `Array.isArray` test of a lowered `ref`.
const MODULE = 'r-dom';
const generated = (n, k) =>
  (k === 'key' && n.type === 'Property' && !n.computed && n.key.type === 'Identifier' && n.key.name === 'children') ||
  (k === 'specifiers' && n.type === 'ImportDeclaration' && n.source.value === MODULE) ||
  (n.type === 'MemberExpression' && n.object.name === 'Array' && n.property.name === 'isArray');

// The output identifiers found in the input that map elsewhere: [name, output line:column, mapped line:column].
function wrongMappings(source, filename, options = {}) {
  const { code, map } = transform(source, { filename, moduleName: MODULE, sourceMap: true, ...options });
  const at = new Map();
  for (const [line, column, name] of identifiers(parse(source, { jsx: true, loc: true }))) at.set(`${line}:${column}`, name);
  const names = new Set(at.values());
  const traced = new TraceMap(map);
  const wrong = [];
  let checked = 0;
  for (const [line, column, name] of identifiers(parse(code, { jsx: false, loc: true }), generated)) {
    if (!names.has(name)) continue;
    checked++;
    const o = originalPositionFor(traced, { line, column });
    if (at.get(`${o.line}:${o.column}`) !== name) wrong.push([name, `${line}:${column}`, `${o.line}:${o.column}`]);
  }
  return { wrong, checked, code };
}

test('component callees, member names and type names map to themselves', () => {
  const rows = [
    // [file name, source, options]
    ['callee.jsx', 'const a = <Button kind="x" />;\nconst b = (\n  <Panel>\n    <Tab label={t} />\n  </Panel>\n);\n'],
    ['member.jsx', 'export const v = <Menu.Item.Label on={x}>{y}</Menu.Item.Label>;\n'],
    ['builtin.jsx', 'const list = <For each={rows}>{(row) => <Row value={row} />}</For>;\n', { builtIns: ['For'] }],
    [
      'types.tsx',
      'type Props = { label: Label; size?: Size };\nexport function View(props: Props): Element {\n  const f = (x: Value): Result => x;\n  return <Box props={props as Props} f={f} />;\n}\n',
    ],
  ];
  for (const [filename, source, options] of rows) {
    const { wrong, checked } = wrongMappings(source, filename, options);
    assert.ok(checked > 3, filename);
    assert.deepEqual(wrong, [], filename);
  }
});

// JSX and TSX of the installed corpora: every third file, so the run stays short.
function corpus() {
  const files = [];
  for (const f of corpusFiles()) if (f.lang === 'jsx') files.push({ path: f.path, filename: f.name.replace(/\.js$/, '.jsx') });
  for (const f of typescriptCorpusFiles()) if (f.lang === 'tsx') files.push({ path: f.path, filename: f.name });
  return files.filter((_, i) => i % 3 === 0);
}

test('every identifier of compiled corpus files that the input has maps to an occurrence of it', () => {
  const problems = [];
  let checked = 0;
  let compiled = 0;
  for (const f of corpus()) {
    const source = fs.readFileSync(f.path, 'utf8');
    let result;
    try {
      result = wrongMappings(source, f.filename);
    } catch (e) {
      if (e.code === 'GenericFailure' && !/Expected/.test(e.message)) continue; // a form the compiler refuses
      throw e;
    }
    compiled++;
    checked += result.checked;
    for (const [name, out, mapped] of result.wrong.slice(0, 3)) problems.push(`${f.filename}: ${name} at ${out} maps to ${mapped}`);
  }
  assert.ok(compiled > 300, `${compiled} files compiled`);
  assert.ok(checked > 5000, `${checked} identifiers checked`);
  assert.deepEqual(problems, []);
});
