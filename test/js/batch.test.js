'use strict';
// transformFiles: every entry gives what a single transform call gives, in its place, on any
// number of threads.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { Worker } = require('node:worker_threads');
const { transform, transformFiles } = require('../../index.js');
const { corpusFiles } = require('../conformance/lib/corpus-files.js');
const { typescriptCorpusFiles } = require('../conformance/lib/typescript-corpus-files.js');

// What one call gives: the result, or the thrown error as a plain record.
function single(code, options) {
  try {
    return transform(code, options);
  } catch (e) {
    return failureOf(e);
  }
}

function failureOf(e) {
  assert.ok(e instanceof Error, 'an Error');
  return { error: { code: e.code, message: e.message, loc: e.loc } };
}

function outcome(entry) {
  return entry instanceof Error ? failureOf(entry) : entry;
}

// JSX and TSX sources of the installed corpora (the benchmark's corpus too, when it is installed).
function jsxFiles() {
  const files = [];
  for (const f of corpusFiles()) {
    if (f.lang === 'jsx') files.push({ code: fs.readFileSync(f.path, 'utf8'), filename: f.name.replace(/\.js$/, '.jsx') });
  }
  for (const f of typescriptCorpusFiles()) {
    if (f.lang === 'tsx' || f.lang === 'ts') files.push({ code: fs.readFileSync(f.path, 'utf8'), filename: f.name });
  }
  const bench = path.join(__dirname, '..', '..', 'bench', 'transform', 'node_modules');
  for (const dir of ['@blueprintjs/core/src', 'react-aria-components/src']) {
    const root = path.join(bench, dir);
    if (!fs.existsSync(root)) continue;
    for (const rel of fs.readdirSync(root, { recursive: true })) {
      if (rel.endsWith('.tsx')) files.push({ code: fs.readFileSync(path.join(root, rel), 'utf8'), filename: path.join(dir, rel) });
    }
  }
  return files;
}

test('batch results equal single calls on the corpus, on one thread and on many', async () => {
  const files = jsxFiles();
  assert.ok(files.length > 500, `${files.length} files`);
  for (const options of [{ moduleName: 'r-dom', sourceMap: true }, { moduleName: 'r-ssr', generate: 'ssr', hydratable: true }]) {
    const expected = files.map((f) => single(f.code, { ...options, filename: f.filename }));
    assert.ok(expected.filter((r) => r.code !== undefined).length > files.length * 0.9, 'most files compile');
    for (const threads of [1, 4, undefined]) {
      const got = await transformFiles(files, { ...options, threads });
      assert.equal(got.length, files.length);
      for (let i = 0; i < files.length; i++) assert.deepEqual(outcome(got[i]), expected[i], `${files[i].filename} (threads ${threads})`);
    }
  }
});

test('a failing file gives its error in its place; the others compile', async () => {
  const good = 'const a = <div class="x">{count()}</div>;\n';
  const files = [
    { code: good, filename: 'A.jsx' },
    { code: 'let a = (;', filename: 'Broken.jsx' }, // a syntax error, with loc
    { code: good }, // the options' filename
    { code: good, filename: 'Notes.txt' }, // refused extension
    { code: 42, filename: 'Number.jsx' },
    { code: good, filename: 7 },
    null,
    'const a = 1;',
    { code: 'const b = <div use:tip={t} />;\n', filename: 'Lowering.jsx' }, // a lowering failure
    { code: good, filename: 'B.tsx' },
  ];
  const options = { moduleName: 'r', filename: 'Default.jsx' };
  const got = await transformFiles(files, { ...options, threads: 3 });
  assert.equal(got.length, files.length);
  const expected = [
    single(good, { ...options, filename: 'A.jsx' }),
    single('let a = (;', { ...options, filename: 'Broken.jsx' }),
    single(good, options),
    single(good, { ...options, filename: 'Notes.txt' }),
    single(42, options),
    single(good, { ...options, filename: 7 }),
    { error: { code: 'ObjectExpected', message: 'Expected an object for the file, got null', loc: undefined } },
    { error: { code: 'ObjectExpected', message: 'Expected an object for the file, got string', loc: undefined } },
    single('const b = <div use:tip={t} />;\n', { ...options, filename: 'Lowering.jsx' }),
    single(good, { ...options, filename: 'B.tsx' }),
  ];
  assert.deepEqual(got.map(outcome), expected);
  // The failures are the ones a single call throws, location included.
  assert.deepEqual(expected[1].error.loc, { line: 1, column: 10 });
  assert.equal(expected[4].error.code, 'StringExpected');
  assert.equal(expected[5].error.message, 'Expected a string, got number on TransformOptions.filename');
  assert.equal(typeof got[0].code, 'string');
  assert.equal(typeof got[9].code, 'string');
});

