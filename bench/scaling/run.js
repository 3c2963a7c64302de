'use strict';
// Parse time against the number of exports, declarations, imports and class members (1k, 10k and
// 100k of each): every bookkeeping structure of the parser must be linear, so the time per item
// stays flat as the count grows. Timed inside jsxc-native (`bench`: median of the iterations);
// with --instructions, counted instead: the instructions of `jsxc-native parse` under valgrind's
// callgrind, less those of an empty file (exact, and blind to a loaded machine and to caches).
//
//   node bench/scaling/run.js [--sizes 1000,10000,100000] [--iterations 5] [--instructions]

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { nativePath } = require('../../test/conformance/lib/native.js');

const args = process.argv.slice(2);
const flag = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const sizes = flag('--sizes', '1000,10000,100000').split(',').map(Number);
const iterations = flag('--iterations', '5');
const instructions = args.includes('--instructions');

// Instructions (callgrind's Ir) of parsing `file`.
function countInstructions(file) {
  const r = require('node:child_process').spawnSync('valgrind', ['--tool=callgrind', '--callgrind-out-file=/dev/null', nativePath(), 'parse', file], { encoding: 'utf8' });
  const m = /Collected : (\d+)/.exec(r.stderr || '');
  if (!m) throw new Error(`valgrind failed on ${file}: ${r.error || r.stderr}`);
  return Number(m[1]);
}

const repeat = (n, line) => Array.from({ length: n }, (_, i) => line(i)).join('\n') + '\n';

// Each shape: a file extension and the source for n items.
const SHAPES = {
  'export const': ['.js', (n) => repeat(n, (i) => `export const x${i} = y${i};`)],
  'export { x }': ['.js', (n) => repeat(n, (i) => `const x${i} = ${i};`) + repeat(n, (i) => `export { x${i} };`)],
  'export JSX icon': ['.jsx', (n) => repeat(n, (i) => `export const Icon${i} = (p) => <svg {...p}><path d="M${i}"/></svg>;`)],
  'export (.ts)': ['.ts', (n) => repeat(n, (i) => `export const x${i}: number = y${i};`)],
  'const': ['.js', (n) => repeat(n, (i) => `const x${i} = y${i};`)],
  'var, same name': ['.js', (n) => repeat(n, () => 'var x = 1;')],
  'function': ['.js', (n) => repeat(n, (i) => `function f${i}(a, b) { let c = a; return c + b; }`)],
  'import': ['.js', (n) => repeat(n, (i) => `import { a${i} } from "m${i}";`)],
  'class members': ['.js', (n) => `class C {\n${repeat(n, (i) => `  m${i}() { return this.#p${i}; }\n  #p${i} = ${i};`)}}\n`],
  'class members (.ts)': ['.ts', (n) => `class C {\n${repeat(n, (i) => `  private m${i}(): number { return this.#p${i}; }\n  #p${i} = ${i};`)}}\n`],
  'labels': ['.js', (n) => repeat(n, (i) => `l${i}: for (;;) break l${i};`)],
  // Blocks of 500 nested labels, each block holding a break to the outermost one.
  'labels, 500 deep': ['.js', (n) => repeat(n / 500, () => {
    let open = '';
    for (let d = 0; d < 500; d++) open += `l${d}: { break l0; `;
    return open + '} '.repeat(500);
  })],
};

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'jsxc-scaling-'));
const rows = [];
let baseline = 0;
if (instructions) {
  fs.writeFileSync(path.join(dir, 'empty.js'), '');
  baseline = countInstructions(path.join(dir, 'empty.js'));
}
for (const [shape, [ext, make]] of Object.entries(SHAPES)) {
  const row = { shape };
  for (const n of sizes) {
    const file = path.join(dir, `${shape.replace(/\W+/g, '_')}-${n}${ext}`);
    fs.writeFileSync(file, make(n));
    if (instructions) {
      row[n] = (countInstructions(file) - baseline) / 1e6;
      continue;
    }
    const out = JSON.parse(execFileSync(nativePath(), ['bench', '--iterations', iterations, file], { encoding: 'utf8', maxBuffer: 1 << 28 }));
    row[n] = out.files[0].parse_ms;
  }
  rows.push(row);
}

const fmt = (x) => (x >= 100 ? x.toFixed(0) : x >= 10 ? x.toFixed(1) : x.toFixed(2));
const unit = instructions ? 'M instr' : 'ms';
const head = ['shape', ...sizes.map((n) => `${n / 1000}k ${unit}`), ...sizes.slice(1).map((n, i) => `x${n / sizes[i]} ratio`)];
console.log(head.join(' | '));
for (const r of rows) {
  const ratios = sizes.slice(1).map((n, i) => (r[n] / r[sizes[i]]).toFixed(1));
  console.log([r.shape, ...sizes.map((n) => fmt(r[n])), ...ratios].join(' | '));
}
fs.rmSync(dir, { recursive: true, force: true });
