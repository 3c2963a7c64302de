// Collects fuzzing seeds from the repository: the JSX and TypeScript snippets of the native tests
// (C++ string literals) and of the JavaScript tests (string and template literals), the fixture
// and example files, and fuzz/seeds/. Each seed gets a last line, a comment of printable bytes
// that the fuzzers read their choices from (source type, options), so that the source in front
// of it reaches the parser whole.
//
//   node fuzz/make_seeds.mjs OUT_DIR
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join, extname } from 'node:path';

const root = new URL('..', import.meta.url).pathname;
const out = process.argv[2];
if (!out) {
  console.error('usage: node fuzz/make_seeds.mjs OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

function* files(dir, exts) {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) yield* files(path, exts);
    else if (exts.includes(extname(name))) yield path;
  }
}

// Worth a seed: something that looks like JSX or TypeScript, not a bare word.
const interesting = (s) => s.length >= 4 && /[<{(=]/.test(s);

function unescapeCpp(body) {
  return body.replace(/\\(x[0-9a-fA-F]{2}|u[0-9a-fA-F]{4}|.)/g, (_, e) => {
    if (e[0] === 'x' && e.length === 3) return String.fromCharCode(parseInt(e.slice(1), 16));
    if (e[0] === 'u' && e.length === 5) return String.fromCharCode(parseInt(e.slice(1), 16));
    return { n: '\n', t: '\t', r: '\r', 0: '\0' }[e] ?? e;
  });
}

function* cppStrings(text) {
  for (const m of text.matchAll(/R"([^(\s]*)\(([\s\S]*?)\)\1"/g)) yield m[2];
  // Adjacent literals ("a" "b") are one string in C++.
  for (const m of text.matchAll(/"((?:[^"\\\n]|\\.)*)"(?:\s*"((?:[^"\\\n]|\\.)*)")*/g)) {
    yield unescapeCpp(m[0].replace(/"\s*"/g, '').slice(1, -1));
  }
}

function* jsStrings(text) {
  for (const m of text.matchAll(/`((?:[^`\\$]|\\.|\$(?!\{))*)`/g)) yield m[1].replace(/\\(.)/g, '$1');
  for (const m of text.matchAll(/'((?:[^'\\\n]|\\.)*)'|"((?:[^"\\\n]|\\.)*)"/g)) {
    yield (m[1] ?? m[2]).replace(/\\n/g, '\n').replace(/\\(.)/g, '$1');
  }
}

const seeds = new Map();
function add(text) {
  if (!interesting(text) || text.length > 16384) return;
  const key = createHash('sha1').update(text).digest('hex');
  if (!seeds.has(key)) seeds.set(key, text);
}

for (const path of files(join(root, 'test/native'), ['.cc'])) for (const s of cppStrings(readFileSync(path, 'utf8'))) add(s);
for (const path of files(join(root, 'test/js'), ['.js', '.mjs'])) for (const s of jsStrings(readFileSync(path, 'utf8'))) add(s);
for (const dir of ['test/js', 'examples', 'fuzz/seeds']) {
  for (const path of files(join(root, dir), ['.jsx', '.tsx', '.ts', '.js', '.txt'])) add(readFileSync(path, 'utf8'));
}

// The choice bytes: printable, different for every seed, the same from run to run.
function trailer(key) {
  let bytes = '';
  for (let i = 0; bytes.length < 64; ++i) {
    for (const b of createHash('sha1').update(key + i).digest()) bytes += String.fromCharCode(0x21 + (b % 94));
  }
  return '\n//' + bytes.slice(0, 64).replace(/\*\//g, '*_');
}

for (const [key, text] of seeds) writeFileSync(join(out, key), text + trailer(key));
console.log(`${seeds.size} seeds in ${out}`);
