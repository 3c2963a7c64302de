'use strict';
// `transform` called from several worker threads at once gives what it gives on the main thread.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { Worker } = require('node:worker_threads');
const { transform } = require('../../index.js');

const CASES = [
  ['const a = 1;\n', { moduleName: 'r' }],
  ['const view = <div class="a">{count()}</div>;\n', { moduleName: 'r', sourceMap: true }],
  ['const view = <p>{x}</p>;\n', { moduleName: 'r', generate: 'ssr', filename: 'App.jsx' }],
  ['let a = (;', { moduleName: 'r' }],
  ['const a = 1;', { filename: 'App.txt' }],
  // Deep, but within the parser's nesting bound: far more stack than a worker has.
  ['x = ' + '['.repeat(1500) + ']'.repeat(1500) + ';\n', { moduleName: 'r' }],
  ['x = ' + '<div>'.repeat(3000) + '{a}' + '</div>'.repeat(3000) + ';\n', { moduleName: 'r' }],
];

// Runs every case `rounds` times and returns the outcomes of the last round.
const RUNNER = `
const { parentPort, workerData } = require('node:worker_threads');
const { transform } = require(workerData.index);
const outcome = (code, options) => {
  try { return { ok: transform(code, options) }; } catch (e) { return { error: { code: e.code, message: e.message, loc: e.loc } }; }
};
let results;
for (let i = 0; i < workerData.rounds; i++) results = workerData.cases.map(([code, options]) => outcome(code, options));
parentPort.postMessage(results);
`;

function outcome(code, options) {
  try {
    return { ok: transform(code, options) };
  } catch (e) {
    return { error: { code: e.code, message: e.message, loc: e.loc } };
  }
}

test('workers agree with the main thread', async () => {
  const expected = CASES.map(([code, options]) => outcome(code, options));
  const index = path.join(__dirname, '..', '..', 'index.js');
  const runs = Array.from({ length: 6 }, () =>
    new Promise((resolve, reject) => {
      // A worker's stack is small (resourceLimits makes it smaller still); deep inputs still pass.
      const worker = new Worker(RUNNER, { eval: true, workerData: { index, cases: CASES, rounds: 20 }, resourceLimits: { stackSizeMb: 1 } });
      worker.once('message', resolve);
      worker.once('error', reject);
    }));
  assert.ok(expected[5].ok && expected[6].ok, 'the deep cases compile');
  for (const results of await Promise.all(runs)) assert.deepEqual(results, expected);
});
