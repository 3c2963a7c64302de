'use strict';
// `typescript: "strip"` on the TypeScript corpus: every .ts file must give the same program as the
// `typescript` package's transpileModule (ESNext, class fields defined) once both outputs are
// parsed by acorn and positions, raw texts and parentheses are left out; the files listed in
// strip-differences.txt differ on purpose (the reason is written beside each). Every .tsx file,
// whose JSX is lowered as well, must come out as JavaScript that acorn parses.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const acorn = require('acorn');
const ts = require('typescript');
const { transform } = require('../../index.js');
const { typescriptCorpusFiles } = require('./lib/typescript-corpus-files.js');

const EXPECTED = new Set(
  fs
    .readFileSync(path.join(__dirname, 'strip-differences.txt'), 'utf8')
    .split('\n')
    .map((l) => l.replace(/#.*/, '').trim())
    .filter(Boolean),
);

const parse = (code) => acorn.parse(code, { ecmaVersion: 'latest', sourceType: 'module' });

function normalise(node) {
  if (Array.isArray(node)) return node.map(normalise);
  if (typeof node === 'bigint' || node instanceof RegExp) return String(node);
  if (!node || typeof node !== 'object') return node;
  if (node.type === 'ParenthesizedExpression') return normalise(node.expression);
  const out = {};
  for (const key of Object.keys(node)) if (!['start', 'end', 'loc', 'range', 'raw'].includes(key)) out[key] = normalise(node[key]);
  return out;
}

// TypeScript adds `export {};` where elision left a module with no import or export.
const program = (code) =>
  JSON.stringify(normalise(parse(code).body.filter((s) => !(s.type === 'ExportNamedDeclaration' && !s.declaration && !s.source && s.specifiers.length === 0))));

test('the corpus stripped as TypeScript strips it', () => {
  const differing = [];
  const unparsable = [];
  let files = 0;
  for (const file of typescriptCorpusFiles()) {
    const tsx = file.name.endsWith('.tsx');
    if (!(tsx || file.name.endsWith('.ts')) || /\.d\.[cm]?ts$/.test(file.name)) continue;
    files++;
    const code = fs.readFileSync(file.path, 'utf8');
    const ours = transform(code, { filename: path.basename(file.name), moduleName: 'r-dom', typescript: 'strip' }).code;
    if (tsx) {
      try {
        parse(ours);
      } catch (e) {
        unparsable.push(`${file.name}: ${e.message}`);
      }
      continue;
    }
    const theirs = ts.transpileModule(code, {
      fileName: file.name,
      compilerOptions: { target: ts.ScriptTarget.ESNext, module: ts.ModuleKind.ESNext, useDefineForClassFields: true },
    }).outputText;
    if (program(ours) !== program(theirs)) differing.push(file.name);
  }
  assert.ok(files > 500, `corpus files: ${files}`);
  assert.deepEqual(unparsable, []);
  assert.deepEqual(differing.filter((f) => !EXPECTED.has(f)), [], 'files that differ from TypeScript\'s emit');
  assert.deepEqual([...EXPECTED].filter((f) => !differing.includes(f)), [], 'listed differences that are gone');
});
