// Compiled components, run on the test runtime: the HTML they render must be the HTML their JSX
// means, both over happy-dom and in headless Chromium (whose HTML parser is the one templates
// meet in real use). A wrong child path, a lost text node or a template whose omitted closing tags change the
// DOM shows up here as wrong HTML (or as the runtime's walker or marker check failing).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';

import { components as basics, prelude } from './components.mjs';
import { components as withComponents } from './component_cases.mjs';
import { application } from './application.mjs';
import { attributes, templates, wiring } from './wiring_cases.mjs';
import { surface } from './surface_cases.mjs';
import { app } from './app_cases.mjs';
import { reactivity } from './reactivity_cases.mjs';
import { text } from './text_cases.mjs';
import { runnable } from '../lib/runnable.mjs';
import { browserUnavailable, openBrowser } from '../lib/browser.mjs';
import { document, insert, render } from '../../runtime/dom/index.mjs';

const require = createRequire(import.meta.url);
const here = dirname(fileURLToPath(import.meta.url));
const runtime = pathToFileURL(join(here, '../../runtime/dom/index.mjs')).href;
const { transform } = require('../../../index.js');

// The add-on needs a parser that reads JSX; until it has one there is nothing to run. The probe runs
// in a child process because an add-on built without a parser cannot even be called.
function jsxUnavailable() {
  const probe = `require(${JSON.stringify(require.resolve('../../../index.js'))}).transform('const a = <div/>;', { moduleName: 'm' });`;
  const result = spawnSync(process.execPath, ['-e', probe], { encoding: 'utf8' });
  if (result.status === 0) return false;
  return `transform cannot compile JSX yet: ${(result.stderr || '').trim().split('\n').pop()}`;
}

const outDir = mkdtempSync(join(tmpdir(), 'jsxc-dom-'));

function normalise(html) {
  const t = document.createElement('template');
  t.innerHTML = html;
  const box = document.createElement('div');
  box.appendChild(t.content.cloneNode(true));
  return box.innerHTML;
}

function withoutComments(node) {
  for (const child of [...node.childNodes]) {
    if (child.nodeType === 8) node.removeChild(child);
    else withoutComments(child);
  }
  return node;
}

// What a box shows: its HTML without the comment placeholders (the box itself keeps them, since
// later steps still need them as markers).
function shown(box) {
  return withoutComments(box.cloneNode(true)).innerHTML;
}

const imports = `import { createSignal } from ${JSON.stringify(runtime)};\n`;
const skip = jsxUnavailable();
const components = [...basics, ...withComponents, ...wiring, ...templates, ...attributes, ...surface, ...reactivity, ...text, application, ...app];
components.forEach((component, index) => {
  // `pending.happyDom`: where happy-dom itself parts from browsers (reported as a todo there).
  test(`renders: ${component.name}`, { skip: skip || component.skip, todo: component.pending?.happyDom }, async () => {
    const { code } = transform(imports + prelude + component.source, { moduleName: runtime, ...component.options });
    const file = join(outDir, `component-${index}.mjs`);
    writeFileSync(file, `${runnable(code, component.options?.filename)}\nexport { App };\n`);
    const module = { ...(await import(pathToFileURL(file).href)) };
    const box = document.createElement('div');
    document.body.appendChild(box);  // delegated events reach the document through it
    try {
      insert(box, render(module.App));
      assert.equal(shown(box), normalise(component.html));
      component.check?.(module, box);
      for (const [n, step] of (component.steps ?? []).entries()) {
        step.run(module, box);
        assert.equal(shown(box), normalise(step.html), `after step ${n + 1}`);
        if (step.log) assert.deepEqual(module.log, step.log, `log after step ${n + 1}`);
        step.check?.(module, box);
      }
    } finally {
      box.remove();
    }
  });
});

// The same table in Chromium: one browser for the file, one page for every case. A case that fails
// there for a known fault carries `pending: { chromium: 'why' }` and is reported as a todo. On CI a
// missing browser is a failure, not a skip.
const noBrowser = skip || (process.env.CI ? false : browserUnavailable());
describe('in chromium', { skip: noBrowser }, () => {
  let browser;
  before(async () => {
    browser = await openBrowser();
  });
  after(async () => {
    await browser?.close();
  });
  const chromiumImports = () => `import { createSignal } from ${JSON.stringify(browser.runtime)};\n`;
  components.forEach((component) => {
    const todo = component.pending?.chromium;
    test(`renders: ${component.name}`, { skip: component.skip, todo }, async () => {
      const { code } = transform(chromiumImports() + prelude + component.source, { moduleName: browser.runtime, ...component.options });
      const view = await browser.render(`${runnable(code, component.options?.filename)}\nexport { App };\n`);
      try {
        assert.equal(await view.html(), await browser.normalise(component.html));
        if (component.check) await view.run(component.check);
        for (const [n, step] of (component.steps ?? []).entries()) {
          await view.run(step.run);
          assert.equal(await view.html(), await browser.normalise(step.html), `after step ${n + 1}`);
          if (step.log) assert.deepEqual(await view.read('log'), step.log, `log after step ${n + 1}`);
          if (step.check) await view.run(step.check);
        }
        assert.deepEqual(browser.takeErrors(), []);
      } finally {
        await view.dispose();
      }
    });
  });
});
