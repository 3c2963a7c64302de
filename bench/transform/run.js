'use strict';
// Whole-call benchmark of `transform` against general JSX transformers, in one process.
//
//   cd bench/transform && npm install && node run.js [--rounds N] [--calls N]
//
// Corpus: the TSX sources of two UI kits and the JSX sources of a third, installed from npm at
// pinned versions (package.json here). A file takes part only when every tool compiles it, so all
// tools see the same bytes. Each round runs every tool once over the whole corpus, in a rotating
// order (so no tool always runs warm or cold); the median round counts. Peers transform JSX (to
// their automatic runtime) and strip types, with and without source maps. Also reported: the
// cost of one call on a 200-byte component, where the fixed cost of crossing into native code
// shows, and the throughput of the batch API (transformFiles) on 1, 2, 4 and 8 threads.
const fs = require('node:fs');
const path = require('node:path');
const { performance } = require('node:perf_hooks');

const { transform, transformFiles } = require('../../index.js');
const esbuild = require('esbuild');
const swc = require('@swc/core');
const oxc = require('oxc-transform');

const args = process.argv.slice(2);
const flag = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const ROUNDS = flag('--rounds', 9);
const CALLS = flag('--calls', 20000);
// --batch: only the transformFiles table; --threads 1,2,4,8: its thread counts; --batch-maps: with maps.
const BATCH_ONLY = args.includes('--batch');
const BATCH_MAPS = args.includes('--batch-maps');
// --copies N: the batch is the corpus N times over (a build of N x 473 files), each copy under its own names.
const COPIES = flag('--copies', 1);
const THREADS = (() => {
  const i = args.indexOf('--threads');
  return i >= 0 ? args[i + 1].split(',').map(Number) : [1, 2, 4, 8];
})();

const CORPUS = [
  { dir: 'node_modules/@blueprintjs/core/src', ext: '.tsx' },
  { dir: 'node_modules/react-aria-components/src', ext: '.tsx' },
  // JSX published with a .js name: compiled as ".jsx".
  { dir: 'node_modules/semantic-ui-react/src', ext: '.js', as: '.jsx', skip: (name) => name === 'index.js' },
];

