'use strict';
// bin/jsxc: the example, a folder, the flags, and errors with their position.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { transform } = require('../../index.js');

const ROOT = path.join(__dirname, '..', '..');
const CLI = path.join(ROOT, 'bin', 'jsxc');
const run = (args, cwd = ROOT) => spawnSync(process.execPath, [CLI, ...args], { cwd, encoding: 'utf8' });

function tempTree(files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'jsxc-cli-'));
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), text);
  }
  return dir;
}

test('compiles the example to stdout', () => {
  const file = 'examples/greeting.jsx';
  const r = run([file, '--module-name', 'r-dom']);
  assert.equal(r.status, 0, r.stderr);
  assert.equal(r.stderr, '');
  const expected = transform(fs.readFileSync(path.join(ROOT, file), 'utf8'), { moduleName: 'r-dom', filename: file }).code;
  assert.equal(r.stdout, expected);
});

test('compiles a folder into --out-dir, with maps', () => {
  const src = tempTree({
    'App.jsx': 'export const App = () => <main />;\n',
    'lib/util.ts': 'export const twice = (n) => n * 2;\n',
    'lib/plain.js': 'export const one = 1;\n',
    'lib/types.d.ts': 'export type T = 1;\n',
    'notes.txt': 'not a source',
  });
  const out = path.join(src, '..', path.basename(src) + '-out');
  const r = run([src, '--out-dir', out, '--module-name', 'r-dom', '--source-map']);
  assert.equal(r.status, 0, r.stderr);
  const listed = fs.readdirSync(out, { recursive: true }).map((f) => f.split(path.sep).join('/')).sort();
  assert.deepEqual(listed, ['App.js', 'App.js.map', 'lib', 'lib/plain.js', 'lib/plain.js.map', 'lib/util.js', 'lib/util.js.map']);

  const code = fs.readFileSync(path.join(out, 'lib/util.js'), 'utf8');
  assert.ok(code.endsWith('//# sourceMappingURL=util.js.map\n'), code);
  const map = JSON.parse(fs.readFileSync(path.join(out, 'lib/util.js.map'), 'utf8'));
  // The source, named relative to the map's folder.
  assert.equal(path.resolve(out, 'lib', map.sources[0]), path.join(src, 'lib/util.ts'));
  assert.deepEqual(map.sourcesContent, ['export const twice = (n) => n * 2;\n']);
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

test('reports a syntax error as file:line:column: message', () => {
  const src = tempTree({ 'good.jsx': 'const a = <b />;\n', 'bad.jsx': 'const a = 1;\nconst b = (;\n' });
  const bad = path.join(src, 'bad.jsx');
  const r = run([bad, path.join(src, 'good.jsx'), '--module-name', 'r-dom']);
  assert.equal(r.status, 1);
  let message;
  try {
    transform(fs.readFileSync(bad, 'utf8'), { moduleName: 'r-dom', filename: bad });
  } catch (e) {
    message = e.message;
  }
  assert.equal(r.stderr, `${bad}:2:12: ${message}\n`);
  // The other file is still compiled.
  assert.equal(r.stdout, transform('const a = <b />;\n', { moduleName: 'r-dom', filename: 'good.jsx' }).code);
});

test('other failures name the file', () => {
  const r = run(['examples/greeting.jsx']);
  assert.equal(r.status, 1);
  assert.equal(r.stderr, 'examples/greeting.jsx: AST-native transform requires a `moduleName` option\n');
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

test('usage errors exit with 2', () => {
  for (const args of [[], ['--bogus', 'x.jsx'], ['missing.jsx'], ['--renderers', '{', 'x.jsx']]) {
    const r = run(args);
    assert.equal(r.status, 2, args.join(' '));
    assert.match(r.stderr, /^jsxc: /);
  }
});
