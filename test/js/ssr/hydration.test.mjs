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
import { browserUnavailable, openBrowser } from '../lib/browser.mjs';
import { renderToString, resetHydrationKeys } from '../../runtime/ssr/index.mjs';

const require = createRequire(import.meta.url);
const here = dirname(fileURLToPath(import.meta.url));
const { transform } = require('../../../index.js');
const ssrRuntime = pathToFileURL(join(here, '../../runtime/ssr/index.mjs')).href;
const outDir = mkdtempSync(join(tmpdir(), 'jsxc-hydration-'));

const importSignal = (runtime) => `import { createSignal } from ${JSON.stringify(runtime)};\n`;

async function serverHtml(source, options) {
  const { code } = transform(importSignal(ssrRuntime) + source, { ...options, moduleName: ssrRuntime, generate: 'ssr', hydratable: true });
  const file = join(outDir, 'server.mjs');
  writeFileSync(file, `${runnable(code, options.filename)}\nexport { App };\n`);
  const { App } = await import(pathToFileURL(file).href);
  resetHydrationKeys();
  return renderToString(App());
}

const withoutKeys = (html) => html.replace(/ data-hk="\d+"/g, '');

const noBrowser = application.skip || (process.env.CI ? false : browserUnavailable());
describe('hydration in chromium', { skip: noBrowser }, () => {
  let browser;
  before(async () => {
    browser = await openBrowser({ runtime: 'test/runtime/hydrate/index.mjs' });
  });
  after(async () => {
    await browser?.close();
  });

  test(`hydrates: ${application.name}`, async () => {
    const html = await serverHtml(application.source, application.options);
    assert.match(html, /data-hk="0"/);
    const { code } = transform(importSignal(browser.runtime) + application.source, {
      ...application.options,
      moduleName: browser.runtime,
      hydratable: true,
    });
    const url = browser.module(`${runnable(code, application.options.filename)}\nexport { App };\n`);
    // Mounted as the harness mounts a view, but over the server's markup.
    const id = `hydrated-${Date.now()}`;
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
    const shown = () => browser.page.evaluate((id) => globalThis.__jsxc.shown(id), id);
    const run = (fn) => {
      const { source, args } = fn.page ?? { source: fn.toString(), args: [] };
      return browser.page.evaluate((id, s, a) => globalThis.__jsxc.run(id, s, a), id, source, args);
    };
    try {
      assert.deepEqual(report.problems, []);
      assert.equal(report.adopted, report.keyed, 'every keyed server element is adopted');
      assert.deepEqual(report.foreign, [], 'every element on the page is the server\'s');
      assert.equal(withoutKeys(await shown()), await browser.normalise(application.html));
      for (const [n, step] of application.steps.entries()) {
        await run(step.run);
        assert.equal(withoutKeys(await shown()), await browser.normalise(step.html), `after step ${n + 1}`);
      }
      assert.deepEqual(browser.takeErrors(), []);
    } finally {
      await browser.page.evaluate((id) => globalThis.__jsxc.dispose(id), id);
    }
  });
});
