'use strict';
// Source maps of printed corpus files: every identifier of the printed code maps back to an
// identifier of the same name in the source, at its line and UTF-16 column.

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { TraceMap, originalPositionFor } = require('@jridgewell/trace-mapping');
const { corpusFiles, withSourceTypes } = require('./lib/corpus-files.js');
const { runBatch } = require('./lib/native.js');
const { parseReference } = require('./lib/reference.js');

// Files with non-ASCII text (where UTF-8 bytes and UTF-16 columns part ways), plus every 40th file.
function sample(files) {
  const nonAscii = files.filter((f) => /[^\x00-\x7f]/.test(fs.readFileSync(f.path, 'utf8'))).slice(0, 20);
  const spread = files.filter((_, i) => i % 40 === 0);
  return [...new Set([...nonAscii, ...spread])];
}

// The corpus has non-ASCII text mostly in comments; these put identifiers after non-ASCII and
// astral characters (two UTF-16 units each) on the same line, in code and in JSX.
const written = [
  ['astral.js', 'js', 'const café = "😀😀", π = café + "é"; export { π, café as naïve };\nlet x = `${π}😀${café}`, y = x;\n'],
  ['astral.jsx', 'jsx', 'const e = <p title="ü😀" data-x={naïve}>😀 {café} ü <b>{π}</b></p>;\n'],
];

function writtenFiles() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'jsxc-sourcemap-'));
  test.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  return written.map(([name, lang, content]) => {
    const p = path.join(dir, name);
    fs.writeFileSync(p, content);
    return { path: p, name, lang, sourceType: 'module' };
  });
}

// Every Identifier and JSXIdentifier of a reference tree, as [line, column, name].
function identifiers(ast) {
  const out = [];
  const stack = [ast];
  while (stack.length) {
    const n = stack.pop();
    if (Array.isArray(n)) {
      for (const c of n) if (c && typeof c === 'object') stack.push(c);
      continue;
    }
    if (n.type === 'Identifier' || n.type === 'JSXIdentifier') out.push([n.loc.start.line, n.loc.start.column, n.name]);
    for (const k in n) {
      const v = n[k];
      if (v && typeof v === 'object' && k !== 'loc' && !(v instanceof RegExp)) stack.push(v);
    }
  }
  return out;
}

test('printed identifiers map back to the same identifiers in the source', async (t) => {
  const files = [...writtenFiles(), ...sample(withSourceTypes(corpusFiles()))];
  const problems = [];
  let checked = 0;
  await runBatch('--print', files, ['--map'], (record, file) => {
    if (!record.ok) {
      problems.push(`${file.name}: ${record.stage}: ${record.error}`);
      return;
    }
    const source = fs.readFileSync(file.path, 'utf8');
    const at = new Map();
    for (const [line, column, name] of identifiers(parseReference(source, file.lang, file.sourceType, { locations: true }).ast)) {
      at.set(`${line}:${column}`, name);
    }
    const printed = parseReference(record.code, file.lang, file.sourceType, { locations: true }).ast;
    const map = new TraceMap(record.map);
    let wrong = 0;
    for (const [line, column, name] of identifiers(printed)) {
      checked++;
      const o = originalPositionFor(map, { line, column });
      if (at.get(`${o.line}:${o.column}`) === name) continue;
      if (wrong++ < 3) {
        problems.push(`${file.name}: printed ${name} at ${line}:${column} maps to ${o.line}:${o.column}` +
          ` (${at.has(`${o.line}:${o.column}`) ? `identifier ${at.get(`${o.line}:${o.column}`)}` : 'no identifier'})`);
      }
    }
  });
  t.diagnostic(`${files.length} files, ${checked} printed identifiers checked`);
  assert.ok(checked > 0, 'no identifier was checked');
  if (problems.length) throw new Error(`${problems.length} problems:\n${problems.slice(0, 40).join('\n')}`);
});
