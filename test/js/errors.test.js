'use strict';
// Where an error is: `loc`, `filename` and `frame` on syntax errors and lowering failures, in every
// mode, with the `code` and `message` they always had.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { transform } = require('../../index.js');

const MODES = ['dom', 'ssr', 'universal', 'dynamic'];
const INVALID_MEMBER = 'GenericFailure, The object of a JSX member expression must be a valid identifier';

function thrown(code, options) {
  try {
    transform(code, options);
  } catch (e) {
    return e;
  }
  assert.fail(`no error for ${JSON.stringify(code)}`);
}

// A frame's lines, written as an array so that the blanks can be seen.
const frame = (...lines) => lines.join('\n');

test('syntax errors: line, column and frame', () => {
  const rows = [
    ['middle line', 'const a = 1;\nconst b = (;\nexport { b };\n', { line: 2, column: 12 },
      frame('  1 | const a = 1;', '> 2 | const b = (;', '    |            ^', '  3 | export { b };')],
    ['first line, nothing after', 'let a = (;', { line: 1, column: 10 },
      frame('> 1 | let a = (;', '    |          ^')],
    ['end of input', 'let a = (', { line: 1, column: 10 },
      frame('> 1 | let a = (', '    |          ^')],
    ['end of input on an empty last line', 'let a = (\n', { line: 2, column: 1 },
      frame('  1 | let a = (', '> 2 |', '    | ^')],
    // A byte order mark is no column, and is not shown.
    ['byte order mark', '\uFEFFlet a = (;', { line: 1, column: 10 },
      frame('> 1 | let a = (;', '    |          ^')],
    ['byte order mark, error on line 2', '\uFEFFx;\nlet a = (;', { line: 2, column: 10 },
      frame('  1 | x;', '> 2 | let a = (;', '    |          ^')],
    // A tab is one column (one UTF-16 unit); the frame expands it to the next stop of 4.
    ['tabs', 'x;\n\t\tlet a = (;\n', { line: 2, column: 12 },
      frame('  1 | x;', '> 2 |         let a = (;', '    |                  ^', '  3 |')],
    ['tab after text', 'x;\tlet a = (;', { line: 1, column: 13 },
      frame('> 1 | x;  let a = (;', `    | ${' '.repeat(13)}^`)],
    // Columns count UTF-16 units: "é" written as e + U+0301 is two, "漢" one; on screen the
    // combining accent takes no column and the ideograph two.
    ['combining and wide characters', 'let s = "e\u0301漢"; let a = (;', { line: 1, column: 25 },
      frame('> 1 | let s = "e\u0301漢"; let a = (;', `    | ${' '.repeat(24)}^`)],
    ['wide identifier', 'const 名前 = (;', { line: 1, column: 13 },
      frame('> 1 | const 名前 = (;', `    | ${' '.repeat(14)}^`)],
    // An emoji outside the BMP is two UTF-16 units and two columns.
    ['astral characters', 'let s = "😀"; (;', { line: 1, column: 16 },
      frame('> 1 | let s = "😀"; (;', `    | ${' '.repeat(15)}^`)],
    ['CRLF line ends', 'a;\r\nlet b = (;\r\nc;', { line: 2, column: 10 },
      frame('  1 | a;', '> 2 | let b = (;', '    |          ^', '  3 | c;')],
    ['line and paragraph separators end lines', 'a;\u2028let b = (;\u2029c;', { line: 2, column: 10 },
      frame('  1 | a;', '> 2 | let b = (;', '    |          ^', '  3 | c;')],
    // Nothing of the source drives the terminal: controls are shown as their pictures, and
    // bidirectional overrides as U+FFFD.
    ['control characters', 'let s = "\x1b[2J\x07"; (;', { line: 1, column: 19 },
      frame('> 1 | let s = "\u241b[2J\u2407"; (;', `    | ${' '.repeat(18)}^`)],
    ['bidirectional override', 'let s = "\u202Eab"; (;', { line: 1, column: 17 },
      frame('> 1 | let s = "\uFFFDab"; (;', `    | ${' '.repeat(16)}^`)],
    ['line numbers of different widths', 'a;\n'.repeat(9) + 'let b = (;\nc;', { line: 10, column: 10 },
      frame('   9 | a;', '> 10 | let b = (;', '     |          ^', '  11 | c;')],
  ];
  for (const generate of MODES) {
    for (const [name, code, loc, expected] of rows) {
      const where = `${generate}: ${name}`;
      const e = thrown(code, { moduleName: 'r', generate });
      assert.equal(e.code, 'GenericFailure', where);
      assert.doesNotMatch(e.message, /\n|\d+:\d+/, `${where}: the message is the diagnostic alone`);
      assert.deepEqual(e.loc, loc, where);
      assert.equal(e.frame, expected, where);
      assert.equal('filename' in e, false, where);
    }
  }
});

