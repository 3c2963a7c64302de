'use strict';
// `jsxc-native transform` runs the add-on's pipeline: same code, same map, same refusals.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { transform } = require('../../index.js');

const ROOT = path.join(__dirname, '..', '..');
const native = ['build/jsxc-native', 'build/Release/jsxc-native'].map((p) => path.join(ROOT, p)).find((p) => fs.existsSync(p));
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'jsxc-native-'));

function write(name, text) {
  const file = path.join(dir, name);
  fs.writeFileSync(file, text);
  return file;
}

const run = (args) => spawnSync(native, ['transform', ...args], { encoding: 'utf8' });

function outcome(code, options) {
  try {
    return { code: transform(code, options).code };
  } catch (e) {
    return { error: e };
  }
}

test('same output as the add-on', () => {
  const rows = [
    ['plain.jsx', 'const a  =  1;\n', { moduleName: 'r-dom' }],
    ['view.jsx', 'const view = <div class="a">{count()}</div>;\n', { moduleName: 'r-dom', omitLastClosingTag: false }],
    ['typed.tsx', 'const n = 1;\nexport const V = () => <p>{n}</p>;\n', { moduleName: 'r-dom', builtIns: ['For'] }],
    ['ssr.jsx', 'const a = 1;\n', { moduleName: 'r-ssr', generate: 'ssr', renderers: [{ name: 'dom', elements: ['div'] }] }],
  ];
  for (const [name, code, options] of rows) {
    const file = write(name, code);
    const r = run([file, '--options', JSON.stringify(options)]);
    const expected = outcome(code, { ...options, filename: file });
    assert.equal(r.status, 0, r.stderr);
    assert.equal(r.stdout, expected.code, name);
  }
});

test('the map goes to --map-out', () => {
  const file = write('mapped.jsx', 'const a = 1;\n');
  const mapFile = path.join(dir, 'mapped.js.map');
  const r = run([file, '--options', '{"moduleName":"r-dom"}', '--map-out', mapFile]);
  assert.equal(r.status, 0, r.stderr);
  assert.equal(fs.readFileSync(mapFile, 'utf8'), transform('const a = 1;\n', { moduleName: 'r-dom', filename: file, sourceMap: true }).map);
});

test('refusals: the same messages, with the position and frame of a syntax error', () => {
  const bad = write('bad.jsx', 'const a = 1;\nconst b = (;\n');
  const r = run([bad, '--options', '{"moduleName":"r-dom"}']);
  const { error } = outcome(fs.readFileSync(bad, 'utf8'), { moduleName: 'r-dom', filename: bad });
  assert.equal(r.status, 1);
  assert.equal(r.stderr, `${bad}:${error.loc.line}:${error.loc.column}: ${error.message}\n${error.frame}\n`);

  const good = write('good.jsx', 'const a = 1;\n');
  const rows = [
    ['{}', 'GenericFailure', 'AST-native transform requires a `moduleName` option'],
    ['{"moduleName":"r","generate":"DOM"}', 'GenericFailure', 'The @korvane/jsx-compiler backend implements DOM, SSR, universal, and dynamic modes only'],
  ];
  for (const [json, , message] of rows) {
    const res = run([good, '--options', json]);
    assert.equal(res.status, 1, json);
    assert.equal(res.stderr, `${good}: ${message}\n`);
  }
});

test('options JSON is read like the options object', () => {
  const file = write('opts.jsx', 'const a = 1;\n');
  const rows = [
    { dev: 1 },
    { hydratable: null },
    { delegatedEvents: ['a', 2] },
    { renderers: [{ name: 'dom' }] },
    { renderers: [{ name: 'dom', moduleName: false, elements: [] }] },
    { renderers: [[]] },
    { builtIns: 'For' },
    { moduleName: 'r', filename: 'App' },
  ];
  for (const options of rows) {
    const expected = outcome('const a = 1;\n', options).error;
    const res = run([file, '--options', JSON.stringify(options)]);
    assert.notEqual(res.status, 0, JSON.stringify(options));
    assert.ok(res.stderr.includes(expected.message), `${res.stderr} has ${expected.message}`);
  }
  for (const json of ['{', '{"a":tru}', '"x"', '{} {}']) {
    const res = run([file, '--options', json]);
    assert.equal(res.status, 2, json);
  }
});
