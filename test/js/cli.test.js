'use strict';
// bin/jsxc: what it writes, what it reports and how it exits, each case in a temporary folder.
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn, spawnSync } = require('node:child_process');
const { transform } = require('../../index.js');
const { wantsColor } = require('../../lib/cli_report.js');
const { outputGroups } = require('../../lib/cli_files.js');

const ROOT = path.join(__dirname, '..', '..');
const CLI = path.join(ROOT, 'bin', 'jsxc');
const { NO_COLOR, FORCE_COLOR, ...ENV } = process.env;
const run = (args, cwd = ROOT, extra = {}) =>
  spawnSync(process.execPath, [CLI, ...args], { cwd, encoding: 'utf8', env: { ...ENV, ...extra.env }, input: extra.input, uid: extra.uid, gid: extra.gid });

const made = [];
after(() => {
  for (const dir of made) fs.rmSync(dir, { recursive: true, force: true });
});

function tempTree(files = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'jsxc-cli-'));
  made.push(dir, `${dir}-out`);
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), text);
  }
  return dir;
}

// Every file below `dir` (links shown as "-> target"), sorted, with "/" separators.
function listing(dir) {
  const out = [];
  const walk = (d) => {
    for (const entry of fs.readdirSync(d, { withFileTypes: true })) {
      const full = path.join(d, entry.name);
      const rel = path.relative(dir, full).split(path.sep).join('/');
      if (entry.isSymbolicLink()) out.push(`${rel} -> ${fs.readlinkSync(full)}`);
      else if (entry.isDirectory()) walk(full);
      else out.push(rel);
    }
  };
  walk(dir);
  return out.sort();
}

const read = (dir, name) => fs.readFileSync(path.join(dir, name), 'utf8');
const SUMMARY = /\d+ files? compiled(, \d+ failed)? in \d+ ms\n$/;
const compiled = (code, filename, extra = {}) => transform(code, { moduleName: 'r', filename, typescript: 'strip', ...extra }).code;

test('compiles the example to stdout, with a summary on stderr', () => {
  const file = 'examples/greeting.jsx';
  const r = run([file, '--module-name', 'r-dom']);
  assert.equal(r.status, 0, r.stderr);
  assert.match(r.stderr, /^1 file compiled in \d+ ms\n$/);
  const expected = transform(fs.readFileSync(path.join(ROOT, file), 'utf8'), { moduleName: 'r-dom', filename: file }).code;
  assert.equal(r.stdout, expected);
  const quiet = run([file, '--module-name', 'r-dom', '--quiet']);
  assert.equal(quiet.stderr, '');
  assert.equal(quiet.stdout, expected);
});

test('a reader that stops early ends the run quietly', async () => {
  const files = {};
  for (let i = 0; i < 300; i++) files[`m${i}.jsx`] = `export const C = () => <div class="c${i}">{${i}}</div>;\n`;
  const dir = tempTree(files);
  const child = spawn(process.execPath, [CLI, '.', '--module-name', 'r'], { cwd: dir, env: ENV });
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
  });
  child.stdout.once('data', () => child.stdout.destroy());
  const status = await new Promise((resolve) => child.on('exit', resolve));
  assert.equal(status, 0, stderr);
  assert.doesNotMatch(stderr, /EPIPE|Error/);
});

test('compiles a folder into --out-dir, with maps', () => {
  const src = tempTree({
    'App.jsx': 'export const App = () => <main />;\n',
    'lib/util.ts': 'export const twice = (n: number): number => n * 2;\n',
    'lib/plain.js': 'export const one = 1;\n',
    'lib/types.d.ts': 'export type T = 1;\n',
    'notes.txt': 'not a source',
  });
  const out = path.join(src, '..', path.basename(src) + '-out');
  const r = run([src, '--out-dir', out, '--module-name', 'r-dom', '--source-map']);
  assert.equal(r.status, 0, r.stderr);
  assert.match(r.stderr, /^3 files compiled in \d+ ms\n$/);
  assert.deepEqual(listing(out), ['App.js', 'App.js.map', 'lib/plain.js', 'lib/plain.js.map', 'lib/util.js', 'lib/util.js.map']);

  // TypeScript is written as JavaScript, its types gone.
  const code = read(out, 'lib/util.js');
  assert.equal(code, 'export const twice = (n) => n * 2;\n//# sourceMappingURL=util.js.map\n');
  const map = JSON.parse(read(out, 'lib/util.js.map'));
  // The source, named relative to the map's folder.
  assert.equal(path.resolve(out, 'lib', map.sources[0]), path.join(src, 'lib/util.ts'));
  assert.deepEqual(map.sourcesContent, ['export const twice = (n: number): number => n * 2;\n']);
});

