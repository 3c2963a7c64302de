// Headless Chromium for rendered tests: the system's `chromium` (or CHROMIUM_PATH) driven by
// puppeteer-core, which never downloads a browser of its own. One browser per test file, one page
// reused for every case; the page loads modules from a small HTTP server on the loopback address
// that serves the repository's files and the compiled modules a test hands it.
//
//   const browser = await openBrowser();          // null reason: see `browserUnavailable()`
//   const code = transform(src, { moduleName: browser.runtime }).code + '\nexport { App };';
//   const view = await browser.render(code);       // `App` rendered into a fresh box on the page
//   await view.html();                             // the box's HTML, comment markers left out
//   await view.run((m, box) => m.setN(2));         // runs in the page: m = the module's exports
//   await view.run(inPage((m, box, sel) => box.querySelector(sel).click(), 'button'));
//   await view.dispose();  await browser.close();
//
// Functions handed to `run` execute in the page, so they see only their arguments and the page's
// globals (among them a small `assert` with equal, notEqual, deepEqual and ok); a function that
// needs values of its own carries them with `inPage(fn, ...args)`.
import { accessSync, constants, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');

// The browser's executable: CHROMIUM_PATH, else the first of the usual names on PATH.
export function findChromium() {
  if (process.env.CHROMIUM_PATH) return process.env.CHROMIUM_PATH;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
      const file = join(dir || '.', name);
      try {
        accessSync(file, constants.X_OK);
        if (statSync(file).isFile()) return file;
      } catch {}
    }
  }
  return null;
}

// false when a browser can be started, else why not (for a test's `skip`).
export function browserUnavailable() {
  if (!findChromium()) return 'no chromium on PATH (set CHROMIUM_PATH)';
  try {
    import.meta.resolve('puppeteer-core');
  } catch {
    return 'puppeteer-core is not installed';
  }
  return false;
}

// A page-side function with the values it needs: `run` calls fn(module, box, ...args) in the page.
export function inPage(fn, ...args) {
  const local = (m, box) => fn(m, box, ...args);
  local.page = { source: fn.toString(), args };
  return local;
}

function pageFunction(fn) {
  return fn.page ?? { source: fn.toString(), args: [] };
}

const types = { '.mjs': 'text/javascript', '.js': 'text/javascript', '.html': 'text/html', '.json': 'application/json' };

// Serves the repository's test runtimes and libraries (only below test/ and the package's own
// JavaScript) and the modules registered by `render`.
function startServer(modules) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const send = (status, type, body) => {
      response.writeHead(status, { 'content-type': type, 'cache-control': 'no-store' });
      response.end(body);
    };
    if (path === '/') return send(200, 'text/html', '<!doctype html><html><head><meta charset="utf-8"></head><body></body></html>');
    if (path.startsWith('/module/') && modules.has(path)) return send(200, 'text/javascript', modules.get(path));
    if (path.startsWith('/repo/')) {
      const file = resolve(root, path.slice('/repo/'.length));
      const inside = relative(root, file);
      const type = types[file.slice(file.lastIndexOf('.'))];
      if (type && !inside.startsWith('..') && inside.split(sep)[0] === 'test') {
        try {
          return send(200, type, readFileSync(file));
        } catch {}
      }
    }
    send(404, 'text/plain', 'not found');
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => done(server));
  });
}

