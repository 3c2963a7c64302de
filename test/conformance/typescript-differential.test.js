'use strict';
// A differential run against TypeScript over generated programs (lib/typescript-differential.js):
// every modifier pair on every class and type member kind, with and without bodies, initializers,
// "?" and "!", and "<" / ">" operator sequences around type arguments. Each program is refused or
// accepted as TypeScript decides (its parse errors, its grammar checks and typescript-estree's own
// checks), with typescript-estree's tree, and prints back to the same tree.
//
// CI runs an evenly spread sample; JSXC_DIFFERENTIAL=all runs every program (about 10,000, a
// minute). The programs known to differ are listed in typescript-differential-differences.txt.

const test = require('node:test');
const path = require('node:path');
const { programs, sample } = require('./lib/typescript-differential.js');
const { checkCases, typescriptGrammarErrors } = require('./lib/cases.js');
const { parseReference } = require('./lib/typescript-reference.js');
const { loadExpectations, checkExpectations, assertNoProblems } = require('./lib/expectations.js');

const EXPECTATIONS = path.join(__dirname, 'typescript-differential-differences.txt');
const all = process.env.JSXC_DIFFERENTIAL === 'all';

// The program as a list key: JSON, with ": " escaped (the list separates name and reason by it).
const key = (code) => JSON.stringify(code).replace(/: /g, ':\\u0020');

function typescriptAccepts(code) {
  if (typescriptGrammarErrors(code, 'ts').length) return false;
  try {
    parseReference(code, 'case.ts');
    return true;
  } catch {
    return false;
  }
}

test(`generated declarations, modifiers and "<"/">" sequences agree with TypeScript (${all ? 'all' : 'a sample'})`, async (t) => {
  const codes = all ? [...programs()] : sample(1500);
  const cases = codes.map((code) => ({ lang: 'ts', code, ok: typescriptAccepts(code), grammar: true }));
  const differences = new Map();
  for (const p of await checkCases(cases)) {
    const m = p.match(/^ts ("(?:[^"\\]|\\.)*"): (.*)$/s);
    differences.set(key(JSON.parse(m[1])), m[2]);
  }
  t.diagnostic(`${cases.length} programs, ${cases.filter((c) => c.ok).length} accepted by TypeScript, ${differences.size} differ`);
  if (all) {
    assertNoProblems(checkExpectations(EXPECTATIONS, [
      'Generated programs (test/conformance/lib/typescript-differential.js) on which we and TypeScript differ.',
      'Regenerate with JSXC_DIFFERENTIAL=all UPDATE_EXPECTATIONS=1 node --test test/conformance/typescript-differential.test.js, then review.',
    ], differences));
    return;
  }
  // A sample checks its own programs against the list.
  const listed = loadExpectations(EXPECTATIONS);
  const problems = [];
  for (const [name, reason] of differences) if (!listed.has(name)) problems.push(`differs but is not listed: ${name}: ${reason}`);
  for (const code of codes) if (listed.has(key(code)) && !differences.has(key(code))) problems.push(`listed but no longer differs (remove it): ${key(code)}`);
  assertNoProblems(problems);
});