test('--source-map to stdout inlines the map', () => {
  const file = 'examples/greeting.jsx';
  const r = run([file, '--module-name', 'r-dom', '--source-map']);
  assert.equal(r.status, 0, r.stderr);
  const expected = transform(fs.readFileSync(path.join(ROOT, file), 'utf8'), { moduleName: 'r-dom', filename: file, sourceMap: true });
  const prefix = '//# sourceMappingURL=data:application/json;charset=utf-8;base64,';
  assert.ok(r.stdout.startsWith(expected.code));
  const comment = r.stdout.slice(expected.code.length).trim();
  assert.ok(comment.startsWith(prefix), comment);
  assert.equal(Buffer.from(comment.slice(prefix.length), 'base64').toString('utf8'), expected.map);
});

test('errors: file:line:column: message, the frame, and the summary; the other files are still compiled', () => {
  const dir = tempTree({
    'good.jsx': 'const a = <b />;\n',
    'bad.jsx': 'const a = 1;\nconst b = (;\n',
    'app.jsx': 'const a = 1;\nconst b = <div>\n\t<in.c />\n</div>;\n',
  });
  const r = run(['bad.jsx', 'good.jsx', 'app.jsx', '--module-name', 'r'], dir);
  assert.equal(r.status, 1);
  assert.equal(r.stdout, compiled('const a = <b />;\n', 'good.jsx'));
  const lines = r.stderr.split('\n');
  assert.deepEqual(lines.slice(0, 10), [
    'bad.jsx:2:12: Unexpected token `;`',
    '  1 | const a = 1;',
    '> 2 | const b = (;',
    '    |            ^',
    '  3 |',
    'app.jsx:3:2: GenericFailure, The object of a JSX member expression must be a valid identifier',
    '  2 | const b = <div>',
    '> 3 |     <in.c />',
    '    |     ^',
    '  4 | </div>;',
  ]);
  assert.match(lines[10], /^1 file compiled, 2 failed in \d+ ms$/);
  assert.equal(lines.length, 12);

  // Colour: asked for with --color, never with --no-color; no escape reaches the output otherwise.
  const colored = run(['bad.jsx', '--module-name', 'r', '--color'], dir);
  assert.ok(colored.stderr.startsWith('\x1b[1mbad.jsx:2:12:\x1b[22m \x1b[31mUnexpected token `;`\x1b[39m\n'), colored.stderr);
  assert.ok(colored.stderr.includes('\x1b[31m>\x1b[39m\x1b[2m 2 |\x1b[22m const b = (;\n'), colored.stderr);
  assert.ok(colored.stderr.includes('\x1b[2m    |\x1b[22m\x1b[31m            ^\x1b[39m\n'), colored.stderr);
  for (const args of [['--no-color'], ['--color', '--no-color'], []]) {
    assert.doesNotMatch(run(['bad.jsx', '--module-name', 'r', ...args], dir).stderr, /\x1b/, args.join(' '));
  }
  // --quiet drops the summary, never an error.
  assert.equal(run(['bad.jsx', '--module-name', 'r', '-q'], dir).stderr, lines.slice(0, 5).join('\n') + '\n');
});

test('colour goes to terminals unless NO_COLOR is set; the flags decide first', () => {
  const tty = { isTTY: true };
  const pipe = { isTTY: false };
  const rows = [
    [undefined, tty, {}, true],
    [undefined, pipe, {}, false],
    [undefined, tty, { NO_COLOR: '1' }, false],
    [undefined, tty, { NO_COLOR: '' }, true],
    [false, tty, {}, false],
    [true, pipe, { NO_COLOR: '1' }, true],
  ];
  for (const [flag, stream, env, expected] of rows) assert.equal(wantsColor(flag, stream, env), expected, JSON.stringify([flag, stream, env]));
});

test('a name with control characters is shown escaped', () => {
  const dir = tempTree({ 'a\x1b[31mb.jsx': 'let a = (;\n' });
  const r = run(['a\x1b[31mb.jsx', '--module-name', 'r'], dir);
  assert.equal(r.status, 1);
  assert.ok(r.stderr.startsWith('a\\x1b[31mb.jsx:1:10: Unexpected token `;`\n'), r.stderr);
});

