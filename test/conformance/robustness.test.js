'use strict';
// Hostile inputs: jsxc-native gives a tree or a diagnostic (exit code 0 or 1), never a crash or a
// hang.

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { runNative } = require('./lib/native.js');

const N = 100000;
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'jsxc-robustness-'));
test.after(() => fs.rmSync(dir, { recursive: true, force: true }));

function write(name, content) {
  const p = path.join(dir, name);
  fs.writeFileSync(p, content);
  return p;
}

// Runs a subcommand and checks that it ended by itself with 0 or 1; a 1 must come with a
// "FILE:LINE:COLUMN: message" diagnostic.
function run(args, file) {
  const r = runNative([...args, file]);
  assert.ok(!r.error, `${args[0]} ${file}: ${r.error && r.error.message}`);
  assert.strictEqual(r.signal, null, `${args[0]} ${path.basename(file)} was killed by ${r.signal}`);
  assert.ok(r.status === 0 || r.status === 1, `${args[0]} ${path.basename(file)} exited with ${r.status}: ${r.stderr}`);
  if (r.status === 1) assert.match(r.stderr, new RegExp(`^${escape(file)}:\\d+:\\d+: \\S`), r.stderr);
  return r;
}

function escape(s) {
  return s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

// [name, file extension, content, expected: 'tree' | 'LINE:COLUMN' of the diagnostic | 'either']
const cases = [
  ['empty input', 'js', '', 'tree'],
  ['a byte order mark before code', 'js', '\ufefflet a = 1;', 'tree'],
  ['a byte order mark alone', 'js', '\ufeff', 'tree'],
  ['CRLF line ends', 'js', 'let a = 1;\r\nlet b = 2;\r\n', 'tree'],
  ['an error after CRLF line ends', 'js', 'a;\r\nb;\r\n)', '3:1'],
  ['an error after CR line ends', 'js', 'a;\rb;\r)', '3:1'],
  ['a NUL byte between tokens', 'js', 'a \0 b', '1:3'],
  ['a NUL byte in a string literal', 'js', 'a = "\0";', 'tree'],
  ['a NUL byte in a comment', 'js', '// \0\na;', 'tree'],
  ['an invalid UTF-8 byte between tokens', 'js', Buffer.from([0x61, 0x20, 0xff, 0x20, 0x62]), '1:3'],
  ['invalid UTF-8 bytes in a string literal', 'js', Buffer.from([0x61, 0x3d, 0x22, 0xc3, 0x28, 0xfe, 0x22]), 'either'],
  ['invalid UTF-8 bytes in a comment', 'js', Buffer.from([0x2f, 0x2a, 0xed, 0xa0, 0x80, 0x2a, 0x2f]), 'either'],
  ['a truncated UTF-8 sequence at the end', 'js', Buffer.from([0x61, 0x3b, 0xe2, 0x82]), 'either'],
  ['an unterminated template', 'js', '`${', 'either'],
  ['an unterminated JSX element', 'jsx', '<a><b>', 'either'],
];

// 100,000 levels of each kind of nesting.
const deep = [
  ['parentheses', 'js', '('.repeat(N) + '0' + ')'.repeat(N)],
  ['arrays', 'js', '['.repeat(N) + ']'.repeat(N)],
  ['objects', 'js', 'x = ' + '{a:'.repeat(N) + '0' + '}'.repeat(N)],
  ['arrow functions', 'js', '() => '.repeat(N) + '0'],
  ['template literals', 'js', '`${'.repeat(N) + '0' + '}`'.repeat(N)],
  ['JSX elements', 'jsx', '<a>'.repeat(N) + '</a>'.repeat(N)],
  ['blocks', 'js', '{'.repeat(N) + '}'.repeat(N)],
  ['unclosed parentheses', 'js', '('.repeat(N)],
  ['unclosed JSX elements', 'jsx', '<a>'.repeat(N)],
];

test('odd bytes and line ends give a tree or a diagnostic', () => {
  for (const [name, ext, content, expected] of cases) {
    const file = write(`${name.replace(/\W+/g, '-')}.${ext}`, content);
    const r = run(['parse', '--estree'], file);
    if (expected === 'tree') {
      assert.strictEqual(r.status, 0, `${name}: ${r.stderr}`);
      const ast = JSON.parse(r.stdout);
      assert.strictEqual(ast.type, 'Program', name);
    } else if (expected !== 'either') {
      assert.strictEqual(r.status, 1, `${name} should not parse`);
      assert.ok(r.stderr.startsWith(`${file}:${expected}: `), `${name}: ${r.stderr}`);
    }
    run(['print'], file);
  }
});

test('an empty file is an empty module', () => {
  const r = run(['parse', '--estree'], write('empty.mjs', ''));
  assert.deepStrictEqual(JSON.parse(r.stdout), { type: 'Program', start: 0, end: 0, body: [], sourceType: 'module' });
});

test('CRLF line ends count once per line', () => {
  const r = run(['parse', '--estree'], write('crlf.js', 'let a = 1;\r\nlet b = 2;\r\n'));
  const ast = JSON.parse(r.stdout);
  assert.deepStrictEqual(ast.body.map((s) => [s.start, s.end]), [[0, 10], [12, 22]]);
});

test('100,000 levels of nesting give a tree or a diagnostic', () => {
  for (const [name, ext, content] of deep) {
    const file = write(`deep-${name.replace(/\W+/g, '-')}.${ext}`, content);
    run(['parse', '--estree'], file);
    run(['print'], file);
  }
});
