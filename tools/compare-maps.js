#!/usr/bin/env node
'use strict';
// Source maps of two builds, compared as what a map reader sees: for a change to how a map is
// written (its escapes, its VLQ digits) that must leave what it says unchanged.
//
//   node tools/compare-maps.js OLD.node NEW.node [INPUTS.jsonl]
//
// Both builds are called through this checkout's lib/api.js; a build from before a change to the
// add-on's calling convention needs its own: OLD_API=path/to/old/lib/api.js (from `git archive`).
//
// Compiles, with a map, every file of the benchmark corpus (bench/transform), the conformance
// corpora in every mode (as tools/output-hashes.js does) and the calls INPUTS holds (recorded with
// `output-hashes.js record`), with both builds. Each pair must print the same code, and their maps
// must parse to the same JSON once "mappings" is decoded into segments. Prints the first
// differences and exits 1 if there are any.
const fs = require('node:fs');
const path = require('node:path');

const root = path.join(__dirname, '..');
const { corpusInputs } = require('./output-hashes.js');

function benchInputs() {
  const base = path.join(root, 'bench', 'transform', 'node_modules');
  const dirs = [
    { dir: '@blueprintjs/core/src', ext: '.tsx' },
    { dir: 'react-aria-components/src', ext: '.tsx' },
    { dir: 'semantic-ui-react/src', ext: '.js', as: '.jsx', skip: (name) => name === 'index.js' },
  ];
  const inputs = [];
  for (const { dir, ext, as, skip } of dirs) {
    const walk = (d) => {
      if (!fs.existsSync(d)) return;
      for (const entry of fs.readdirSync(d, { withFileTypes: true })) {
        const full = path.join(d, entry.name);
        if (entry.isDirectory()) walk(full);
        else if (entry.name.endsWith(ext) && !(skip && skip(entry.name))) {
          const name = as ? full.slice(0, -ext.length) + as : full;
          inputs.push({ label: name, code: fs.readFileSync(full, 'utf8'), options: { filename: name, moduleName: 'r-dom' } });
        }
      }
    };
    walk(path.join(base, dir));
  }
  return inputs;
}

const BASE64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';

// "mappings" as segments of absolute values: [generated line, column, source, line, column(, name)].
function decodeMappings(mappings) {
  const segments = [];
  const state = [0, 0, 0, 0, 0];
  let line = 0;
  let i = 0;
  while (i < mappings.length) {
    const c = mappings[i];
    if (c === ';') {
      line++;
      state[0] = 0;
      i++;
      continue;
    }
    if (c === ',') {
      i++;
      continue;
    }
    const fields = [];
    while (i < mappings.length && mappings[i] !== ',' && mappings[i] !== ';') {
      let value = 0;
      let shift = 0;
      for (;;) {
        const digit = BASE64.indexOf(mappings[i++]);
        if (digit < 0) throw new Error(`bad VLQ digit at ${i - 1}`);
        value += (digit & 31) * 2 ** shift;
        shift += 5;
        if (!(digit & 32)) break;
      }
      fields.push(value % 2 ? -(value - 1) / 2 : value / 2);
    }
    const segment = [line];
    fields.forEach((delta, k) => {
      state[k] += delta;
      segment.push(state[k]);
    });
    segments.push(segment);
  }
  return segments;
}

function readMap(text) {
  const map = JSON.parse(text);
  return { ...map, mappings: decodeMappings(map.mappings) };
}

function main() {
  const [oldAddon, newAddon, inputsFile] = process.argv.slice(2);
  if (!oldAddon || !newAddon) {
    process.stderr.write('usage: compare-maps.js OLD.node NEW.node [INPUTS.jsonl]\n');
    process.exit(2);
  }
  const api = require(path.join(root, 'lib', 'api.js'));
  const oldApi = process.env.OLD_API ? require(path.resolve(process.env.OLD_API)) : api;
  const before = oldApi.bind(require(path.resolve(oldAddon))).transform;
  const after = api.bind(require(path.resolve(newAddon))).transform;
  const recorded = inputsFile
    ? fs.readFileSync(inputsFile, 'utf8').split('\n').filter(Boolean).map((line, i) => ({ label: `call ${i + 1}`, ...JSON.parse(line) }))
    : [];
  let compared = 0;
  let differences = 0;
  let oldBytes = 0;
  let newBytes = 0;
  const run = (transform, input) => {
    try {
      return transform(input.code, { ...input.options, sourceMap: true });
    } catch (error) {
      return { error: `${error.code} ${error.message}` };
    }
  };
  for (const input of [...benchInputs(), ...corpusInputs(), ...recorded]) {
    if (typeof input.code !== 'string' || !input.options || typeof input.options !== 'object') continue;
    const a = run(before, input);
    const b = run(after, input);
    let problem = null;
    if (a.error || b.error) {
      if (a.error !== b.error) problem = `errors differ: ${a.error} / ${b.error}`;
    } else if (a.code !== b.code) {
      problem = 'code differs';
    } else if (typeof a.map === 'string' && typeof b.map === 'string') {
      compared++;
      oldBytes += a.map.length;
      newBytes += b.map.length;
      if (JSON.stringify(readMap(a.map)) !== JSON.stringify(readMap(b.map))) problem = 'maps read differently';
    } else if (typeof a.map !== typeof b.map) {
      problem = 'one has a map, the other not';
    }
    if (problem && ++differences <= 10) process.stdout.write(`${input.label}: ${problem}\n`);
  }
  process.stdout.write(`${compared} maps compared (${oldBytes} and ${newBytes} characters), ${differences} differences\n`);
  process.exit(differences ? 1 : 0);
}

main();