// What the out dir must never do: write over an input, merge two inputs into one output, follow a
// link, escape the out dir, or compile its own earlier output.
test('writes: inputs, collisions, relative paths, links', async (t) => {
  await t.test('the out dir is the source folder: no input is written over', () => {
    const dir = tempTree({ 'src/a.js': 'export const a = 1;\n', 'src/b.jsx': 'export const b = <b />;\n' });
    const r = run(['src', '-o', 'src', '--module-name', 'r'], dir);
    assert.equal(r.status, 1);
    assert.equal(read(dir, 'src/a.js'), 'export const a = 1;\n');
    assert.equal(read(dir, 'src/b.js'), compiled('export const b = <b />;\n', 'src/b.jsx'));
    assert.match(r.stderr, /^src\/a\.js: not written: src\/a\.js is an input; it is not written over\n1 file compiled, 1 failed in \d+ ms\n$/);
  });

  await t.test('a second name of an input in the out dir is an input too', () => {
    const dir = tempTree({ 'src/x.js': 'export const x = 1;\n' });
    fs.mkdirSync(path.join(dir, 'out'));
    fs.linkSync(path.join(dir, 'src/x.js'), path.join(dir, 'out/x.js'));
    const r = run(['src', '-o', 'out', '--module-name', 'r'], dir);
    assert.equal(r.status, 1);
    assert.match(r.stderr, /^src\/x\.js: not written: out\/x\.js is an input; it is not written over\n/);
    assert.equal(read(dir, 'src/x.js'), 'export const x = 1;\n');
  });

  await t.test('four inputs, one output: none is written, all are named', () => {
    const dir = tempTree({ 'a.js': 'a;\n', 'a.jsx': 'a;\n', 'a.ts': 'a;\n', 'a.tsx': 'a;\n', 'b.jsx': 'export const b = <b />;\n' });
    const r = run(['.', '-o', 'out', '--module-name', 'r'], dir);
    assert.equal(r.status, 1);
    assert.deepEqual(listing(path.join(dir, 'out')), ['b.js']);
    assert.match(r.stderr, /^out\/a\.js: a\.js, a\.jsx, a\.ts and a\.tsx would all be written here; none of them is\n1 file compiled, 4 failed in \d+ ms\n$/);
  });

  await t.test('outputs that differ only in case collide where the file system folds case', () => {
    const inputs = [{ target: 'App.js' }, { target: 'app.js' }, { target: 'b.js' }];
    const groups = (folds) => [...outputGroups(inputs, () => folds).values()].map((list) => list.map((input) => input.target));
    assert.deepEqual(groups(true), [['App.js', 'app.js'], ['b.js']]);
    assert.deepEqual(groups(false), [['App.js'], ['app.js'], ['b.js']]);
    // Here (a file system that keeps case apart) both are written.
    const dir = tempTree({ 'App.jsx': 'export const A = <a />;\n', 'app.js': 'export const a = 1;\n' });
    const r = run(['.', '-o', 'out', '--module-name', 'r'], dir);
    const folds = fs.existsSync(path.join(dir, 'APP.JSX'));
    assert.equal(r.status, folds ? 1 : 0, r.stderr);
    assert.deepEqual(listing(path.join(dir, 'out')), folds ? [] : ['App.js', 'app.js']);
  });

  await t.test('files named one by one keep their paths below their common folder', () => {
    const dir = tempTree({ 'a/x.jsx': 'export const a = <a />;\n', 'b/x.jsx': 'export const b = <b />;\n', 'b/deep/y.ts': 'export const y: number = 1;\n' });
    const r = run(['a/x.jsx', 'b/x.jsx', 'b/deep/y.ts', '-o', 'out', '--module-name', 'r'], dir);
    assert.equal(r.status, 0, r.stderr);
    assert.deepEqual(listing(path.join(dir, 'out')), ['a/x.js', 'b/deep/y.js', 'b/x.js']);
    assert.equal(read(dir, 'out/b/x.js'), compiled('export const b = <b />;\n', 'b/x.jsx'));
    // One file keeps its own name, and files outside the working folder do not climb out of the out dir.
    const single = run(['a/x.jsx', '-o', 'one', '--module-name', 'r'], path.join(dir, 'b'));
    assert.equal(single.status, 1);  // no such file below b/
    const outside = run(['../a/x.jsx', '-o', 'one', '--module-name', 'r'], path.join(dir, 'b'));
    assert.equal(outside.status, 0, outside.stderr);
    assert.deepEqual(listing(path.join(dir, 'b/one')), ['x.js']);
  });

  await t.test('a link to a folder in the out dir is not written through', () => {
    const dir = tempTree({ 'src/lib/util.jsx': 'export const u = <u />;\n', 'src/App.jsx': 'export const A = <a />;\n', 'elsewhere/keep.txt': 'keep' });
    fs.mkdirSync(path.join(dir, 'out'));
    fs.symlinkSync(path.join(dir, 'elsewhere'), path.join(dir, 'out/lib'));
    const r = run(['src', '-o', 'out', '--module-name', 'r'], dir);
    assert.equal(r.status, 1);
    assert.deepEqual(listing(path.join(dir, 'elsewhere')), ['keep.txt']);
    assert.deepEqual(listing(path.join(dir, 'out')), ['App.js', `lib -> ${path.join(dir, 'elsewhere')}`]);
    assert.match(r.stderr, /^src\/lib\/util\.jsx: not written: out\/lib is a symbolic link; nothing is written through it\n/);
  });

  await t.test('a link or a hard link at the output name is replaced, its target left alone', () => {
    const dir = tempTree({ 'src/App.jsx': 'export const A = <a />;\n', 'src/B.jsx': 'export const B = <b />;\n', 'keep.js': 'keep\n', 'keep2.js': 'keep2\n' });
    fs.mkdirSync(path.join(dir, 'out'));
    fs.symlinkSync(path.join(dir, 'keep.js'), path.join(dir, 'out/App.js'));
    fs.linkSync(path.join(dir, 'keep2.js'), path.join(dir, 'out/B.js'));
    const r = run(['src', '-o', 'out', '--module-name', 'r'], dir);
    assert.equal(r.status, 0, r.stderr);
    assert.equal(read(dir, 'keep.js'), 'keep\n');
    assert.equal(read(dir, 'keep2.js'), 'keep2\n');
    assert.equal(read(dir, 'out/App.js'), compiled('export const A = <a />;\n', 'src/App.jsx'));
    assert.equal(read(dir, 'out/B.js'), compiled('export const B = <b />;\n', 'src/B.jsx'));
    assert.deepEqual(listing(path.join(dir, 'out')), ['App.js', 'B.js']);
  });

  await t.test('the out dir inside the folder is not compiled again', () => {
    const dir = tempTree({ 'App.jsx': 'export const A = <a />;\n', 'lib/u.js': 'export const u = 1;\n' });
    for (let i = 0; i < 3; i++) {
      const r = run(['.', '-o', 'dist', '--module-name', 'r'], dir);
      assert.equal(r.status, 0, r.stderr);
      assert.match(r.stderr, /^2 files compiled in/);
    }
    assert.deepEqual(listing(path.join(dir, 'dist')), ['App.js', 'lib/u.js']);
  });
});

