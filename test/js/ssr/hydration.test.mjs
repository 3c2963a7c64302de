// Hydration: the small application of the "dom" tests is rendered by "ssr" with `hydratable` in
// Node, and the page it gives is hydrated in headless Chromium by the same application compiled by
// "dom" with `hydratable` (test/runtime/hydrate). Every template root must find its server element
// by key and every node the generated code walks to must be there: the runtime records each miss.
// The page must then show what the client alone renders, hold only server-made elements, and
// follow the same steps (clicks, state changes) as the "dom" tests.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';

import { application } from '../dom/application.mjs';
import { runnable } from '../lib/runnable.mjs';
import { browserUnavailable, inPage, openBrowser } from '../lib/browser.mjs';
import { renderToString, resetHydrationKeys } from '../../runtime/ssr/index.mjs';

const require = createRequire(import.meta.url);
const here = dirname(fileURLToPath(import.meta.url));
const { transform } = require('../../../index.js');
const ssrRuntime = pathToFileURL(join(here, '../../runtime/ssr/index.mjs')).href;
const outDir = mkdtempSync(join(tmpdir(), 'jsxc-hydration-'));

const importSignal = (runtime) => `import { createSignal } from ${JSON.stringify(runtime)};\n`;

let servers = 0;
async function serverHtml(source, options) {
  const { code } = transform(importSignal(ssrRuntime) + source, { ...options, moduleName: ssrRuntime, generate: 'ssr', hydratable: true });
  const file = join(outDir, `server-${++servers}.mjs`);  // a new name: imports are cached by URL
  writeFileSync(file, `${runnable(code, options.filename)}\nexport { App };\n`);
  const { App } = await import(pathToFileURL(file).href);
  resetHydrationKeys();
  return renderToString(App());
}

const withoutKeys = (html) => html.replace(/ data-hk="\d+"/g, '');

const click = (selector) => inPage((m, box, selector) => box.querySelector(selector).click(), selector);

// Smaller pages, each with forms the hydration must walk past: texts around values (the template's
// placeholder comments), adjacent values, conditionals, fragments and nested components.
const cases = [
  {
    name: 'texts around values and adjacent values',
    source: 'export const [n, setN] = createSignal(1); function App() { return <p id="p">a{n()}b{n() * 2}{n() * 3}<i>c</i>{n()}</p>; }',
    html: '<p id="p">a1b23<i>c</i>1</p>',
    steps: [{ run: (m) => m.setN(2), html: '<p id="p">a2b46<i>c</i>2</p>' }],
  },
  {
    name: 'a conditional between components',
    source:
      'export const [on, setOn] = createSignal(true); const A = () => <b class="a">A</b>; const B = (p) => <i>{p.t}</i>; ' +
      'function App() { return <div><span>x</span>{on() ? <A/> : <B t="b"/>}<button onClick={() => setOn(!on())}>t</button></div>; }',
    html: '<div><span>x</span><b class="a">A</b><button>t</button></div>',
    steps: [
      { run: click('button'), html: '<div><span>x</span><i>b</i><button>t</button></div>' },
      { run: click('button'), html: '<div><span>x</span><b class="a">A</b><button>t</button></div>' },
    ],
  },
  {
    name: 'fragments and nested components with children',
    source:
      'export const [n, setN] = createSignal("a"); const Pair = (p) => <><em>{p.v}</em><u>{p.v}!</u></>; ' +
      'const Box = (p) => <section class="box"><h2>{p.title}</h2>{p.children}</section>; ' +
      'function App() { return <main><Box title={n()}><p>{n()}</p><Pair v={n()}/></Box></main>; }',
    html: '<main><section class="box"><h2>a</h2><p>a</p><em>a</em><u>a!</u></section></main>',
    steps: [{ run: (m) => m.setN('b'), html: '<main><section class="box"><h2>b</h2><p>b</p><em>b</em><u>b!</u></section></main>' }],
  },
  {
    // Keys are claimed in render order on both sides: the element after the component is made
    // after it.
    name: 'a native element after a component among component children',
    source:
      'const n = () => "b"; const Pair = (p) => <><em>{p.v}</em><u>{p.v}!</u></>; const Box = (p) => <section>{p.children}</section>; ' +
      'function App() { return <main><Box><Pair v="a"/><p>{n()}</p></Box></main>; }',
    html: '<main><section><em>a</em><u>a!</u><p>b</p></section></main>',
  },
  {
    // A spread element inside a template is part of that template on the client: the server
    // writes it without a key of its own, its native children with it, and its values in regions.
    name: 'spread elements inside a template',
    source:
      'export const [n, setN] = createSignal(1); const attrs = { id: "s", get title() { return "t" + n(); } }; ' +
      'const Tag = (p) => <em>{p.v}</em>; ' +
      'function App() { return <main><div {...attrs} class="c"><span>{n()}</span><Tag v="x"/><b>z</b></div>' +
      '<section><p {...{ lang: "en" }}>{n()}</p></section><Tag v={n()}/></main>; }',
    html: '<main><div id="s" title="t1" class="c"><span>1</span><em>x</em><b>z</b></div><section><p lang="en">1</p></section><em>1</em></main>',
    steps: [
      {
        run: (m) => m.setN(2),
        html: '<main><div id="s" title="t2" class="c"><span>2</span><em>x</em><b>z</b></div><section><p lang="en">2</p></section><em>2</em></main>',
      },
    ],
  },
  {
    // A component whose root has a spread: the root carries the key, its children come after it.
    name: 'a spread element as the root of a component, with children',
    source:
      'export const [n, setN] = createSignal("a"); const Card = (p) => <article {...p}><h3>{p.title}</h3>{p.children}<hr/></article>; ' +
      'function App() { return <main><Card title={n()}><i>{n()}</i></Card><Card title="b"/></main>; }',
    html: '<main><article title="a"><h3>a</h3><i>a</i><hr></article><article title="b"><h3>b</h3><hr></article></main>',
    steps: [
      { run: (m) => m.setN('c'), html: '<main><article title="c"><h3>c</h3><i>c</i><hr></article><article title="b"><h3>b</h3><hr></article></main>' },
    ],
  },
  {
    // The call inside the nested element renders before the component after it, on both sides.
    name: 'a deferred value in a nested element before a component',
    source:
      'export const [n, setN] = createSignal(1); const Tag = (p) => <em>{p.v}</em>; const item = () => <b>{n()}</b>; ' +
      'function App() { return <main><div>{item()}</div><Tag v="t"/></main>; }',
    html: '<main><div><b>1</b></div><em>t</em></main>',
    steps: [{ run: (m) => m.setN(2), html: '<main><div><b>2</b></div><em>t</em></main>' }],
  },
];

