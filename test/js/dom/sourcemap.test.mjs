// The statements that replace JSX in "dom" mode carry the span of the JSX they replace, so the
// source map leads from each of them back to the element, attribute or child it came from.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { TraceMap, originalPositionFor } = require('@jridgewell/trace-mapping');
const { transform } = require('../../../index.js');

const SOURCE = [
  'function App() {',
  '\treturn <div class="a">{count()}</div>;',
  '}',
  'const b = <button onClick={() => save()}>go</button>;',
  '',
].join('\n');

function generatedPosition(code, needle) {
  const index = code.indexOf(needle);
  assert.ok(index >= 0, `"${needle}" in the output`);
  const before = code.slice(0, index).split('\n');
  return { line: before.length, column: before[before.length - 1].length };
}

test('generated statements map back to their JSX', () => {
  const { code, map } = transform(SOURCE, { moduleName: 'r', sourceMap: true, filename: 'App.jsx' });
  const traced = new TraceMap(map);
  // [text in the output, original line, original column]: line 2 has the div at column 8 (a tab
  // and "return ") and its child container at 23; line 4 has the button at 10, its onClick at 18
  // and the handler at 27.
  const rows = [
    ['var _el$ = _tmpl$();', 2, 8],
    ['_$insert(_el$, count)', 2, 23],
    ['count);', 2, 24],
    ['return _el$;', 2, 1],
    ['var _el$2 = _tmpl$2();', 4, 10],
    ['_el$2.$$click', 4, 18],
    ['() => save()', 4, 27],
    ['const b = _el$2;', 4, 0],
  ];
  for (const [needle, line, column] of rows) {
    const original = originalPositionFor(traced, generatedPosition(code, needle));
    assert.deepEqual({ source: original.source, line: original.line, column: original.column }, { source: 'App.jsx', line, column }, needle);
  }
});