test('interrupted runs leave whole files: code before its map, no temporary files', async () => {
  const makeTree = (count) => {
    const files = {};
    for (let i = 0; i < count; i++) files[`src/m${String(i).padStart(5, '0')}.jsx`] = Array.from({ length: 20 }, (_, j) => `export const C${j} = () => <div class="c${i}">{${j}}</div>;\n`).join('');
    return { files, dir: tempTree(files) };
  };
  // Interrupted as soon as the first output exists (or never, when the run ends first).
  const interruptAtFirstMap = (dir) => {
    const child = spawn(process.execPath, [CLI, 'src', '-o', 'out', '--module-name', 'r', '--source-map'], { cwd: dir, env: ENV });
    const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
    const poll = setInterval(() => {
      if (fs.existsSync(path.join(dir, 'out')) && fs.readdirSync(path.join(dir, 'out')).some((f) => f.endsWith('.map'))) {
        clearInterval(poll);
        child.kill('SIGINT');
      }
    }, 1);
    return exited.finally(() => clearInterval(poll));
  };
  // A run that ends before the interrupt reaches it (a loaded machine delays the poll) shows
  // nothing: it is tried again on a tree twice as large.
  let count = 1500, files, dir, status;
  for (;;) {
    ({ files, dir } = makeTree(count));
    status = await interruptAtFirstMap(dir);
    if (status !== 0 || count >= 12000) break;
    count *= 2;
  }
  const written = fs.readdirSync(path.join(dir, 'out'));
  assert.deepEqual(written.filter((f) => !/^m\d{5}\.js(\.map)?$/.test(f)), [], 'no temporary file is left');
  for (const f of written.filter((name) => name.endsWith('.js'))) {
    const source = files[`src/${f.replace(/\.js$/, '.jsx')}`];
    const expected = transform(source, { moduleName: 'r', filename: `src/${f}x`, sourceMap: true, typescript: 'strip' });
    assert.equal(read(dir, `out/${f}`), `${expected.code}//# sourceMappingURL=${f}.map\n`, f);
    assert.ok(written.includes(`${f}.map`), `${f} has its map`);
  }
  // It stopped between two files, with the interrupt's status.
  assert.equal(status, 130);
  assert.ok(written.length < 2 * count, String(written.length));

  // Killed outright, a run leaves every output whole or absent (and at most a hidden temporary file).
  const killed = spawn(process.execPath, [CLI, 'src', '-o', 'out2', '--module-name', 'r'], { cwd: dir, env: ENV });
  const gone = new Promise((resolve) => killed.on('exit', resolve));
  const watch = setInterval(() => {
    if (fs.existsSync(path.join(dir, 'out2')) && fs.readdirSync(path.join(dir, 'out2')).length > 100) killed.kill('SIGKILL');
  }, 1);
  await gone;
  clearInterval(watch);
  const outputs = fs.readdirSync(path.join(dir, 'out2')).filter((f) => !/^\.jsxc-\d+-\d+\.tmp$/.test(f));
  assert.ok(outputs.length < count, String(outputs.length));
  for (const f of outputs) assert.equal(read(dir, `out2/${f}`), compiled(files[`src/${f}x`], `src/${f}x`), f);
});

