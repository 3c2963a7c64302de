'use strict';
// The add-on's own functions, called directly with what lib/options.js would never pass: each bad
// argument is refused with an InvalidArg error (never read as something else, never a crash), and
// a value whose presence bit is clear is not looked at.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { addon } = require('../../lib/load.js').loadAddon();

const INVALID = { code: 'InvalidArg', message: 'Invalid options passed to the native add-on (call it through the package)' };

// Presence bits: one per positional value after `flags`, from bit 26 on.
const P = 2 ** 26;
const FILENAME = P * 1;
const MODULE = P * 2;
const DELEGATED = P * 16;
const BUILT_INS = P * 32;
const RENDERERS = P * 64;

const SOURCE = '<a/>';
// What the package's `transform(SOURCE, { moduleName: 'r' })` returns from the add-on.
const EXPECTED = 'import { template as _$template } from "r";\nvar _tmpl$ = /* @__PURE__ */ _$template(`<a>`);\n_tmpl$();\n';

test('bad positional options are refused as InvalidArg', () => {
  const rows = [
    ['flags not a number', ['1']],
    ['flags negative', [-1]],
    ['flags beyond the presence bits', [2 ** 40]],
    ['a present filename that is a number', [FILENAME, 7]],
    ['a present moduleName that is null', [MODULE, undefined, null]],
    ['a present list that is a string', [MODULE + DELEGATED, undefined, 'r', undefined, undefined, 'click']],
    ['a list with a number in it', [MODULE + BUILT_INS, undefined, 'r', undefined, undefined, undefined, ['For', 1]]],
    ['renderers not in threes', [MODULE + RENDERERS, undefined, 'r', undefined, undefined, undefined, undefined, ['dom', undefined]]],
    ['a renderer without a list of elements', [MODULE + RENDERERS, undefined, 'r', undefined, undefined, undefined, undefined, ['dom', undefined, 'div']]],
  ];
  for (const [name, args] of rows) {
    assert.throws(() => addon.transform(SOURCE, ...args), INVALID, name);
    assert.throws(() => addon.transformFiles([SOURCE], [undefined], 2, () => {}, ...args), INVALID, name);
  }
  const receiver = { code: 'InvalidArg', message: 'Invalid receiver passed to the native add-on' };
  for (const receive of [undefined, null, {}, 'f']) {
    assert.throws(() => addon.transformFiles([SOURCE], [undefined], 2, receive, MODULE, undefined, 'r'), receiver);
  }
});

test('a batch hands each file to the receiver as index, code and map', async () => {
  const got = [];
  // The third entry is one the caller places itself.
  const files = [SOURCE, 'const x = (;', 42, SOURCE];
  const settled = await addon.transformFiles(files, [undefined, 'b.jsx', undefined, 'd.jsx'], 2, (...values) => got.push(...values), MODULE, undefined, 'r');
  assert.equal(settled, undefined);
  const byIndex = new Map();
  for (let i = 0; i < got.length; i += 3) byIndex.set(got[i], [got[i + 1], got[i + 2]]);
  assert.deepEqual([...byIndex.keys()].sort(), [0, 1, 3]);
  assert.deepEqual(byIndex.get(0), [EXPECTED, undefined]);
  assert.deepEqual(byIndex.get(3), [EXPECTED, undefined]);
  const [error, map] = byIndex.get(1);
  assert.ok(error instanceof Error);
  assert.equal(error.filename, 'b.jsx');
  assert.equal(map, undefined);
});

test('a batch reads as Latin-1 the sources its last argument marks, and only those', async () => {
  // Sources of every length around the block's two bytes a unit, each followed by its NUL.
  const sources = ['', 'a', '\u00e9', 'ab', '\u00e9\u00ff', 'abc', '\u00ff'.repeat(7), 'x'.repeat(40)].map((t) => `const s = "${t}";`);
  const expected = sources.map((source) => `${source}\n`);
  const options = [MODULE, undefined, 'r', undefined, undefined, undefined, undefined, undefined, undefined];
  const run = async (files, marks) => {
    const got = [];
    await addon.transformFiles(files, files.map(() => undefined), 3, (...values) => got.push(...values), ...options, marks);
    const out = [];
    for (let i = 0; i < got.length; i += 3) out[got[i]] = got[i + 1];
    return out;
  };
  const n = sources.length;
  for (const marks of [new Uint8Array(n).fill(1), new Uint8Array(n).map((_, i) => i % 2), new Uint8Array(n), undefined,
    new Uint8Array(n + 1).fill(1), new Array(n).fill(1), new Uint16Array(n).fill(1)]) {
    assert.deepEqual(await run(sources, marks), expected, String(marks));
  }
  // A wider character marked Latin-1 is cut to its low byte, never read past.
  assert.deepEqual(await run(['const s = "\u6f41";'], new Uint8Array([1])), ['const s = "A";\n']);
});

test('values without their presence bit are not looked at', () => {
  // A moduleName marked present, and garbage in every slot that is not.
  assert.equal(addon.transform(SOURCE, MODULE, 7, 'r', {}, [], 5, null, 'x', 9), EXPECTED);
  assert.equal(addon.transform(SOURCE, MODULE, undefined, 'r'), EXPECTED);
});

test('the last argument reads the source as Latin-1 only when it is true', () => {
  // After the options: true reads one byte a character; anything else, or nothing, reads UTF-16.
  const text = 'const s = "\u00e9\u00ff";';
  const expected = `${text}\n`;
  const options = [MODULE, undefined, 'r', undefined, undefined, undefined, undefined, undefined, undefined];
  for (const last of [true, false, undefined, 1, 'yes', null]) {
    assert.equal(addon.transform(text, ...options, last), expected, String(last));
  }
  assert.equal(addon.transform(text, MODULE, undefined, 'r'), expected);
  // A caller that claims Latin-1 for a wider character gets that character cut to its low byte
  // (U+6F22 to a quote here), never a read past the string.
  assert.throws(() => addon.transform('const s = "\u6f22";', ...options, true), /Unterminated string/);
  assert.equal(addon.transform('const s = "\u6f41";', ...options, true), 'const s = "A";\n');
});

test('a map is kept for takeMap until it is taken or the next call', () => {
  // sourceMap present (bit 4) and true (bit 5).
  const MAP = 16 + 32;
  assert.equal(addon.transform(SOURCE, MAP + MODULE, undefined, 'r'), EXPECTED);
  const map = JSON.parse(addon.takeMap());
  assert.equal(map.version, 3);
  assert.deepEqual(map.sourcesContent, [SOURCE]);
  assert.equal(addon.takeMap(), undefined, 'taken once');
  // A call without a map, and a call that fails, drop what the call before left.
  for (const next of [() => addon.transform(SOURCE, MODULE, undefined, 'r'), () => assert.throws(() => addon.transform('(', MODULE, undefined, 'r'))]) {
    addon.transform(SOURCE, MAP + MODULE, undefined, 'r');
    next();
    assert.equal(addon.takeMap(), undefined);
  }
});

test('a source that is not a string is refused, as through the package', () => {
  assert.throws(() => addon.transform(1, MODULE, undefined, 'r'), { code: 'StringExpected', message: 'Expected a string for the source text, got number' });
});
