// Components compiled in "ssr" mode, rendered to strings by the test runtime: the HTML, parsed back,
// must be the HTML their JSX means. A lost part, a value in the wrong place, a missing closing tag or
// a value that is not escaped shows up as wrong HTML.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';
import { Window } from 'happy-dom';

import { applications, components, prelude, evil } from './components.mjs';
import { runnable } from '../lib/runnable.mjs';
import { renderToString, resetHydrationKeys } from '../../runtime/ssr/index.mjs';

const require = createRequire(import.meta.url);
const here = dirname(fileURLToPath(import.meta.url));
const runtime = pathToFileURL(join(here, '../../runtime/ssr/index.mjs')).href;
const { transform } = require('../../../index.js');

const document = new Window().document;
const outDir = mkdtempSync(join(tmpdir(), 'jsxc-ssr-'));

function parse(html) {
  const t = document.createElement('template');
  t.innerHTML = html;
  const box = document.createElement('div');
  box.appendChild(t.content.cloneNode(true));
  return box;
}

export async function renderComponent(component, index, extraOptions = {}) {
  const options = { moduleName: runtime, generate: 'ssr', ...component.options, ...extraOptions };
  const { code } = transform(prelude + component.source, options);
  const file = join(outDir, `component-${index}.mjs`);
  writeFileSync(file, `${runnable(code, options.filename)}\n${component.rendered ? '' : 'export { App };'}\n`);
  const module = await import(pathToFileURL(file).href);
  resetHydrationKeys();
  // `rendered` names an export holding the page (a promise, for an async component) instead of App.
  return renderToString(component.rendered ? await module[component.rendered] : module.App());
}

// A case that fails for a known fault still open carries `todo: 'why'` and is reported as a todo.
components.forEach((component, index) => {
  test(`renders: ${component.name}`, { todo: component.todo }, async () => {
    const html = await renderComponent(component, index);
    const rendered = parse(html);
    assert.equal(rendered.innerHTML, parse(component.html).innerHTML);
    if (component.inject) {
      assert.equal(rendered.querySelectorAll('script').length, 0);
      assert.ok(rendered.textContent.includes(evil) || [...rendered.querySelectorAll('[title]')].some((e) => e.getAttribute('title') === evil));
    }
  });
});

// The ".tsx" form needs a parser that reads TypeScript types; until then it is reported as skipped.
function typesUnavailable() {
  try {
    transform('type T = number;', { moduleName: 'm', filename: 'probe.tsx' });
    return false;
  } catch (error) {
    return `the parser does not read TypeScript types yet: ${error.message}`;
  }
}

applications.forEach((application, index) => {
  const skip = application.options?.filename?.endsWith('.tsx') ? typesUnavailable() : false;
  test(`renders: ${application.name}`, { skip }, async () => {
    const html = await renderComponent({ ...application, source: application.source }, 1000 + index);
    assert.equal(parse(html).innerHTML, parse(application.html).innerHTML);
  });
});