test('missing inputs and unreadable folders are reported, and the rest is compiled', (t) => {
  // As root every folder is readable: the run then takes an ordinary user's identity, if that user
  // can run the package from where it is.
  const asUser = process.getuid && process.getuid() === 0 ? { uid: 65534, gid: 65534 } : {};
  if (asUser.uid !== undefined) {
    const probe = spawnSync(process.execPath, ['-e', `require(${JSON.stringify(path.join(ROOT, 'index.js'))}); require(${JSON.stringify(CLI)})`], { ...asUser, cwd: os.tmpdir() });
    if (probe.status !== 0 && probe.status !== 2) return t.skip('running as root, and no other user can read the package');
  }
  const dir = tempTree({ 'src/ok.jsx': 'export const A = <a />;\n', 'src/locked/x.jsx': 'x;\n', 'other.jsx': 'export const B = <b />;\n' });
  fs.chmodSync(path.join(dir, 'src/locked'), 0o000);
  if (asUser.uid !== undefined) {
    fs.chmodSync(dir, 0o777);
    for (const d of ['src']) fs.chmodSync(path.join(dir, d), 0o777);
  }
  try {
    const r = run(['src', 'missing.jsx', 'other.jsx', '-o', path.join(os.tmpdir(), path.basename(dir) + '-out'), '--module-name', 'r'], dir, asUser);
    assert.equal(r.status, 1, r.stderr);
    const lines = r.stderr.split('\n');
    assert.deepEqual(lines.slice(0, 2).sort(), ['missing.jsx: no such file or folder', 'src/locked: cannot read folder: permission denied']);
    assert.match(lines[2], /^2 files compiled, 2 failed in \d+ ms$/);
    assert.deepEqual(listing(path.join(os.tmpdir(), path.basename(dir) + '-out')), ['ok.js', 'other.js']);
  } finally {
    fs.chmodSync(path.join(dir, 'src/locked'), 0o755);
  }
});

