// The shipped plugin in real builds: examples/vite-app built by Vite for the browser (rendered in
// headless Chromium, clicked, its source map traced back into the .tsx) and for the server
// (rendered to HTML), and a typed .tsx file bundled by plain Rollup.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { rollup } from 'rollup';
import { createServer as createViteServer } from 'vite';
import { TraceMap, originalPositionFor } from '@jridgewell/trace-mapping';
import { jsxCompiler } from '@korvane/jsx-compiler/vite';
import { browserUnavailable, openBrowser } from '../lib/browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const app = resolve(here, '../../../examples/vite-app');
const runtime = join(app, 'src/runtime.mjs');
const scratch = mkdtempSync(join(tmpdir(), 'jsxc-bundlers-'));
test.after(() => rmSync(scratch, { recursive: true, force: true }));

// `vite build ...` in the app's folder, as a user runs it.
const viteBin = join(dirname(createRequire(import.meta.url).resolve('vite/package.json')), 'bin', 'vite.js');
const viteBuild = (...args) => execFileSync(process.execPath, [viteBin, 'build', '--logLevel', 'warn', '--emptyOutDir', ...args], { cwd: app, encoding: 'utf8' });

// Serves a folder on the loopback address.
function serve(root) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.map': 'application/json' };
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    const file = resolve(root, `.${path === '/' ? '/index.html' : path}`);
    try {
      if (!file.startsWith(root)) throw new Error('outside');
      const body = readFileSync(file);
      response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// 1-based line and 0-based column of the first `needle` in `text`.
function position(text, needle) {
  const at = text.indexOf(needle);
  assert.ok(at >= 0, `${needle} not found`);
  const before = text.slice(0, at).split('\n');
  return { line: before.length, column: before[before.length - 1].length };
}

test('vite build: the app renders in Chromium, reacts to clicks, and maps back into App.tsx', { skip: browserUnavailable() }, async () => {
  const outDir = join(scratch, 'client');
  viteBuild('--outDir', outDir);
  const assets = readdirSync(join(outDir, 'assets'));
  const bundleName = assets.find((f) => f.endsWith('.js'));
  const bundle = readFileSync(join(outDir, 'assets', bundleName), 'utf8');
  assert.doesNotMatch(bundle, /React|jsx\(/, 'no other JSX transform ran');

  // The bundle's source map leads back to the TypeScript source, through Vite's own transforms.
  const map = new TraceMap(JSON.parse(readFileSync(join(outDir, 'assets', `${bundleName}.map`), 'utf8')));
  const source = readFileSync(join(app, 'src/App.tsx'), 'utf8');
  const traced = originalPositionFor(map, position(bundle, '`item '));
  assert.match(traced.source, /src\/App\.tsx$/);
  assert.deepEqual({ line: traced.line, column: traced.column }, position(source, '`item '));

  const server = await serve(outDir);
  const browser = await openBrowser();
  try {
    const { page } = browser;
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForSelector('button.counter');
    const text = (selector) => page.$eval(selector, (e) => e.textContent);
    assert.equal(await text('button.counter'), 'Clicks: 0');
    assert.equal(await text('p.total'), '2 to do, 0 done');

    await page.click('button.counter');
    await page.click('button.counter');
    assert.equal(await text('button.counter'), 'Clicks: 2');

    await page.click('button.add');
    assert.deepEqual(await page.$$eval('li', (items) => items.map((li) => li.textContent)), ['first', 'second', 'item 3']);
    await page.click('li:first-child');
    assert.deepEqual(await page.$$eval('li', (items) => items.map((li) => li.className)), ['done', 'todo', 'todo']);
    assert.equal(await text('p.total'), '2 to do, 1 done');
    assert.deepEqual(browser.takeErrors(), []);
  } finally {
    await browser.close();
    server.close();
  }
});

test('vite build --ssr: the same app renders to HTML on the server', async () => {
  const outDir = join(scratch, 'server');
  viteBuild('--ssr', 'src/entry-server.tsx', '--outDir', outDir);
  const entry = readdirSync(outDir).find((f) => /^entry-server\.m?js$/.test(f));
  const { renderPage } = await import(pathToFileURL(join(outDir, entry)).href);
  const html = renderPage();
  assert.equal(
    html,
    '<main><h1>Example</h1><button type="button" class="counter">Clicks: 0</button><section><ul>' +
      '<li class="todo">first</li><li class="todo">second</li></ul><button type="button" class="add">Add</button>' +
      '<p class="total">2 to do, 0 done</p></section></main>',
  );
});

test('vite dev server: server-side transforms get "ssr", browser ones "dom" with dev checks', async () => {
  const server = await createViteServer({
    configFile: join(app, 'vite.config.mjs'),
    logLevel: 'silent',
    server: { middlewareMode: true, hmr: false, ws: false },
    appType: 'custom',
  });
  try {
    const { renderPage } = await server.ssrLoadModule('/src/entry-server.tsx');
    assert.match(renderPage(), /^<main><h1>Example<\/h1><button type="button" class="counter">Clicks: 0<\/button>/);
    const client = await server.transformRequest('/src/App.tsx');
    assert.match(client.code, /_\$template/);
    assert.doesNotMatch(client.code, /_\$ssr\b|\binterface\b|: CounterProps/);
  } finally {
    await server.close();
  }
});

test('rollup: a typed .tsx file bundles and runs; a syntax error carries id, 0-based loc and frame', async () => {
  const plugin = () => jsxCompiler({ moduleName: 'example-runtime', generate: 'ssr' });
  const bundle = await rollup({ input: join(here, 'fixtures/Badge.tsx'), plugins: [plugin()], external: ['example-runtime'] });
  const file = join(scratch, 'badge.mjs');
  await bundle.write({ file, format: 'es', sourcemap: true, paths: { 'example-runtime': pathToFileURL(runtime).href } });
  await bundle.close();
  const { Badge } = await import(pathToFileURL(file).href);
  const { renderToString } = await import(pathToFileURL(runtime).href);
  assert.equal(
    renderToString(() => Badge({ label: 'new', count: 12, tone: 'warn' })),
    '<span class="badge warn" data-size="2">new: 12!</span>',
  );

  const failure = await rollup({ input: join(here, 'fixtures/Broken.tsx'), plugins: [plugin()] }).then(
    () => assert.fail('expected a build error'),
    (e) => e,
  );
  assert.equal(failure.id, join(here, 'fixtures/Broken.tsx'));
  assert.equal(failure.plugin, 'korvane-jsx-compiler');
  assert.deepEqual({ line: failure.loc.line, column: failure.loc.column }, { line: 3, column: 9 });
  assert.match(failure.frame, /> 3 \|     \{x as\}\n {4}\| {10}\^/);
});