test('a long line is cut around the column', () => {
  const code = `// ${'a'.repeat(600)}\nconst b = ${'x + '.repeat(100)}(;\n${'c'.repeat(300)}`;
  const e = thrown(code, { moduleName: 'r' });
  assert.deepEqual(e.loc, { line: 2, column: 412 });
  const lines = e.frame.split('\n');
  assert.equal(lines.length, 4);
  for (const line of lines) assert.ok(line.length <= 130, line);
  // Cut on both sides, marked, and the caret still under the ";".
  assert.match(lines[1], /^> 2 \| …[x +]+\(; ?…?$/);
  assert.match(lines[0], /^ {2}1 \| …a+…$/);
  const caret = lines[2].indexOf('^');
  assert.equal(lines[1][caret], ';');
});

// Lowering failures of every mode point at the JSX they are about: the innermost element that
// fails, wherever it stands (a child, a component's child, an expression inside an element).
test('lowering failures: line, column and frame in every mode', () => {
  const rows = [
    ['statement level', 'const x = 1;\nconst y = <in.c />;\n', { line: 2, column: 11 },
      frame('  1 | const x = 1;', '> 2 | const y = <in.c />;', '    |           ^', '  3 |')],
    ['nested child after a tab', 'const y = (\n<div>\n\t<p>{x}</p>\n\t<a-b.c />\n</div>);', { line: 4, column: 2 },
      frame('  3 |     <p>{x}</p>', '> 4 |     <a-b.c />', '    |     ^', '  5 | </div>);')],
    ['child of a component in a fragment', 'f(<>\n  <span />\n  <Foo>\n    <in.c />\n  </Foo>\n</>);', { line: 4, column: 5 },
      frame('  3 |   <Foo>', '> 4 |     <in.c />', '    |     ^', '  5 |   </Foo>')],
    ['inside an expression of an element', 'const y = <div>{cond ? <b><in.x /></b> : null}</div>;', { line: 1, column: 27 },
      frame('> 1 | const y = <div>{cond ? <b><in.x /></b> : null}</div>;', `    | ${' '.repeat(26)}^`)],
    ['after non-ASCII text and a byte order mark', '\uFEFFconst s = "日本";\nconst y = <p>Grüße {s} <in.c /></p>;', { line: 2, column: 24 },
      frame('  1 | const s = "日本";', '> 2 | const y = <p>Grüße {s} <in.c /></p>;', `    | ${' '.repeat(23)}^`)],
  ];
  for (const generate of MODES) {
    for (const [name, code, loc, expected] of rows) {
      const where = `${generate}: ${name}`;
      const options = { moduleName: 'r', generate, renderers: [{ name: 'dom', elements: ['div'] }] };
      const e = thrown(code, { ...options, filename: 'src/App.jsx' });
      assert.equal(e.code, 'GenericFailure', where);
      assert.equal(e.message, INVALID_MEMBER, where);
      assert.deepEqual(e.loc, loc, where);
      assert.equal(e.filename, 'src/App.jsx', where);
      assert.equal(e.frame, expected, where);
      // Without a file name there is none on the error.
      assert.equal('filename' in thrown(code, options), false, where);
    }
  }
});

test('TypeScript stripping refusals are placed like syntax errors', () => {
  const e = thrown('let x = 1;\nenum E { A = "a", B }\n', { moduleName: 'r', filename: 'a.ts', typescript: 'strip' });
  assert.equal(e.message, 'Enum member must have initializer.');
  assert.deepEqual(e.loc, { line: 2, column: 19 });
  assert.equal(e.filename, 'a.ts');
  assert.equal(e.frame, frame('  1 | let x = 1;', '> 2 | enum E { A = "a", B }', `    | ${' '.repeat(18)}^`, '  3 |'));
});

test('errors that are about no place carry no loc, filename or frame', () => {
  const rows = [
    ['<div />', { filename: 'App.jsx' }],
    ['<div />', { moduleName: 'r', filename: 'App.jsx', generate: 'html' }],
    ['<div />', { moduleName: 'r', filename: 'App.txt' }],
    ['<div />', { moduleName: 5, filename: 'App.jsx' }],
  ];
  for (const [code, options] of rows) {
    const e = thrown(code, options);
    for (const key of ['loc', 'filename', 'frame']) assert.equal(key in e, false, `${JSON.stringify(options)}: ${key}`);
  }
  const e = thrown('let a = (;', { moduleName: 'r', filename: 'src/a.tsx' });
  assert.equal(e.filename, 'src/a.tsx');
});