test('options are checked once, before any file: exit 2, one usage line and the hint', () => {
  const dir = tempTree({
    'a.jsx': 'const a = <a />;\n',
    'b.jsx': 'const b = <b />;\n',
    'typed.json': '{"moduleName": "r", "dev": "yes"}',
    'unknown.json': '{"moduleName": "r", "sourcemap": true}',
    'named.json': '{"moduleName": "r", "filename": "x.jsx"}',
    'list.json': '[]',
    'broken.json': '{',
  });
  const tail = ['Usage: jsxc [options] <file|folder>...  (- reads stdin)', 'Run "jsxc --help" to see every option.', ''];
  const keys = 'moduleName, generate, hydratable, dev, sourceMap, contextToCustomElements, delegateEvents, delegatedEvents, omitQuotes, omitAttributeSpacing, inlineStyles, effectWrapper, wrapConditionals, memoWrapper, staticMarker, omitNestedClosingTags, omitLastClosingTag, builtIns, renderers, typescript';
  const rows = [
    [['a.jsx', 'b.jsx', '-o', 'out', '--module-name', 'r', '--generate', 'DOM'], 'The @korvane/jsx-compiler backend implements DOM, SSR, universal, and dynamic modes only'],
    [['a.jsx', 'b.jsx'], '--module-name is required: the module the generated code imports its helpers from'],
    [['a.jsx', '--options', 'typed.json'], 'Expected a boolean, got string on TransformOptions.dev'],
    [['a.jsx', '--options', 'unknown.json'], `--options unknown.json: unknown key "sourcemap" (did you mean "sourceMap"?); valid keys: ${keys}`],
    [['a.jsx', '--options', 'named.json'], `--options named.json: unknown key "filename" (each input is named by its own path); valid keys: ${keys}`],
    [['a.jsx', '--options', 'list.json'], '--options list.json: expected a JSON object'],
    [['a.jsx', '--options', 'missing.json'], '--options missing.json: no such file or folder'],
    [['a.jsx', '--module-name', 'r', '--typescript', 'remove'], 'The typescript option must be "preserve" or "strip"'],
    [['a.jsx', '--module-name', 'r', '--renderers', '{'], null],
    [['a.jsx', '--options', 'broken.json'], null],
    [['--bogus', 'a.jsx'], 'unknown option --bogus'],
    [['a.jsx', '--module-name'], 'option --module-name needs a value'],
    [['--module-name', 'r'], 'no input files'],
    [['a.jsx', '--module-name', 'r', '--watch'], '--watch needs --out-dir'],
    [['-', 'a.jsx', '--module-name', 'r'], '- (stdin) cannot be combined with other inputs'],
    [['a.jsx', '--module-name', 'r', '--filename', 'x.tsx'], '--filename names the source read from stdin (-)'],
    [['a.jsx', '--module-name', 'r', '-o', 'a.jsx'], '--out-dir a.jsx: not a folder'],
  ];
  for (const [args, message] of rows) {
    const r = run(args, dir);
    assert.equal(r.status, 2, args.join(' '));
    const lines = r.stderr.split('\n');
    assert.equal(lines.length, 4, r.stderr);
    if (message) assert.equal(lines[0], `jsxc: ${message}`, args.join(' '));
    else assert.match(lines[0], /^jsxc: --(renderers|options broken\.json): .*JSON/);
    assert.deepEqual(lines.slice(1), tail);
    assert.equal(r.stdout, '');
    assert.equal(fs.existsSync(path.join(dir, 'out')), false, `${args.join(' ')}: nothing is written`);
    assert.equal(fs.existsSync(path.join(dir, 'a.js')), false);
  }
});

test('sourceMappingURL: the name is encoded, and the input\'s own comment is dropped', () => {
  const name = 'a\nalert(1) #.jsx';
  const dir = tempTree({
    [name]: 'export const a = <a />;\n',
    'own.jsx': 'export const b = <b />;\n//# sourceMappingURL=own.js.map\n',
    'block.jsx': 'export const c = 1;\n/*# sourceMappingURL=data:application/json;base64,e30= */\n',
    'kept.js': 'export const t = `\n//# sourceMappingURL=in-a-string.map`;\n',
  });
  const r = run(['.', '-o', 'out', '--module-name', 'r', '--source-map'], dir);
  assert.equal(r.status, 0, r.stderr);
  const code = read(dir, 'out/a\nalert(1) #.js');
  assert.ok(code.endsWith('\n//# sourceMappingURL=a%0Aalert(1)%20%23.js.map\n'), code);
  assert.doesNotMatch(code, /^alert/m);
  assert.ok(fs.existsSync(path.join(dir, 'out/a\nalert(1) #.js.map')));
  for (const [file, source] of [['own', 'export const b = <b />;\n'], ['block', 'export const c = 1;\n']]) {
    const out = read(dir, `out/${file}.js`);
    assert.equal(out.match(/sourceMappingURL/g).length, 1, out);
    assert.equal(out, `${compiled(source, `${file}.jsx`)}//# sourceMappingURL=${file}.js.map\n`);
  }
  // Text of a template literal is no comment.
  assert.ok(read(dir, 'out/kept.js').includes('//# sourceMappingURL=in-a-string.map`;\n//# sourceMappingURL=kept.js.map\n'));
  // Without maps the input's comment goes too.
  const plain = run(['own.jsx', '--module-name', 'r', '-q'], dir);
  assert.equal(plain.stdout, compiled('export const b = <b />;\n', 'own.jsx'));
});

