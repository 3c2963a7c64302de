// The plugin's choices, hook by hook: which ids it compiles, the mode it picks from the build,
// the options it passes through, and the error it hands the bundler.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { jsxCompiler } from '@korvane/jsx-compiler/vite';

const require = createRequire(import.meta.url);
const JSX = 'export const v = <p class="a">{x as number}</p>;\n';

function plugin(options = {}, resolved = { mode: 'production', command: 'build', build: {} }) {
  const p = jsxCompiler({ moduleName: 'rt', ...options });
  p.configResolved(resolved);
  return p;
}
const PLAIN = 'export const v = <p class="a">{x}</p>;\n';
const compiled = (p, id, opts) => p.transform(id.includes('.jsx') ? PLAIN : JSX, id, opts);

test('the plugin is one object for Vite and Rollup, from both entry points', () => {
  const p = jsxCompiler({ moduleName: 'rt' });
  assert.equal(p.name, 'korvane-jsx-compiler');
  assert.equal(p.enforce, 'pre');
  assert.deepEqual(p.config(), { esbuild: { jsx: 'preserve' } });
  assert.equal(require('@korvane/jsx-compiler/vite').jsxCompiler, jsxCompiler);
  assert.throws(() => jsxCompiler({}), /needs `moduleName`/);
});

test('ids: .jsx and .tsx outside node_modules by default, queries stripped, filters replaceable', () => {
  const p = plugin();
  const rows = [
    ['/app/src/App.tsx', true],
    ['/app/src/App.tsx?v=1a2b3c', true],
    ['/app/src/App.jsx?import&t=1#x', true],
    ['/app/src/util.ts', false],
    ['/app/src/util.js', false],
    ['/app/node_modules/lib/View.jsx', false],
    ['\0virtual:App.tsx', false],
  ];
  for (const [id, expected] of rows) assert.equal(compiled(p, id) !== null, expected, id);
  // The file name the compiler sees has no query: the map names the file.
  assert.deepEqual(JSON.parse(JSON.stringify(compiled(p, '/app/src/App.tsx?v=1').map.sources)), ['/app/src/App.tsx']);

  const custom = plugin({ include: ['src/**/*.ts', /\.view\.js$/], exclude: 'src/legacy/*' });
  assert.notEqual(custom.transform('export const a = 1;', '/app/src/deep/a.ts'), null);
  assert.notEqual(custom.transform('export const a = 1;', '/app/lib/b.view.js'), null);
  assert.equal(custom.transform('export const a = 1;', '/app/src/legacy/c.ts'), null);
  assert.equal(custom.transform('export const a = 1;', '/app/src/App.tsx'), null);
});

test('mode: "ssr" for server builds and ssr transforms, "dom" otherwise, an explicit generate wins', () => {
  const isSsr = (code) => /\bssr as _\$ssr\b/.test(code);
  assert.equal(isSsr(compiled(plugin(), '/a.tsx').code), false);
  assert.equal(isSsr(compiled(plugin({}, { mode: 'production', build: { ssr: 'src/entry.tsx' } }), '/a.tsx').code), true);
  // Vite tells each transform call whether it is for the server (dev server, SSR environment).
  assert.equal(isSsr(compiled(plugin(), '/a.tsx', { ssr: true }).code), true);
  assert.equal(isSsr(compiled(plugin({}, { mode: 'production', build: { ssr: true } }), '/a.tsx', { ssr: false }).code), false);
  assert.match(compiled(plugin({ generate: 'universal' }), '/a.tsx', { ssr: true }).code, /createElement/);
});

test('dev follows the mode, hydratable and other options pass through, types are stripped', () => {
  const { transform } = require('@korvane/jsx-compiler');
  const direct = (extra) => transform(JSX, { moduleName: 'rt', filename: '/a.tsx', typescript: 'strip', sourceMap: true, ...extra }).code;
  assert.equal(compiled(plugin({}, { mode: 'development', build: {} }), '/a.tsx').code, direct({ dev: true }));
  assert.equal(compiled(plugin(), '/a.tsx').code, direct({ dev: false }));
  assert.equal(compiled(plugin({ hydratable: true, omitQuotes: false }), '/a.tsx').code, direct({ hydratable: true, omitQuotes: false }));
  assert.doesNotMatch(compiled(plugin(), '/a.tsx').code, /as number/);
  assert.match(compiled(plugin({ typescript: 'preserve' }), '/a.tsx').code, /as number/);
});

test('a compile error becomes the bundler\'s error: id, 0-based column, frame', () => {
  const p = plugin();
  let raised;
  const context = { error(e) { raised = e; throw Object.assign(new Error(e.message), e); } };
  assert.throws(() => p.transform.call(context, 'const a = 1;\nconst b = <div>{x!!!}</span>;\n', '/src/Bad.tsx?v=2'));
  assert.equal(raised.id, '/src/Bad.tsx');
  assert.equal(raised.pluginCode, 'GenericFailure');
  assert.deepEqual(raised.loc, { file: '/src/Bad.tsx', line: 2, column: 21 });
  assert.equal(raised.frame, '  1 | const a = 1;\n> 2 | const b = <div>{x!!!}</span>;\n    | ' + ' '.repeat(21) + '^\n  3 | ');
  // Without a bundler context the same fields are on the thrown Error.
  assert.throws(() => p.transform('<', '/src/B.jsx'), (e) => e.id === '/src/B.jsx' && e.loc.line === 1 && typeof e.frame === 'string');
});
