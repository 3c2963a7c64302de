'use strict';
// print(parse(x)) parses to the tree of x, and printing that tree again gives the same text.

const test = require('node:test');
const path = require('node:path');
const { corpusFiles, withSourceTypes } = require('./lib/corpus-files.js');
const { runBatch } = require('./lib/native.js');
const { checkExpectations, assertNoProblems } = require('./lib/expectations.js');

const EXPECTATIONS = path.join(__dirname, 'roundtrip-differences.txt');

// The one-line reason of a record that did not come back unchanged, or null.
function roundTripProblem(r) {
  if (!r.ok) {
    const context = r.context !== undefined ? ` in \`${r.context.trim().slice(0, 80)}\`` : '';
    return `${r.stage}: ${r.line}:${r.column}: ${r.error}${context}`;
  }
  if (!r.same_tree) {
    const parens = r.same_tree_ignoring_parens ? ' (parentheses only)' : '';
    return `tree${parens}: ${r.tree_difference}`;
  }
  if (!r.same_text) {
    const d = r.text_difference;
    return `text: ${d.line}:${d.column}: ${JSON.stringify(d.first.slice(0, 70))} vs ${JSON.stringify(d.second.slice(0, 70))}`;
  }
  return null;
}

test('printing the corpus and parsing it back gives the same tree and the same text', async (t) => {
  const files = withSourceTypes(corpusFiles());
  const differences = new Map();
  let parensOnly = 0;
  await runBatch('--roundtrip', files, [], (record, file) => {
    const problem = roundTripProblem(record);
    if (problem) differences.set(file.name, problem);
    if (record.ok && !record.same_tree && record.same_tree_ignoring_parens) parensOnly++;
  });
  const stable = files.length - differences.size;
  t.diagnostic(`${stable} of ${files.length} files round-trip exactly (${((100 * stable) / files.length).toFixed(2)}%); ` +
    `${parensOnly} differ only in ParenthesizedExpression wrappers`);
  assertNoProblems(checkExpectations(EXPECTATIONS, [
    'Corpus files that do not come back unchanged from parse -> print -> parse -> print, with the first difference.',
    'Regenerate with UPDATE_EXPECTATIONS=1 node --test test/conformance/roundtrip.test.js, then review.',
  ], differences));
});
