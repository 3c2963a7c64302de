'use strict';
// TypeScript: our ESTree JSON against @typescript-eslint/typescript-estree's on the TypeScript
// corpus (typescript-corpus.js), and print -> parse -> print round trips on the same files.

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { typescriptCorpusFiles } = require('./lib/typescript-corpus-files.js');
const { runBatch } = require('./lib/native.js');
const { parseReference, compareTypeScriptTrees } = require('./lib/typescript-reference.js');
const { checkExpectations, assertNoProblems } = require('./lib/expectations.js');

const ESTREE_EXPECTATIONS = path.join(__dirname, 'typescript-estree-differences.txt');
const ROUNDTRIP_EXPECTATIONS = path.join(__dirname, 'typescript-roundtrip-differences.txt');
const MiB = 1024 * 1024;

test('the TypeScript corpus has every lib file, the compiler and 2 MB of sources', (t) => {
  const files = typescriptCorpusFiles();
  const sources = files.filter((f) => f.lang === 'ts' || f.lang === 'tsx').filter((f) => !f.name.startsWith('typescript/'));
  const size = sources.reduce((n, f) => n + f.size, 0);
  t.diagnostic(`${files.length} files; ${(size / MiB).toFixed(2)} MiB of .ts/.tsx sources, ${sources.filter((f) => f.lang === 'tsx').length} .tsx files`);
  assert.ok(size >= 2 * MiB, `the .ts/.tsx sources are ${size} bytes`);
  assert.ok(files.some((f) => f.name === 'typescript/lib/lib.dom.d.ts'));
  assert.ok(files.some((f) => f.lang === 'tsx'));
});

test('ESTree JSON equals typescript-estree\'s on the TypeScript corpus', async (t) => {
  const files = typescriptCorpusFiles();
  const differences = new Map();
  await runBatch('--estree', files, [], (record, file) => {
    let theirs;
    try {
      theirs = parseReference(fs.readFileSync(file.path, 'utf8'), file.path);
    } catch (e) {
      differences.set(file.name, `reference: ${e.message.split('\n')[0]}`);
      return;
    }
    if (!record.ok) {
      differences.set(file.name, `${record.stage}: ${record.line}:${record.column}: ${record.error}`);
      return;
    }
    const reason = compareTypeScriptTrees(record.ast, theirs);
    if (reason) differences.set(file.name, `tree: ${reason}`);
  });
  const identical = files.length - differences.size;
  t.diagnostic(`${identical} of ${files.length} files identical (${((100 * identical) / files.length).toFixed(2)}%)`);
  assertNoProblems(checkExpectations(ESTREE_EXPECTATIONS, [
    'TypeScript corpus files whose ESTree JSON differs from typescript-estree\'s, with the first difference.',
    'Regenerate with UPDATE_EXPECTATIONS=1 node --test test/conformance/typescript.test.js, then review.',
  ], differences));
  assert.ok(identical >= 0.995 * files.length, `only ${identical} of ${files.length} files are identical`);
});

function roundTripProblem(r) {
  if (!r.ok) return `${r.stage}: ${r.line}:${r.column}: ${r.error}`;
  if (!r.same_tree) return `tree${r.same_tree_ignoring_parens ? ' (parentheses only)' : ''}: ${r.tree_difference}`;
  if (!r.same_text) {
    const d = r.text_difference;
    return `text: ${d.line}:${d.column}: ${JSON.stringify(d.first.slice(0, 70))} vs ${JSON.stringify(d.second.slice(0, 70))}`;
  }
  return null;
}

test('printing the TypeScript corpus and parsing it back gives the same tree and the same text', async (t) => {
  const files = typescriptCorpusFiles();
  const differences = new Map();
  await runBatch('--roundtrip', files, [], (record, file) => {
    const problem = roundTripProblem(record);
    if (problem) differences.set(file.name, problem);
  });
  const stable = files.length - differences.size;
  t.diagnostic(`${stable} of ${files.length} files round-trip exactly (${((100 * stable) / files.length).toFixed(2)}%)`);
  assertNoProblems(checkExpectations(ROUNDTRIP_EXPECTATIONS, [
    'TypeScript corpus files that do not come back unchanged from parse -> print -> parse -> print, with the first difference.',
    'Regenerate with UPDATE_EXPECTATIONS=1 node --test test/conformance/typescript.test.js, then review.',
  ], differences));
});
