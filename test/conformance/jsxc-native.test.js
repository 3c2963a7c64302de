'use strict';
// The jsxc-native command line: file-name rules and their overrides, diagnostics, batch records.

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { runNative, runBatch } = require('./lib/native.js');

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'jsxc-cli-'));
test.after(() => fs.rmSync(dir, { recursive: true, force: true }));
function write(name, content) {
  const p = path.join(dir, name);
  fs.writeFileSync(p, content);
  return p;
}

test('diagnostics are FILE:LINE:COLUMN with a UTF-16 column, and exit code 1', () => {
  const cases = [
    // [content, position of the unexpected token]
    ['a;\nb c', '2:3'],
    ['"😀" )', '1:6'],  // the emoji is two UTF-16 units: quote, 2, quote, space
    ['x;\r\n\r\n  #', '3:3'],
  ];
  for (const [content, at] of cases) {
    const file = write('error.js', content);
    const r = runNative(['parse', '--estree', file]);
    assert.strictEqual(r.status, 1, content);
    assert.strictEqual(r.stdout, '', content);
    assert.ok(r.stderr.startsWith(`${file}:${at}: `) && r.stderr.endsWith('\n'), `${JSON.stringify(content)}: ${r.stderr}`);
  }
});

test('--utf16 counts offsets in UTF-16 units instead of bytes', () => {
  const file = write('astral.js', '"😀";x');
  const starts = (args) => JSON.parse(runNative(['parse', '--estree', ...args, file]).stdout).body.map((s) => s.start);
  assert.deepStrictEqual(starts([]), [0, 7]);
  assert.deepStrictEqual(starts(['--utf16']), [0, 5]);
});

test('--lang and --source-type override the file name', () => {
  const jsx = write('view.js', 'x = <a />;');
  assert.strictEqual(runNative(['parse', jsx]).status, 1);
  assert.strictEqual(runNative(['parse', '--lang', 'jsx', jsx]).status, 0);
  const plain = write('plain.js', 'x;');
  const type = (args) => JSON.parse(runNative(['parse', '--estree', ...args, plain]).stdout).sourceType;
  assert.strictEqual(type([]), 'module');
  assert.strictEqual(type(['--source-type', 'script']), 'script');
  const unknown = write('notes.txt', 'x;');
  assert.strictEqual(runNative(['parse', unknown]).status, 2);
  assert.strictEqual(runNative(['parse', '--lang', 'js', unknown]).status, 0);
});

test('usage errors exit with 2', () => {
  assert.strictEqual(runNative(['frobnicate']).status, 2);
  assert.strictEqual(runNative(['parse']).status, 2);
  assert.strictEqual(runNative(['parse', '--lang', 'cobol', 'a.js']).status, 2);
  assert.strictEqual(runNative(['parse', path.join(dir, 'missing.js')]).status, 2);
  assert.strictEqual(runNative(['batch']).status, 2);
  const help = runNative(['--help']);
  assert.strictEqual(help.status, 0);
  for (const c of ['parse', 'print', 'batch', 'bench']) assert.match(help.stdout, new RegExp(`^  ${c} `, 'm'));
});

test('batch writes one record per file, in order, with per-file flags', async () => {
  const good = write('good.js', 'let a = 1;\n');
  const jsx = write('view2.js', 'x = <a />;');
  const bad = write('bad.js', 'let a = ;');
  const entries = [
    { path: good },
    { path: jsx, lang: 'jsx' },
    { path: jsx },
    { path: bad },
    { path: path.join(dir, 'missing.js') },
  ];
  const records = [];
  await runBatch('--estree', entries, [], (r) => records.push(r));
  assert.deepStrictEqual(records.map((r) => [r.ok, r.stage]), [[true, undefined], [true, undefined], [false, 'parse'], [false, 'parse'], [false, 'read']]);
  assert.strictEqual(records[0].ast.body[0].type, 'VariableDeclaration');
  assert.strictEqual(records[1].ast.body[0].expression.right.type, 'JSXElement');
  assert.deepStrictEqual([records[2].line, records[2].column], [1, 5]);
  assert.deepStrictEqual([records[3].line, records[3].column], [1, 9]);
});

test('batch --roundtrip and --print report what the printer did', async () => {
  const file = write('round.js', 'if (a) b(); else { c = (d, e); }\n');
  let record;
  await runBatch('--roundtrip', [{ path: file }], [], (r) => (record = r));
  assert.deepStrictEqual([record.ok, record.same_tree, record.same_tree_ignoring_parens, record.same_text], [true, true, true, true]);
  await runBatch('--print', [{ path: file }], ['--map'], (r) => (record = r));
  assert.strictEqual(record.ok, true);
  assert.strictEqual(record.map.version, 3);
  assert.deepStrictEqual(record.map.sources, ['round.js']);
  assert.strictEqual(typeof record.code, 'string');
});

test('print writes code to stdout and the map to --map-out', () => {
  const file = write('p.js', 'f(x);\n');
  const mapFile = path.join(dir, 'p.js.map');
  const r = runNative(['print', '--map-out', mapFile, file]);
  assert.strictEqual(r.status, 0, r.stderr);
  assert.strictEqual(r.stdout, 'f(x);\n');
  const map = JSON.parse(fs.readFileSync(mapFile, 'utf8'));
  assert.strictEqual(map.version, 3);
  assert.deepStrictEqual(map.sources, ['p.js']);
});

test('bench reports each file and the total as JSON', () => {
  const a = write('b1.js', 'a + b;\n');
  const b = write('b2.js', 'function f() { return 1; }\n');
  const r = runNative(['bench', '--iterations', '2', a, b]);
  assert.strictEqual(r.status, 0, r.stderr);
  const out = JSON.parse(r.stdout);
  assert.deepStrictEqual(out.files.map((f) => [path.basename(f.file), f.bytes]), [['b1.js', 7], ['b2.js', 27]]);
  assert.strictEqual(out.total.bytes, 34);
  assert.ok(out.total.parse_mb_s > 0 && out.total.parse_print_mb_s > 0);
});
