// Compiled "universal" and "dynamic" components, run on the in-memory test renderer: the tree they
// build must be the tree their JSX means, at the first render and after every state change of a
// case's `steps` (each `run(module, root)` sets a signal or calls a handler, then the tree must read
// `text`). A child attached to the wrong parent, a lost text node, a
// statement out of order or a DOM-handled element that never reached the tree shows up as wrong text
// (or as the renderer refusing a call).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';

import { components } from './components.mjs';
import { createElement, insert } from '../../runtime/universal/index.mjs';
import { render, renderToText } from './render.mjs';

const require = createRequire(import.meta.url);
const here = dirname(fileURLToPath(import.meta.url));
const { transform } = require('../../../index.js');

const universalRuntime = pathToFileURL(join(here, '../../runtime/universal/index.mjs')).href;
const domRuntime = pathToFileURL(join(here, '../../runtime/dom/index.mjs')).href;
const outDir = mkdtempSync(join(tmpdir(), 'jsxc-universal-'));
const imports = `import { createSignal } from ${JSON.stringify(universalRuntime)};\n`;

function options(dynamic) {
  if (!dynamic) return { moduleName: universalRuntime, generate: 'universal' };
  return {
    moduleName: universalRuntime,
    generate: 'dynamic',
    renderers: [{ name: 'dom', moduleName: domRuntime, elements: ['div', 'span', 'b'] }],
  };
}

components.forEach((component, index) => {
  test(`renders: ${component.name}`, async () => {
    const { code } = transform(imports + component.source, { ...options(component.dynamic), ...component.options });
    const file = join(outDir, `component-${index}.mjs`);
    writeFileSync(file, `${code}\nexport { App };\n`);
    const module = await import(pathToFileURL(file).href);
    const root = createElement('root');
    insert(root, render(module.App));
    assert.equal(renderToText(root), component.text);
    await component.check?.(module, root);
    for (const [n, step] of (component.steps ?? []).entries()) {
      step.run(module, root);
      assert.equal(renderToText(root), step.text, `after step ${n + 1}`);
      step.check?.(module, root);
    }
  });
});
