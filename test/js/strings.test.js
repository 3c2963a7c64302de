'use strict';
// Text into and out of the add-on: every character of a source reaches the output as it was
// written, in the code, the map's sourcesContent and an error's frame, through single calls and
// batches alike. A lone surrogate, which has no UTF-8 form, becomes U+FFFD.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { transform, transformFiles } = require('../../index.js');

const R = '\ufffd';

// [text in a string literal, the text the output holds]. Runs of ASCII of many lengths put the
// other characters at every place of the add-on's blocks of sixteen, thirty-two and sixty-four.
const cases = [
  ['', ''],
  ['plain ascii', 'plain ascii'],
  ...[15, 16, 17, 31, 32, 33, 63, 64, 65, 200].map((n) => ['a'.repeat(n), 'a'.repeat(n)]),
  ['\u00e9', '\u00e9'],
  ['\u00ff\u00e0', '\u00ff\u00e0'],
  ['\u0100', '\u0100'],
  ['\u6f22\u5b57'.repeat(40), '\u6f22\u5b57'.repeat(40)],
  ['\u{1F600}', '\u{1F600}'],
  ['\u{10FFFF}', '\u{10FFFF}'],
  ...[0, 5, 15, 16, 31, 32, 47, 63, 64].map((n) => {
    const text = 'x'.repeat(n) + '\u20ac' + 'y'.repeat(40) + '\u{1F600}' + 'z'.repeat(33);
    return [text, text];
  }),
  // Latin-1 characters, which the add-on reads one byte each, at every place of its blocks.
  ['\u00a1\u00a0\u00ff', '\u00a1\u00a0\u00ff'],
  ...[0, 5, 15, 16, 31, 32, 47, 63, 64].map((n) => {
    const text = 'x'.repeat(n) + '\u00e9' + 'y'.repeat(40) + '\u00a0\u00ff' + 'z'.repeat(33);
    return [text, text];
  }),
  ['\ud800', R],
  ['a\udbffz', `a${R}z`],
  ['\udc00', R],
  ['\udfff\ud800', R + R],
  ['\ud83d\ud83d\ude00', `${R}\u{1F600}`],
  ['b'.repeat(40) + '\ud800', 'b'.repeat(40) + R],
];

const source = (text) => `const s = "${text}";`;

test('every character reaches the code and the map as it was written', () => {
  for (const [text, expected] of cases) {
    const { code, map } = transform(source(text), { moduleName: 'r', filename: 'a.js', sourceMap: true });
    assert.equal(code, `${source(expected)}\n`, JSON.stringify(text));
    assert.deepEqual(JSON.parse(map).sourcesContent, [source(expected)], JSON.stringify(text));
  }
});

test('error frames hold the line as it was written, columns in UTF-16 units', () => {
  // The lines that fit a frame uncut (120 columns).
  for (const [text, expected] of cases.filter(([, expected]) => expected.length <= 60)) {
    const code = `const s = "${text}" (;`;
    assert.throws(() => transform(code, { moduleName: 'r' }), (e) => {
      assert.equal(e.frame.split('\n')[0], `> 1 | const s = "${expected}" (;`);
      // The `;` that cannot start an expression, 1-based.
      assert.equal(e.loc.column, `const s = "${expected}" (`.length + 1);
      return true;
    });
  }
});

test('a batch gives each file its text as a single call does', async () => {
  const files = cases.map(([text], i) => ({ code: source(text), filename: `f${i}.js` }));
  const got = await transformFiles(files, { moduleName: 'r', sourceMap: true, threads: 3 });
  assert.equal(got.length, cases.length);
  cases.forEach(([, expected], i) => {
    assert.equal(got[i].code, `${source(expected)}\n`);
    assert.deepEqual(JSON.parse(got[i].map).sourcesContent, [source(expected)]);
  });
});

test('a source read after a larger one is read whole, not mixed with the one before', () => {
  // The add-on keeps its buffers from call to call.
  const long = `const s = "${'\u6f22'.repeat(3000)}";`;
  assert.equal(transform(long, { moduleName: 'r' }).code, `${long}\n`);
  for (const text of ['ab', '\u00e9', '', 'a'.repeat(2999)]) {
    assert.equal(transform(source(text), { moduleName: 'r' }).code, `${source(text)}\n`);
  }
  const longer = `const s = "${'q'.repeat(300000)}\u00e9";`;
  assert.equal(transform(longer, { moduleName: 'r' }).code, `${longer}\n`);
  assert.equal(transform(source('x'), { moduleName: 'r' }).code, `${source('x')}\n`);
});

test('what a larger source left in the buffer after a source\'s end does not count', () => {
  // "f<T" at the end of a file compares f with T; a ">" after the end must not make it "f<T>".
  for (const wide of ['', '\u6f22']) {
    transform(`x = 1;${wide} //${'>'.repeat(200)}`, { moduleName: 'r', filename: 'a.ts' });
    assert.equal(transform(`x = f<T${wide ? ' // \u6f22' : ''}`, { moduleName: 'r', filename: 'a.ts' }).code,
      `x = f < T;${wide ? ' // \u6f22' : ''}\n`);
  }
});

test('a source without a character above U+00FF is read whole, whatever the engine holds it as', async () => {
  // A slice of a string with a wide character is held with two bytes a character even when the
  // slice itself has none: it is read as Latin-1 all the same.
  const wide = `\u0100const s = "${'\u00e9'.repeat(20)}x";`;
  const narrowed = wide.slice(1);
  assert.equal(transform(narrowed, { moduleName: 'r' }).code, `${narrowed}\n`);
  const [batched] = await transformFiles([{ code: narrowed }], { moduleName: 'r' });
  assert.equal(batched.code, `${narrowed}\n`);
  // Sources around the room an earlier one left in the add-on's buffer (it keeps the room for the
  // next call), each filling it with its UTF-8 up to and past its last byte.
  const first = source('\u00e9'.repeat(1000));
  assert.equal(transform(first, { moduleName: 'r' }).code, `${first}\n`);
  for (let n = 995; n <= 1005; n++) {
    for (const text of ['\u00e9'.repeat(n), 'a'.repeat(n), 'a'.repeat(n - 1) + '\u00ff']) {
      assert.equal(transform(source(text), { moduleName: 'r' }).code, `${source(text)}\n`, `${n}`);
    }
  }
});

test('large results stay whole while held, through collections, in single calls and batches', async () => {
  // Results of a few kilobytes and more reach the engine without a copy where it can take them:
  // their text must outlive the call and every collection while it is referenced.
  const v8 = require('node:v8');
  const vm = require('node:vm');
  v8.setFlagsFromString('--expose-gc');
  const gc = vm.runInNewContext('gc');
  const texts = [4000, 4100, 5000, 70000].flatMap((n) => ['k'.repeat(n), 'k'.repeat(n - 1) + '\u00e9', '\u6f22'.repeat(n / 2)]);
  const held = texts.map((text) => [text, transform(source(text), { moduleName: 'r', sourceMap: true })]);
  const batch = await transformFiles(texts.map((text) => ({ code: source(text) })), { moduleName: 'r', sourceMap: true, threads: 2 });
  for (let round = 0; round < 3; round++) {
    // Garbage of the same sizes, then full collections.
    for (let i = 0; i < 20; i++) transform(source(texts[i % texts.length]), { moduleName: 'r' });
    gc();
  }
  held.forEach(([text, { code, map }], i) => {
    assert.equal(code, `${source(text)}\n`);
    assert.deepEqual(JSON.parse(map).sourcesContent, [source(text)]);
    assert.equal(batch[i].code, code);
    assert.equal(batch[i].map, map);
  });
});
