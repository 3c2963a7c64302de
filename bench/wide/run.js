// Output size and transform time for one element with many children, in "dom" mode: 10, 100,
// 1,000 and 10,000 siblings of a few shapes. Each figure is the median of the rounds; bytes per
// sibling stay flat when the output grows linearly with the input.
//
//   node bench/wide/run.js [--rounds 7] [--max 10000] [--addon path/to/index.js]
'use strict';
// --addon PATH measures another build of the add-on (for a before/after comparison).
const addonAt = process.argv.indexOf('--addon');
const { transform } = addonAt > 0 ? require(require('path').resolve(process.argv[addonAt + 1])) : require('../../index.js');

const flag = (name) => (process.argv.indexOf(name) > 0 ? process.argv[process.argv.indexOf(name) + 1] : undefined);
const rounds = Number(flag('--rounds')) || 7;
const max = Number(flag('--max')) || 10000;

const shapes = {
  // every sibling dynamic: each needs its own node reference
  'li class={c()}': (n) => `<ul>${'<li class={c()}>x</li>'.repeat(n)}</ul>`,
  'b onClick={f}': (n) => `<div>${'<b onClick={f}/>'.repeat(n)}</div>`,
  // an insert first, then the references that must be taken before it
  'Comp + li title={t()}': (n) => `<ul><Comp/>${'<li title={t()}/>'.repeat(n)}</ul>`,
  // dynamic children between static siblings: markers after the first insert
  'i + {x()}': (n) => `<p>${'<i/>{x()}'.repeat(n)}</p>`,
};

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
}

const rows = [];
for (const [name, make] of Object.entries(shapes)) {
  for (const n of [10, 100, 1000, 10000].filter((n) => n <= max)) {
    const source = `const v = ${make(n)};\n`;
    let bytes = 0;
    const times = [];
    for (let r = 0; r < rounds; ++r) {
      const start = process.hrtime.bigint();
      const { code } = transform(source, { moduleName: 'r-dom', filename: 'wide.jsx' });
      times.push(Number(process.hrtime.bigint() - start) / 1e6);
      bytes = Buffer.byteLength(code);
    }
    rows.push({ shape: name, siblings: n, 'input bytes': source.length, 'output bytes': bytes, 'bytes/sibling': +(bytes / n).toFixed(1), 'ms (median)': +median(times).toFixed(3) });
  }
}
console.table(rows);
