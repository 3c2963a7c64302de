'use strict';
// The source map of a small program, read back with a standard consumer.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { TraceMap, originalPositionFor } = require('@jridgewell/trace-mapping');
const { transform } = require('../../index.js');

// Already in the printer's layout (one statement per line, tabs), so each name's generated
// position is found by searching the output, and its original position is known by hand.
const SOURCE = 'const first = 1;\nfunction twice(value) {\n\treturn value * 2;\n}\nconst café = twice(first);\n';

function generatedPosition(code, needle) {
  const index = code.indexOf(needle);
  assert.ok(index >= 0, `"${needle}" in the output`);
  const before = code.slice(0, index).split('\n');
  return { line: before.length, column: before[before.length - 1].length };
}

test('one source named "input.jsx" without a file name, with the input as content', () => {
  const { code, map } = transform(SOURCE, { moduleName: 'r', sourceMap: true });
  const json = JSON.parse(map);
  assert.equal(json.version, 3);
  assert.deepEqual(json.sources, ['input.jsx']);
  assert.deepEqual(json.sourcesContent, [SOURCE]);
  assert.equal('file' in json, false);

  const traced = new TraceMap(map);
  // [first occurrence in the output, original line, original UTF-16 column]
  const rows = [
    ['first', 1, 6],
    ['twice', 2, 9],
    ['value * 2', 3, 8],
    ['café', 5, 6],
    ['twice(first)', 5, 13],
    ['first);', 5, 19],
  ];
  for (const [needle, line, column] of rows) {
    const at = generatedPosition(code, needle);
    const original = originalPositionFor(traced, at);
    assert.deepEqual({ source: original.source, line: original.line, column: original.column }, { source: 'input.jsx', line, column }, needle);
  }
});

test('the source is named by `filename`', () => {
  const { map } = transform(SOURCE, { moduleName: 'r', sourceMap: true, filename: 'src/widgets/App.tsx' });
  const json = JSON.parse(map);
  assert.deepEqual(json.sources, ['src/widgets/App.tsx']);
  assert.deepEqual(json.sourcesContent, [SOURCE]);
});

test('no map property unless sourceMap is true', () => {
  for (const sourceMap of [undefined, false]) {
    assert.equal(Object.hasOwn(transform(SOURCE, { moduleName: 'r', sourceMap }), 'map'), false);
  }
});
