'use strict';
// Syntax benchmark: our parse and parse+print against peer parsers and printers, on the corpus of
// test/conformance/corpus.js, in one run with interleaved rounds (see bench/README.md).
//
//   node bench/syntax/run.js [--rounds N] [--iterations K] [--group NAME]...
//
// Each round runs, for every corpus group, `jsxc-native bench` (K timed iterations in-process,
// after a warm-up) and then each peer K times over the same files; a figure is the median of the
// rounds. Files that one of the tools cannot handle are left out for all of them, and listed.

const fs = require('node:fs');
const path = require('node:path');
const { performance } = require('node:perf_hooks');
const { spawnSync } = require('node:child_process');
const esbuild = require('esbuild');
const swc = require('@swc/core');
const oxc = require('oxc-parser');
const corpus = require('../../test/conformance/corpus.js');
const { corpusFiles, withSourceTypes } = require('../../test/conformance/lib/corpus-files.js');
const { nativePath, runBatch } = require('../../test/conformance/lib/native.js');
const { typescriptCorpusFiles } = require('../../test/conformance/lib/typescript-corpus-files.js');

// Our add-on, timed through Node as the peers are: a transform of a file without JSX is one parse
// and one print, with the crossing of the Node-API boundary both ways.
let addon = null;
try {
  addon = require('../..');
} catch {
  addon = null;
}

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
}
const ROUNDS = Number(option('--rounds', 5));
const ITERATIONS = Number(option('--iterations', 3));
const ONLY = process.argv.flatMap((a, i) => (process.argv[i - 1] === '--group' ? [a] : []));

// The peers, each as a list of named stages over one file.
function peers(file) {
  const jsx = file.lang === 'jsx' || file.lang === 'tsx';
  const ts = file.lang === 'ts' || file.lang === 'tsx' || file.lang === 'dts';
  const loader = ts ? (jsx ? 'tsx' : 'ts') : jsx ? 'jsx' : 'js';
  const swcOptions = ts
    ? { syntax: 'typescript', tsx: jsx, target: 'esnext', isModule: true }
    : { syntax: 'ecmascript', jsx, target: 'esnext', isModule: file.sourceType === 'module' };
  const oxcName = `file.${file.lang === 'dts' ? 'd.ts' : loader}`;
  const oxcOptions = { sourceType: file.sourceType || 'module', lang: file.lang };
  const filename = `file.${file.lang === 'dts' ? 'd.ts' : loader}`;
  return {
    // Only where the file has no JSX to lower, so that it measures parse+print.
    'jsxc add-on parse+print': (src) =>
      addon && !jsx ? addon.transform(src, { moduleName: 'm', filename }).code.length : 0,
    // esbuild has no parse alone; a transform without transformations is parse+print (for
    // TypeScript it also removes the types, which is less printing).
    'esbuild parse+print': (src) => esbuild.transformSync(src, { loader, jsx: 'preserve', target: 'esnext' }).code.length,
    'swc parse': (src) => swc.parseSync(src, swcOptions).body.length,
    'swc parse+print': (src) => swc.printSync(swc.parseSync(src, swcOptions), { minify: false }).code.length,
    // Reading `program` builds the JavaScript objects of the tree, as a user of the result would.
    'oxc parse': (src) => {
      const r = oxc.parseSync(oxcName, src, oxcOptions);
      if (r.errors.length) throw new Error(r.errors[0].message);
      return r.program.body.length;
    },
  };
}
const PEER_STAGES = ['jsxc add-on parse+print', 'esbuild parse+print', 'swc parse', 'swc parse+print', 'oxc parse'];

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  const n = v.length;
  return n === 0 ? NaN : n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

function ourBench(group) {
  const flags = ['--lang', group.lang];
  if (group.sourceType) flags.push('--source-type', group.sourceType);
  const r = spawnSync(nativePath(), ['bench', '--iterations', String(ITERATIONS), ...flags, ...group.files.map((f) => f.path)], {
    encoding: 'utf8',
    maxBuffer: 1 << 28,
  });
  if (r.status !== 0) throw new Error(`jsxc-native bench failed for ${group.name}: ${r.stderr}`);
  const total = JSON.parse(r.stdout).total;
  return { 'jsxc parse': total.parse_ms, 'jsxc parse+print': total.parse_print_ms };
}

function peerBench(group) {
  const out = {};
  for (const stage of PEER_STAGES) {
    const times = [];
    for (let i = 0; i < ITERATIONS; i++) {
      const t0 = performance.now();
      for (const f of group.files) f.peers[stage](f.source);
      times.push(performance.now() - t0);
    }
    out[stage] = median(times);
  }
  return out;
}

