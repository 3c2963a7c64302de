// Runs a compiled App the way both runtimes expect: through the "dom" runtime's `render`, so that
// the DOM-handled parts place their inserts when their setup returns, then writes the tree out.
import { render as domRender } from '../../runtime/dom/index.mjs';
import { serialise } from '../../runtime/universal/index.mjs';

export const render = (App) => domRender(App);
export const renderToText = (root) => serialise(root.children);