test('--version, stdin, TypeScript inputs', () => {
  const version = run(['--version']);
  assert.equal(version.status, 0);
  assert.equal(version.stdout, `${require('../../package.json').version}\n`);

  const tsx = 'const n: number = 1;\nexport const A = (p: { x: string }) => <p>{p.x as string}</p>;\n';
  const fromStdin = run(['-', '--filename', 'src/A.tsx', '--module-name', 'r'], ROOT, { input: tsx });
  assert.equal(fromStdin.status, 0, fromStdin.stderr);
  assert.equal(fromStdin.stdout, compiled(tsx, 'src/A.tsx'));
  // Without --filename the source is read as .tsx and errors are named <stdin>.
  assert.equal(run(['-', '--module-name', 'r'], ROOT, { input: tsx }).stdout, compiled(tsx, undefined));
  const bad = run(['-', '--module-name', 'r'], ROOT, { input: 'let a = (;' });
  assert.equal(bad.status, 1);
  assert.ok(bad.stderr.startsWith('<stdin>:1:10: Unexpected token `;`\n> 1 | let a = (;\n'), bad.stderr);
  const named = run(['-', '--filename', 'x.tsx', '--module-name', 'r'], ROOT, { input: 'let a = (;' });
  assert.ok(named.stderr.startsWith('x.tsx:1:10: '), named.stderr);

  // .ts and .tsx lose their types and become .js; with --typescript preserve they stay TypeScript.
  const dir = tempTree({ 'A.tsx': tsx, 'b.ts': 'export const b: number = 2;\n', 'c.mts': 'export const c: number = 3;\n' });
  const r = run(['.', '-o', 'out', '--module-name', 'r'], dir);
  assert.equal(r.status, 0, r.stderr);
  assert.deepEqual(listing(path.join(dir, 'out')), ['A.js', 'b.js']);
  assert.equal(read(dir, 'out/b.js'), 'export const b = 2;\n');
  assert.equal(read(dir, 'out/A.js'), compiled(tsx, 'A.tsx'));
  const explicit = run(['c.mts', '-o', 'out', '--module-name', 'r'], dir);
  assert.equal(explicit.status, 0, explicit.stderr);
  assert.equal(read(dir, 'out/c.mjs'), 'export const c = 3;\n');
  const kept = run(['A.tsx', 'b.ts', '-o', 'typed', '--module-name', 'r', '--typescript', 'preserve'], dir);
  assert.equal(kept.status, 0, kept.stderr);
  assert.deepEqual(listing(path.join(dir, 'typed')), ['A.ts', 'b.ts']);
  assert.equal(read(dir, 'typed/b.ts'), 'export const b: number = 2;\n');
});

test('--watch compiles changed files again and reports errors without exiting', async () => {
  const dir = tempTree({ 'src/App.jsx': 'export const A = <a />;\n', 'src/B.jsx': 'export const B = <b />;\n' });
  const child = spawn(process.execPath, [CLI, 'src', '-o', 'out', '--module-name', 'r', '--watch'], { cwd: dir, env: ENV });
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
  });
  // Resolves once what was printed since the last wait matches `pattern`.
  let from = 0;
  const waitFor = async (pattern) => {
    for (let waited = 0; !pattern.test(stderr.slice(from)); waited += 20) {
      if (waited > 10000) throw new Error(`timed out waiting for ${pattern}: ${stderr}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    const text = stderr.slice(from);
    from = stderr.length;
    return text;
  };
  try {
    assert.match(await waitFor(/files compiled in \d+ ms\n$/), /^2 files compiled in \d+ ms\n$/);
    fs.writeFileSync(path.join(dir, 'src/App.jsx'), 'export const A = (;\n');
    const failure = await waitFor(/1 failed in \d+ ms\n$/);
    assert.match(failure, /^src\/App\.jsx:1:19: Unexpected token `;`\n> 1 \| export const A = \(;\n/);
    assert.match(failure, /\n0 files compiled, 1 failed in \d+ ms\n$/);
    fs.writeFileSync(path.join(dir, 'src/App.jsx'), 'export const A = <i />;\n');
    fs.writeFileSync(path.join(dir, 'src/New.jsx'), 'export const N = <n />;\n');
    await waitFor(/2 files compiled in \d+ ms\n$/);
    assert.equal(read(dir, 'out/App.js'), compiled('export const A = <i />;\n', 'src/App.jsx'));
    assert.equal(read(dir, 'out/New.js'), compiled('export const N = <n />;\n', 'src/New.jsx'));
    // A collision stops both files; once it is gone, the file that did not change is written again.
    fs.writeFileSync(path.join(dir, 'src/New.js'), 'export const n = 1;\n');
    assert.match(await waitFor(/failed in \d+ ms\n$/), /^out\/New\.js: src\/New\.js and src\/New\.jsx would both be written here; neither is\n/);
    fs.rmSync(path.join(dir, 'out/New.js'));
    fs.rmSync(path.join(dir, 'src/New.js'));
    await waitFor(/1 file compiled in \d+ ms\n$/);
    assert.equal(read(dir, 'out/New.js'), compiled('export const N = <n />;\n', 'src/New.jsx'));
    assert.equal(child.exitCode, null, 'still running');
  } finally {
    child.kill('SIGINT');
    await new Promise((resolve) => child.on('exit', resolve));
  }
});

test('--watch removes the outputs it wrote for inputs that are gone, and nothing else', async () => {
  const dir = tempTree({
    'src/A.jsx': 'export const A = <a />;\n',
    'src/B.jsx': 'export const B = <b />;\n',
    'src/C.jsx': 'export const C = <c />;\n',
    'out/Mine.js': 'mine\n',
  });
  const child = spawn(process.execPath, [CLI, 'src', '-o', 'out', '--module-name', 'r', '--source-map', '--watch'], { cwd: dir, env: ENV });
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
  });
  const until = async (done, what) => {
    for (let waited = 0; !done(); waited += 20) {
      if (waited > 10000) throw new Error(`timed out waiting for ${what}: ${stderr}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  };
  const exists = (name) => fs.existsSync(path.join(dir, name));
  try {
    await until(() => /3 files compiled in \d+ ms\n/.test(stderr), 'the first pass');
    assert.ok(exists('out/B.js') && exists('out/B.js.map'));
    // A deleted input takes its output and map along.
    fs.rmSync(path.join(dir, 'src/B.jsx'));
    // Each condition names every file the step touches: the watch removes and writes them one by one.
    await until(() => !exists('out/B.js') && !exists('out/B.js.map'), 'out/B.js and its map to go');
    // An output changed since the watch wrote it is someone else's now: it stays.
    fs.writeFileSync(path.join(dir, 'out/C.js'), 'edited by hand\n');
    fs.rmSync(path.join(dir, 'src/C.jsx'));
    // A renamed input: the old output goes, the new one comes.
    fs.renameSync(path.join(dir, 'src/A.jsx'), path.join(dir, 'src/D.jsx'));
    // C.js stays; its map is still the one the watch wrote, so it goes.
    await until(
      () => exists('out/D.js') && exists('out/D.js.map') && !exists('out/A.js') && !exists('out/A.js.map') && !exists('out/C.js.map'),
      'out/D.js in place of out/A.js, and out/C.js.map to go',
    );
    assert.equal(read(dir, 'out/C.js'), 'edited by hand\n');
    assert.equal(read(dir, 'out/Mine.js'), 'mine\n');
    assert.deepEqual(listing(path.join(dir, 'out')), ['C.js', 'D.js', 'D.js.map', 'Mine.js']);
    assert.equal(child.exitCode, null, 'still running');
  } finally {
    child.kill('SIGINT');
    await new Promise((resolve) => child.on('exit', resolve));
  }
});