const noBrowser = application.skip || (process.env.CI ? false : browserUnavailable());
describe('hydration in chromium', { skip: noBrowser }, () => {
  let browser;
  before(async () => {
    browser = await openBrowser({ runtime: 'test/runtime/hydrate/index.mjs' });
  });
  after(async () => {
    await browser?.close();
  });

  // Renders `source` on the server, hydrates the page in Chromium and checks what the client found.
  async function hydrated(source, options = {}) {
    const html = await serverHtml(source, options);
    assert.match(html, /data-hk="0"/);
    const { code } = transform(importSignal(browser.runtime) + source, { ...options, moduleName: browser.runtime, hydratable: true });
    const url = browser.module(`${runnable(code, options.filename)}\nexport { App };\n`);
    // Mounted as the harness mounts a view, but over the server's markup.
    const id = `hydrated-${++views}`;
    const report = await browser.page.evaluate(
      async (url, runtime, html, id) => {
        const [module, rt] = await Promise.all([import(url), import(runtime)]);
        const box = document.createElement('div');
        box.innerHTML = html;
        document.body.appendChild(box);
        const server = new Set(box.querySelectorAll('*'));
        const keyed = box.querySelectorAll('[data-hk]').length;
        const { adopted, problems } = await rt.hydrate(box, module.App);
        globalThis.__jsxc.views.set(id, { module: { ...module }, box });
        const foreign = [...box.querySelectorAll('*')].filter((element) => !server.has(element)).map((element) => element.outerHTML);
        return { keyed, adopted, problems, foreign };
      },
      url,
      browser.runtime,
      html,
      id,
    );
    assert.deepEqual(report.problems, []);
    assert.equal(report.adopted, report.keyed, 'every keyed server element is adopted');
    assert.deepEqual(report.foreign, [], "every element on the page is the server's");
    return {
      shown: async () => withoutKeys(await browser.page.evaluate((id) => globalThis.__jsxc.shown(id), id)),
      run(fn) {
        const { source, args } = fn.page ?? { source: fn.toString(), args: [] };
        return browser.page.evaluate((id, s, a) => globalThis.__jsxc.run(id, s, a), id, source, args);
      },
      dispose: () => browser.page.evaluate((id) => globalThis.__jsxc.dispose(id), id),
    };
  }
  let views = 0;

  test(`hydrates: ${application.name}`, async () => {
    const view = await hydrated(application.source, application.options);
    try {
      assert.equal(await view.shown(), await browser.normalise(application.html));
      for (const [n, step] of application.steps.entries()) {
        await view.run(step.run);
        assert.equal(await view.shown(), await browser.normalise(step.html), `after step ${n + 1}`);
      }
      assert.deepEqual(browser.takeErrors(), []);
    } finally {
      await view.dispose();
    }
  });

  for (const c of cases) {
    test(`hydrates: ${c.name}`, { todo: c.todo }, async () => {
      const view = await hydrated(c.source);
      try {
        assert.equal(await view.shown(), await browser.normalise(c.html));
        for (const [n, step] of (c.steps ?? []).entries()) {
          await view.run(step.run);
          assert.equal(await view.shown(), await browser.normalise(step.html), `after step ${n + 1}`);
        }
        assert.deepEqual(browser.takeErrors(), []);
      } finally {
        await view.dispose();
      }
    });
  }
});