async function main() {
  const all = withSourceTypes(corpusFiles());
  for (const f of typescriptCorpusFiles()) {
    all.push({ ...f, package: f.name.split('/').slice(0, f.name.startsWith('@') ? 2 : 1).join('/'), sourceType: 'module', typescript: true });
  }
  for (const f of all) {
    f.source = fs.readFileSync(f.path, 'utf8');
    f.peers = peers(f);
  }
  // Leave out what some tool cannot handle, for every tool.
  const ours = new Set();
  await runBatch('--print', all, [], (record, file) => {
    if (record.ok) ours.add(file.path);
  });
  const excluded = [];
  const usable = all.filter((f) => {
    if (!ours.has(f.path)) return excluded.push(`${f.name} (jsxc)`), false;
    for (const stage of PEER_STAGES) {
      try {
        f.peers[stage](f.source);
      } catch (e) {
        excluded.push(`${f.name} (${stage}: ${String(e.message).split('\n')[0]})`);
        return false;
      }
    }
    return true;
  });
  // One group per corpus entry (and source type, since jsxc-native bench takes one for all files).
  const groups = new Map();
  for (const f of usable) {
    const name = `${f.package} (${f.lang}${f.sourceType === 'script' ? ', script' : ''})`;
    if (ONLY.length && !ONLY.some((o) => name.startsWith(o))) continue;
    if (!groups.has(name)) groups.set(name, { name, lang: f.lang, sourceType: f.sourceType, files: [], bytes: 0 });
    const g = groups.get(name);
    g.files.push(f);
    g.bytes += Buffer.byteLength(f.source);
  }
  const samples = new Map([...groups.keys()].map((k) => [k, {}]));
  for (let round = 0; round < ROUNDS; round++) {
    for (const g of groups.values()) {
      const figures = { ...ourBench(g), ...peerBench(g) };
      const s = samples.get(g.name);
      for (const [k, v] of Object.entries(figures)) (s[k] = s[k] || []).push(v);
    }
    process.stderr.write(`round ${round + 1} of ${ROUNDS} done\n`);
  }
  report(groups, samples, excluded);
}

function report(groups, samples, excluded) {
  const stages = ['jsxc parse', 'jsxc parse+print', ...PEER_STAGES];
  const rows = [];
  const totals = Object.fromEntries(stages.map((s) => [s, 0]));
  let totalBytes = 0;
  for (const g of groups.values()) {
    const ms = Object.fromEntries(stages.map((s) => [s, median(samples.get(g.name)[s])]));
    for (const s of stages) totals[s] += ms[s];
    totalBytes += g.bytes;
    rows.push([g.name, g.files.length, g.bytes, ms]);
  }
  rows.push(['total', rows.reduce((n, r) => n + r[1], 0), totalBytes, totals]);
  const mbs = (bytes, ms) => bytes / 1e6 / (ms / 1e3);
  console.log(`jsxc-native: ${nativePath()}`);
  console.log(`${ROUNDS} rounds x ${ITERATIONS} iterations; MB/s (1 MB = 10^6 bytes), median of rounds\n`);
  const header = ['group', 'files', 'bytes', ...stages];
  const lines = rows.map(([name, n, bytes, ms]) => [name, String(n), String(bytes), ...stages.map((s) => mbs(bytes, ms[s]).toFixed(1))]);
  const widths = header.map((h, i) => Math.max(h.length, ...lines.map((l) => l[i].length)));
  const fmt = (cells) => cells.map((c, i) => (i === 0 ? c.padEnd(widths[i]) : c.padStart(widths[i]))).join('  ');
  console.log(fmt(header));
  for (const l of lines) console.log(fmt(l));
  const t = rows[rows.length - 1][3];
  console.log('\nRatios on the total (jsxc throughput / peer throughput; above 1 means jsxc is faster):');
  console.log(`  parse:       jsxc / swc ${(t['swc parse'] / t['jsxc parse']).toFixed(2)}   jsxc / oxc ${(t['oxc parse'] / t['jsxc parse']).toFixed(2)}`);
  console.log(`  parse+print: jsxc / esbuild ${(t['esbuild parse+print'] / t['jsxc parse+print']).toFixed(2)}   jsxc / swc ${(t['swc parse+print'] / t['jsxc parse+print']).toFixed(2)}`);
  // Through Node on both sides: our add-on against the peers' packages, on the files without JSX.
  const plain = rows.filter((r) => r[0] !== 'total' && !/\((jsx|tsx)/.test(r[0]));
  const sum = (stage) => plain.reduce((n, r) => n + r[3][stage], 0);
  if (addon && plain.length)
    console.log(`  through Node, files without JSX: jsxc add-on / esbuild ${(sum('esbuild parse+print') / sum('jsxc add-on parse+print')).toFixed(2)}   jsxc add-on / swc ${(sum('swc parse+print') / sum('jsxc add-on parse+print')).toFixed(2)}`);
  if (excluded.length) {
    console.log(`\nLeft out (${excluded.length}):`);
    for (const e of excluded.slice(0, 30)) console.log(`  ${e}`);
    if (excluded.length > 30) console.log(`  ... and ${excluded.length - 30} more`);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