test('every flag sets its option', () => {
  const rows = [
    [['--module-name', 'm', '--generate', 'ssr'], { moduleName: 'm', generate: 'ssr' }],
    [['--hydratable', '--dev', '--source-map', '--omit-nested-closing-tags'], { hydratable: true, dev: true, sourceMap: true, omitNestedClosingTags: true }],
    [['--no-context-to-custom-elements', '--no-delegate-events', '--no-omit-quotes', '--no-omit-attribute-spacing'],
      { contextToCustomElements: false, delegateEvents: false, omitQuotes: false, omitAttributeSpacing: false }],
    [['--no-inline-styles', '--no-effect-wrapper', '--no-wrap-conditionals', '--no-memo-wrapper', '--no-omit-last-closing-tag'],
      { inlineStyles: false, effectWrapper: false, wrapConditionals: false, memoWrapper: false, omitLastClosingTag: false }],
    [['--delegated-events', 'pointerdown, focusin', '--built-ins', 'For,Show', '--static-marker', '@once'],
      { delegatedEvents: ['pointerdown', 'focusin'], builtIns: ['For', 'Show'], staticMarker: '@once' }],
    [['--renderers', '[{"name":"dom","elements":["div"]}]'], { renderers: [{ name: 'dom', elements: ['div'] }] }],
    [['--typescript', 'preserve'], { typescript: 'preserve' }],
  ];
  for (const [args, options] of rows) {
    const r = run(['--print-options', ...args]);
    assert.equal(r.status, 0, r.stderr);
    assert.deepEqual(JSON.parse(r.stdout), options, args.join(' '));
  }
});

test('--options reads a JSON file, and flags override it', () => {
  const dir = tempTree({ 'options.json': JSON.stringify({ moduleName: 'from-file', dev: true, builtIns: ['For'] }) });
  const r = run(['--print-options', '--options', path.join(dir, 'options.json'), '--module-name', 'from-flag', '--no-dev']);
  assert.equal(r.status, 0, r.stderr);
  assert.deepEqual(JSON.parse(r.stdout), { moduleName: 'from-flag', dev: false, builtIns: ['For'] });
});