// Page-side helpers, installed once per page.
const pageSetup = `
globalThis.__jsxc = (() => {
  const same = (a, b) => {
    if (Object.is(a, b)) return true;
    if (typeof a !== 'object' || typeof b !== 'object' || !a || !b) return false;
    if (Array.isArray(a) !== Array.isArray(b)) return false;
    const ka = Object.keys(a), kb = Object.keys(b);
    return ka.length === kb.length && ka.every((k) => same(a[k], b[k]));
  };
  const show = (v) => { try { return JSON.stringify(v); } catch { return String(v); } };
  globalThis.assert = {
    equal(a, b, m) { if (!Object.is(a, b)) throw new Error(m || 'expected ' + show(b) + ', got ' + show(a)); },
    notEqual(a, b, m) { if (Object.is(a, b)) throw new Error(m || 'expected a value other than ' + show(b)); },
    deepEqual(a, b, m) { if (!same(a, b)) throw new Error(m || 'expected ' + show(b) + ', got ' + show(a)); },
    ok(v, m) { if (!v) throw new Error(m || 'expected a truthy value, got ' + show(v)); },
  };
  const withoutComments = (node) => {
    for (const child of [...node.childNodes]) {
      if (child.nodeType === 8) node.removeChild(child);
      else withoutComments(child);
    }
    return node;
  };
  const views = new Map();
  let next = 0;
  return {
    views,
    async mount(url, runtime, name) {
      const [module, rt] = await Promise.all([import(url), import(runtime)]);
      const box = document.createElement('div');
      document.body.appendChild(box);
      const id = ++next;
      views.set(id, { module: { ...module }, box });
      rt.insert(box, rt.render(module[name]));
      return id;
    },
    shown(id) { return withoutComments(views.get(id).box.cloneNode(true)).innerHTML; },
    normalise(html) {
      const t = document.createElement('template');
      t.innerHTML = html;
      const box = document.createElement('div');
      box.appendChild(t.content.cloneNode(true));
      return box.innerHTML;
    },
    run(id, source, args) {
      const view = views.get(id);
      return (0, eval)('(' + source + ')')(view.module, view.box, ...args);
    },
    dispose(id) { views.get(id)?.box.remove(); views.delete(id); },
  };
})();
`;

export async function openBrowser({ runtime = 'test/runtime/dom/index.mjs' } = {}) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error(browserUnavailable());
  const { default: puppeteer } = await import('puppeteer-core');
  const modules = new Map();
  const server = await startServer(modules);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = mkdtempSync(join(tmpdir(), 'jsxc-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  let browser;
  try {
    // `headless: false` keeps puppeteer from adding a headless flag of its own: ours is in `args`.
    browser = await puppeteer.launch({ executablePath, args, headless: false, timeout: 30000 });
  } catch (error) {
    server.close();
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  const page = (await browser.pages())[0] ?? (await browser.newPage());
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.goto(`${origin}/`);
  await page.evaluate(pageSetup);
  let count = 0;

  const self = {
    page,
    origin,
    // The URL to compile against (`moduleName`) for the runtime this browser loads.
    runtime: `${origin}/repo/${runtime}`,
    // A URL for a repository file below test/ (for extra modules a case imports).
    url: (file) => `${origin}/repo/${file}`,
    // Registers module code under a fresh URL and returns it.
    module(code) {
      const path = `/module/m${++count}.mjs`;
      modules.set(path, code);
      return origin + path;
    },
    // Imports `code` (a module exporting `name`), renders it with the runtime's render and
    // insert into a new box on the page, and returns a view of it.
    async render(code, { name = 'App' } = {}) {
      const url = self.module(code);
      const id = await page.evaluate((u, r, n) => globalThis.__jsxc.mount(u, r, n), url, self.runtime, name);
      return {
        html: () => page.evaluate((i) => globalThis.__jsxc.shown(i), id),
        run(fn) {
          const { source, args: values } = pageFunction(fn);
          return page.evaluate((i, s, a) => globalThis.__jsxc.run(i, s, a), id, source, values);
        },
        // A value of the module's exports, copied out of the page (JSON-like values only).
        read: (key) => page.evaluate((i, k) => globalThis.__jsxc.views.get(i).module[k], id, key),
        dispose: () => page.evaluate((i) => globalThis.__jsxc.dispose(i), id),
      };
    },
    // `html` as Chromium's parser and serialiser give it back, for comparisons.
    normalise: (html) => page.evaluate((h) => globalThis.__jsxc.normalise(h), html),
    // Errors thrown in the page outside any `run` (unhandled), since the last call.
    takeErrors: () => errors.splice(0),
    async close() {
      try {
        await browser.close();
      } finally {
        server.close();
        rmSync(profile, { recursive: true, force: true });
      }
    },
  };
  return self;
}
