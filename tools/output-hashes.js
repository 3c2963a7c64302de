#!/usr/bin/env node
'use strict';
// Output fingerprints of the compiler, for changes that must not change what it prints (a
// refactor): every `transform` call the JavaScript tests make, and every JSX and TSX file of the
// conformance corpora in every mode, with and without a source map, hashed one line per input.
//
//   node tools/output-hashes.js record INPUTS.jsonl
//       runs `node --test test/js/` with every `transform(code, options)` call written to INPUTS
//   node tools/output-hashes.js hash INPUTS.jsonl [ADDON.node] > HASHES.txt
//       compiles the recorded calls and the corpora with ADDON (default build/Release/jsxc.node)
//
// Compare two HASHES files with `diff`: record once, hash with the build before the change and
// with the build after it.
const fs = require('node:fs');
const path = require('node:path');
const crypto = require('node:crypto');
const { spawnSync } = require('node:child_process');

const root = path.join(__dirname, '..');

// Loaded through NODE_OPTIONS=--require in every test process of `record`: wraps the API's
// `transform` so that each call's arguments are appended to the file JSXC_RECORD names.
function installRecorder(file) {
  const api = require(path.join(root, 'lib', 'api.js'));
  const bind = api.bind;
  api.bind = (addon) => {
    const bound = bind(addon);
    const transform = bound.transform;
    bound.transform = (code, options) => {
      let line;
      try {
        line = JSON.stringify({ code, options });
      } catch {
        line = undefined; // options with cycles or BigInts: not replayable
      }
      if (typeof code === 'string' && line !== undefined) fs.appendFileSync(file, line + '\n');
      return transform(code, options);
    };
    return bound;
  };
}

function record(out) {
  fs.writeFileSync(out, '');
  const env = { ...process.env, JSXC_RECORD: path.resolve(out),
    NODE_OPTIONS: `${process.env.NODE_OPTIONS || ''} --require ${__filename}`.trim() };
  const r = spawnSync(process.execPath, ['--test', 'test/js/'], { cwd: root, env, stdio: ['ignore', 'ignore', 'inherit'] });
  const lines = fs.readFileSync(out, 'utf8').split('\n').filter(Boolean);
  const unique = [...new Set(lines)];
  fs.writeFileSync(out, unique.join('\n') + '\n');
  process.stderr.write(`${unique.length} distinct calls recorded (tests exit ${r.status})\n`);
}

function corpusInputs() {
  const { corpusFiles } = require(path.join(root, 'test', 'conformance', 'lib', 'corpus-files.js'));
  const { typescriptCorpusFiles } = require(path.join(root, 'test', 'conformance', 'lib', 'typescript-corpus-files.js'));
  const files = [
    ...corpusFiles().filter((f) => f.lang === 'jsx').map((f) => ({ name: f.name, path: f.path })),
    ...typescriptCorpusFiles().filter((f) => /\.tsx$/.test(f.path || f.name)).map((f) => ({ name: f.name, path: f.path })),
  ];
  const inputs = [];
  for (const f of files) {
    const code = fs.readFileSync(f.path, 'utf8');
    const typescript = /\.tsx$/.test(f.path) ? { typescript: 'strip' } : {};
    for (const generate of ['dom', 'ssr', 'universal', 'dynamic']) {
      for (const extra of [{}, { sourceMap: true, hydratable: true }]) {
        const options = { generate, moduleName: 'r', filename: f.name.replace(/\.js$/, '.jsx'), ...typescript, ...extra };
        if (generate === 'dynamic') options.renderers = [{ name: 'dom', elements: ['div', 'span', 'svg', 'path', 'a', 'button'] }];
        inputs.push({ label: `${f.name} ${JSON.stringify(options)}`, code, options });
      }
    }
  }
  return inputs;
}

function hash(inputsFile, addonFile) {
  const addon = require(path.resolve(addonFile || path.join(root, 'build', 'Release', 'jsxc.node')));
  const { transform } = require(path.join(root, 'lib', 'api.js')).bind(addon);
  const recorded = fs.readFileSync(inputsFile, 'utf8').split('\n').filter(Boolean).map((line, i) => {
    const { code, options } = JSON.parse(line);
    return { label: `call ${i + 1}`, code, options };
  });
  const out = [];
  for (const input of [...recorded, ...corpusInputs()]) {
    let result;
    try {
      const r = transform(input.code, input.options);
      result = JSON.stringify({ code: r.code, map: r.map });
    } catch (error) {
      result = `error ${error.code} ${error.message}`;
    }
    out.push(`${crypto.createHash('sha256').update(result).digest('hex').slice(0, 16)} ${input.label}`);
  }
  process.stdout.write(out.join('\n') + '\n');
}

if (require.main === module) {
  const [command, a, b] = process.argv.slice(2);
  if (command === 'record' && a) record(a);
  else if (command === 'hash' && a) hash(a, b);
  else {
    process.stderr.write('usage: output-hashes.js record INPUTS.jsonl | hash INPUTS.jsonl [ADDON.node]\n');
    process.exit(2);
  }
} else if (process.env.JSXC_RECORD) {
  installRecorder(process.env.JSXC_RECORD);
}

module.exports = { corpusInputs };