test('bad options or files reject the promise with the error a single call throws', async () => {
  const files = [{ code: 'const a = 1;', filename: 'a.js' }];
  const rejection = async (promise) => {
    try {
      await promise;
    } catch (e) {
      return failureOf(e).error;
    }
    assert.fail('expected a rejection');
  };
  for (const options of [{ moduleName: 'r', dev: 1 }, 'r', { moduleName: 'r', renderers: [{ name: 'dom' }] }]) {
    const thrown = single('', options).error;
    assert.ok(thrown);
    assert.deepEqual(await rejection(transformFiles(files, options)), thrown);
  }
  assert.deepEqual(await rejection(transformFiles('a.js', { moduleName: 'r' })), {
    code: 'ArrayExpected', message: 'Expected an array for the files, got string', loc: undefined,
  });
  for (const [threads, code, shown] of [[0, 'InvalidArg', '0'], [1.5, 'InvalidArg', '1.5'], ['4', 'NumberExpected', 'string'], [null, 'NumberExpected', 'null']]) {
    assert.deepEqual(await rejection(transformFiles(files, { moduleName: 'r', threads })), {
      code, message: `Expected a positive integer, got ${shown} on TransformFilesOptions.threads`, loc: undefined,
    });
  }
  // Missing moduleName is a per-file failure, as in a single call.
  const [entry] = await transformFiles([{ code: '<a/>', filename: 'a.jsx' }]);
  assert.deepEqual(outcome(entry), single('<a/>', { filename: 'a.jsx' }));
  assert.deepEqual(await transformFiles([], { moduleName: 'r' }), []);
});

test('a batch started as the one before it settles compiles its own sources', async () => {
  // The pool keeps a batch's block of sources for the next one: each round is another selection of
  // files (the add-on orders a batch by size, so another order alone would give the same block),
  // and starts the moment the round before it resolves.
  const files = jsxFiles().slice(0, 400);
  const options = { moduleName: 'r-dom' };
  const expected = new Map(files.map((f) => [f.filename, single(f.code, { ...options, filename: f.filename })]));
  const rounds = [
    files,
    files.filter((_, i) => i % 2 === 1),
    files.filter((_, i) => i % 3 === 0),
    files.slice(100),
    files.filter((_, i) => i % 2 === 0),
  ];
  const check = (round, got, what) => {
    assert.equal(got.length, round.length);
    for (let i = 0; i < round.length; i++) assert.deepEqual(outcome(got[i]), expected.get(round[i].filename), `${round[i].filename} (${what})`);
  };
  for (const threads of [8, 1, 3]) {
    for (const round of rounds) check(round, await transformFiles(round, { ...options, threads }), `threads ${threads}`);
  }
  // A batch that starts while another is still compiling (about halfway through), on a block of
  // its own.
  for (let r = 0; r + 1 < rounds.length; r++) {
    const started = performance.now();
    check(rounds[r], await transformFiles(rounds[r], { ...options, threads: 1 }), 'one thread');
    const alone = performance.now() - started;
    const first = transformFiles(rounds[r], { ...options, threads: 1 });
    await new Promise((resolve) => setTimeout(resolve, alone / 2));
    const second = transformFiles(rounds[r + 1], { ...options, threads: 2 });
    const [a, b] = await Promise.all([first, second]);
    check(rounds[r], a, 'the first of two');
    check(rounds[r + 1], b, 'the second of two');
  }
});

test('the batch runs off the JavaScript thread', async () => {
  const big = 'export const views = [\n' + '  <section class="s"><h1>{title()}</h1><p>{body()}</p></section>,\n'.repeat(20000) + '];\n';
  let ticks = 0;
  const timer = setInterval(() => ticks++, 1);
  const [result] = await transformFiles([{ code: big, filename: 'big.jsx' }], { moduleName: 'r', threads: 1 });
  clearInterval(timer);
  assert.equal(typeof result.code, 'string');
  assert.ok(ticks > 0, 'timers ran while the file compiled');
});

test('batches in flight at once share the pool, each with its own options and results', async () => {
  const files = jsxFiles().slice(0, 200);
  const runs = [
    [{ moduleName: 'r-dom' }, 2],
    [{ moduleName: 'r-ssr', generate: 'ssr', sourceMap: true }, 8],
    [{ moduleName: 'r-u', generate: 'universal' }, undefined],
    [{ moduleName: 'r-dom', hydratable: true }, 1],
  ];
  const expected = runs.map(([options]) => files.map((f) => single(f.code, { ...options, filename: f.filename })));
  for (let round = 0; round < 3; round++) {
    const got = await Promise.all(runs.map(([options, threads]) => transformFiles(files, { ...options, threads })));
    for (let r = 0; r < runs.length; r++) {
      for (let i = 0; i < files.length; i++) assert.deepEqual(outcome(got[r][i]), expected[r][i], `${files[i].filename} (run ${r})`);
    }
  }
});

test('a worker that ends while its batch compiles leaves the pool working for the others', async () => {
  const index = path.join(__dirname, '..', '..', 'index.js');
  const big = 'export const views = [\n' + '  <section class="s"><h1>{title()}</h1><p>{body()}</p></section>,\n'.repeat(5000) + '];\n';
  const runner = `
    const { parentPort, workerData } = require('node:worker_threads');
    const { transformFiles } = require(workerData.index);
    const files = Array.from({ length: 64 }, (_, i) => ({ code: workerData.big, filename: 'f' + i + '.jsx' }));
    transformFiles(files, { moduleName: 'r', threads: 4 }).then(() => parentPort.postMessage('done'));
    parentPort.postMessage('started');
  `;
  for (let round = 0; round < 4; round++) {
    await new Promise((resolve, reject) => {
      const worker = new Worker(runner, { eval: true, workerData: { index, big } });
      worker.once('message', () => worker.terminate().then(resolve, reject));
      worker.once('error', reject);
    });
  }
  const files = [{ code: big, filename: 'big.jsx' }, { code: 'let a = (;', filename: 'bad.jsx' }];
  const got = await transformFiles(files, { moduleName: 'r', threads: 4 });
  assert.deepEqual(got.map(outcome), files.map((f) => single(f.code, { moduleName: 'r', filename: f.filename })));
});
