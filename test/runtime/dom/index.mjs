// The "dom" runtime helpers that compiled test components import, over happy-dom. Written for the
// tests from what the generated code expects of them; rendering runs once (there is no reactive
// system: a function value is read when it is placed).
//
// Placements requested while a component renders are applied when `render` returns, in order, the
// way a reactive runtime runs its render effects after the synchronous setup. The generated code
// relies on it: in `<div>{a}<p>{b}</p></div>` the `p` is reached as `_el$.firstChild` after the
// statement that inserts `a`, so the clone must not have changed yet.
//
// The node walkers check the tag they are told to expect, so a wrong child path fails loudly.
import { Window } from 'happy-dom';

const window = new Window();
export const document = window.document;

// `template(html[, isCustomElement])` parses the markup once and returns a function that clones it.
export function template(html, isCustomElement) {
  const element = document.createElement('template');
  element.innerHTML = html;
  const node = element.content.firstChild;
  const clone = () => (isCustomElement ? document.importNode(node, true) : node.cloneNode(true));
  clone.html = html;
  return clone;
}

// Without server-rendered markup to adopt, hydration creates a fresh clone.
export function getNextElement(tmpl) {
  return tmpl();
}

function expectTag(node, tagName, what) {
  if (!node || node.nodeType !== 1 || node.localName !== tagName.toLowerCase())
    throw new Error(`${what}: expected <${tagName}>, found ${node ? node.nodeName : 'nothing'}`);
  return node;
}

export function getFirstChild(parent, tagName) {
  return expectTag(parent.firstChild, tagName, 'getFirstChild');
}

export function getNextSibling(node, tagName) {
  return expectTag(node.nextSibling, tagName, 'getNextSibling');
}

const owner = { owner: true };
export function getOwner() {
  return owner;
}

export function memo(fn) {
  return fn;
}

// The nodes that `value` stands for: nodes as they are, texts for strings and numbers, nothing for
// null, undefined and booleans, arrays flattened, functions read.
function toNodes(value, out) {
  if (typeof value === 'function') return toNodes(value(), out);
  if (Array.isArray(value)) {
    for (const item of value) toNodes(item, out);
    return out;
  }
  if (value == null || typeof value === 'boolean') return out;
  if (typeof value === 'object' && typeof value.nodeType === 'number') {
    out.push(value);
    return out;
  }
  out.push(document.createTextNode(String(value)));
  return out;
}

let pending = null;

function place(parent, value, marker) {
  if (marker !== undefined && (marker === null || marker.parentNode !== parent))
    throw new Error('insert: the marker is not a child of the parent');
  for (const node of toNodes(value, [])) parent.insertBefore(node, marker ?? null);
}

export function insert(parent, value, marker) {
  if (marker === null) throw new Error('insert: the marker path reached no node');
  if (pending) pending.push([parent, value, marker]);
  else place(parent, value, marker);
}

// Runs `fn` (a component) and applies the placements it requested; returns its result.
export function render(fn) {
  const outer = pending;
  pending = [];
  let result;
  try {
    result = fn();
  } finally {
    const queue = pending;
    pending = outer;
    for (const [parent, value, marker] of queue) place(parent, value, marker);
  }
  return result;
}
