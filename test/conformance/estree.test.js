'use strict';
// Our ESTree JSON against the reference parser's, on real code (corpus.js).

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { corpusFiles, withSourceTypes, sizeSummary } = require('./lib/corpus-files.js');
const { runBatch } = require('./lib/native.js');
const { parseReference, compareWithReference } = require('./lib/reference.js');
const { checkExpectations, assertNoProblems } = require('./lib/expectations.js');

const EXPECTATIONS = path.join(__dirname, 'estree-differences.txt');
const MiB = 1024 * 1024;

test('the corpus is large enough', (t) => {
  const sizes = sizeSummary(corpusFiles());
  t.diagnostic(`corpus: ${(sizes.js / MiB).toFixed(2)} MiB of JavaScript, ${(sizes.jsx / MiB).toFixed(2)} MiB of JSX`);
  assert.ok(sizes.js >= 2 * MiB, `JavaScript corpus is ${sizes.js} bytes`);
  assert.ok(sizes.jsx >= 1 * MiB, `JSX corpus is ${sizes.jsx} bytes`);
});

test('ESTree JSON equals the reference parser\'s on the corpus', async (t) => {
  const files = withSourceTypes(corpusFiles());
  const differences = new Map();
  await runBatch('--estree', files, ['--utf16'], (record, file) => {
    if (!record.ok) {
      differences.set(file.name, `${record.stage}: ${record.line}:${record.column}: ${record.error}`);
      return;
    }
    const { ast } = parseReference(fs.readFileSync(file.path, 'utf8'), file.lang, file.sourceType);
    const reason = compareWithReference(record.ast, ast);
    if (reason) differences.set(file.name, reason);
  });
  const identical = files.length - differences.size;
  t.diagnostic(`${identical} of ${files.length} files identical (${((100 * identical) / files.length).toFixed(2)}%), ` +
    `${[...differences.values()].filter((r) => r.startsWith('span:')).length} differing only in spans`);
  const problems = checkExpectations(EXPECTATIONS, [
    'Corpus files whose ESTree JSON differs from the reference parser\'s, with the first difference.',
    'Regenerate with UPDATE_EXPECTATIONS=1 node --test test/conformance/estree.test.js, then review.',
  ], differences);
  assertNoProblems(problems);
  assert.ok(identical >= 0.995 * files.length, `only ${identical} of ${files.length} files are identical`);
});