function collect() {
  const files = [];
  for (const { dir, ext, as, skip } of CORPUS) {
    const walk = (d) => {
      for (const entry of fs.readdirSync(d, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
        const full = path.join(d, entry.name);
        if (entry.isDirectory()) walk(full);
        else if (entry.name.endsWith(ext) && !(skip && skip(entry.name))) {
          const name = as ? full.slice(0, -ext.length) + as : full;
          files.push({ name, tsx: name.endsWith('.tsx'), code: fs.readFileSync(full, 'utf8') });
        }
      }
    };
    walk(path.join(__dirname, dir));
  }
  return files;
}

// Each tool: one call on one file, with or without a map.
const TOOLS = {
  jsxc: (f, map) => transform(f.code, { filename: f.name, moduleName: 'r-dom', sourceMap: map }),
  // The same work as the peers: TypeScript stripped in the same pass.
  'jsxc stripped': (f, map) => transform(f.code, { filename: f.name, moduleName: 'r-dom', sourceMap: map, typescript: 'strip' }),
  'oxc-transform': (f, map) => {
    const r = oxc.transformSync(f.name, f.code, { jsx: { runtime: 'automatic' }, sourcemap: map });
    if (r.errors.length) throw new Error(r.errors[0].message);
    return r;
  },
  '@swc/core': (f, map) =>
    swc.transformSync(f.code, {
      filename: f.name,
      sourceMaps: map,
      jsc: { parser: f.tsx ? { syntax: 'typescript', tsx: true } : { syntax: 'ecmascript', jsx: true }, transform: { react: { runtime: 'automatic' } }, target: 'esnext' },
    }),
  esbuild: (f, map) => esbuild.transformSync(f.code, { loader: f.tsx ? 'tsx' : 'jsx', jsx: 'automatic', sourcemap: map, sourcefile: f.name }),
};

function usable(files) {
  const kept = [];
  const dropped = {};
  for (const f of files) {
    let ok = true;
    for (const [name, run] of Object.entries(TOOLS)) {
      try {
        run(f, true);
      } catch (e) {
        dropped[name] = (dropped[name] || 0) + 1;
        ok = false;
        break;
      }
    }
    if (ok) kept.push(f);
  }
  return { kept, dropped };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

function timeCorpus(files, run, map) {
  const start = performance.now();
  for (const f of files) run(f, map);
  return performance.now() - start;
}

// transformFiles over the whole corpus on 1, 2, 4 and 8 threads (--threads 1,2,4,8), beside
// single calls over the same files: median of interleaved rounds. Beside the wall time: the
// process's CPU time, the throughput per CPU-second, the time the JavaScript thread was busy (the
// batch's serial part: reading the sources, making the results; the event loop's active time)
// and the page faults per file, which a busy machine disturbs far less than the wall time. When the MB per CPU-second stays flat from one
// thread to eight, the threads do not slow each other down (no shared counter, lock, allocator or
// memory bandwidth limit) and the wall time would shrink with the thread count on idle cores;
// when the wall time stops shrinking while they stay flat, the threads wait for cores.
async function batchScaling(files, bytes) {
  const inputs = [];
  for (let copy = 0; copy < COPIES; copy++) {
    for (const f of files) inputs.push({ code: f.code, filename: COPIES === 1 ? f.name : f.name.replace(/(\.[a-z]+)$/, `.${copy}$1`) });
  }
  bytes *= COPIES;
  const options = { moduleName: 'r-dom', sourceMap: BATCH_MAPS };
  const counts = THREADS;
  const keys = ['single', ...counts];
  const samples = Object.fromEntries(keys.map((k) => [k, { ms: [], cpu: [], faults: [], js: [] }]));
  const once = async (key) => {
    if (key === 'single') {
      for (const f of inputs) transform(f.code, { ...options, filename: f.filename });
      return;
    }
    const results = await transformFiles(inputs, { ...options, threads: key });
    if (results.some((r) => r instanceof Error)) throw new Error('a file failed in the batch');
  };
  for (const key of keys) await once(key);
  for (let round = 0; round < ROUNDS; round++) {
    for (let k = 0; k < keys.length; k++) {
      const key = keys[(round + k) % keys.length];
      const start = performance.now();
      const used = process.resourceUsage();
      const loop = performance.eventLoopUtilization();
      await once(key);
      const ms = performance.now() - start;
      const after = process.resourceUsage();
      samples[key].js.push(performance.eventLoopUtilization(loop).active);
      samples[key].ms.push(ms);
      samples[key].cpu.push((after.userCPUTime + after.systemCPUTime - used.userCPUTime - used.systemCPUTime) / 1e3);
      samples[key].faults.push(after.minorPageFault - used.minorPageFault);
    }
  }
  const one = median(samples[counts[0]].ms);
  const os = require('node:os');
  console.log(
    `\ntransformFiles, ${BATCH_MAPS ? 'with' : 'no'} maps, ${inputs.length} files, ${(bytes / 1e6).toFixed(1)} MB (median of ${ROUNDS} rounds; ${os.availableParallelism()} cores here, load ${os.loadavg()[0].toFixed(1)})`,
  );
  for (const key of keys) {
    const { ms: times, cpu, faults, js } = samples[key];
    const ms = median(times);
    const cpuMs = median(cpu);
    const label = key === 'single' ? 'single calls' : `${String(key).padStart(2)} threads  `;
    const speedup = key === 'single' ? '     ' : `${(one / ms).toFixed(2)}x`;
    console.log(
      `  ${label}${ms.toFixed(1).padStart(8)} ms ${(bytes / 1e6 / (ms / 1e3)).toFixed(1).padStart(7)} MB/s  ${speedup}  ` +
        `CPU ${cpuMs.toFixed(1).padStart(6)} ms ${(bytes / 1e6 / (cpuMs / 1e3)).toFixed(1).padStart(6)} MB/CPU-s  ` +
        `JS thread ${median(js).toFixed(1).padStart(5)} ms  ${(median(faults) / inputs.length).toFixed(2)} faults/file`,
    );
  }
}

async function main() {
  const all = collect();
  const { kept: files, dropped } = usable(all);
  const bytes = files.reduce((n, f) => n + Buffer.byteLength(f.code), 0);
  console.log(`corpus: ${files.length} of ${all.length} files, ${(bytes / 1e6).toFixed(2)} MB (${files.filter((f) => f.tsx).length} TSX)`);
  if (Object.keys(dropped).length) console.log(`left out (first tool that refused): ${JSON.stringify(dropped)}`);

  if (BATCH_ONLY) {
    await batchScaling(files, bytes);
    return;
  }
  const names = Object.keys(TOOLS);
  const results = {};
  for (const map of [false, true]) {
    const times = Object.fromEntries(names.map((n) => [n, []]));
    for (const n of names) timeCorpus(files, TOOLS[n], map);  // warm-up
    for (let round = 0; round < ROUNDS; round++) {
      for (let k = 0; k < names.length; k++) {
        const n = names[(round + k) % names.length];
        times[n].push(timeCorpus(files, TOOLS[n], map));
      }
    }
    results[map ? 'with maps' : 'no maps'] = Object.fromEntries(names.map((n) => [n, median(times[n])]));
  }

  for (const [label, byTool] of Object.entries(results)) {
    console.log(`\n${label} (median of ${ROUNDS} rounds)`);
    for (const n of names) {
      const ms = byTool[n];
      const ratio = n === 'jsxc' ? '' : `  jsxc is ${(ms / byTool.jsxc).toFixed(2)}x as fast`;
      console.log(`  ${n.padEnd(14)} ${ms.toFixed(1).padStart(8)} ms  ${(bytes / 1e6 / (ms / 1e3)).toFixed(1).padStart(7)} MB/s${ratio}`);
    }
  }

  const small = {
    name: 'Small.jsx',
    tsx: false,
    code: 'export function Badge(props) {\n  return <span class="badge"><b>{props.count}</b> new {props.label}</span>;\n}\n',
  };
  small.code += '// ' + 'x'.repeat(Math.max(0, 200 - small.code.length - 4)) + '\n';
  console.log(`\nper call on a ${Buffer.byteLength(small.code)}-byte component (median of 5 runs of ${CALLS} calls)`);
  for (const n of names) {
    for (let i = 0; i < 1000; i++) TOOLS[n](small, false);
    const runs = [];
    for (let r = 0; r < 5; r++) {
      const start = performance.now();
      for (let i = 0; i < CALLS; i++) TOOLS[n](small, false);
      runs.push(((performance.now() - start) * 1e3) / CALLS);
    }
    console.log(`  ${n.padEnd(14)} ${median(runs).toFixed(2).padStart(7)} µs`);
  }

  await batchScaling(files, bytes);
}

main();
