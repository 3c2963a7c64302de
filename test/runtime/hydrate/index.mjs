// The "dom" test runtime with hydration, written from the README's hydration contract: `hydrate`
// adopts server-rendered markup instead of cloning templates. Every helper but `getNextElement` is
// the "dom" test runtime's own (the same module, so one reactive core).
//
// The server marks each template root with `data-hk="N"` (keys handed out in render order) and
// writes "<!--[-->" and "<!--]-->" around every dynamic child. `getNextElement(tmpl)` takes the
// element with the next key, cuts the dynamic regions out of it and puts the template's own
// placeholder comments where the template has them, so that the node paths the generated code walks
// find the nodes its template has there; the inserts then fill the regions again. Keyed elements
// inside the regions wait in the key table for the calls that claim them.
//
// A walk that lands on a node of the wrong kind, a key that is missing and a template that does not
// match the server's nodes are recorded in `hydration.problems` for the test to show.
export * from '../dom/index.mjs';

const state = { keys: null, next: 0 };
export const hydration = { adopted: 0, problems: [] };

function problem(text) {
  hydration.problems.push(text);
}

const isOpen = (node) => node.nodeType === 8 && node.data === '[';
const isClose = (node) => node.nodeType === 8 && node.data === ']';

function describe(node) {
  if (!node) return 'nothing';
  if (node.nodeType === 1) return `<${node.localName}>`;
  if (node.nodeType === 3) return `text ${JSON.stringify(node.data)}`;
  return `comment ${JSON.stringify(node.data)}`;
}

// Makes `server`'s children match `template`'s: static nodes stay (they must match one to one),
// each region is removed, and where the template has a placeholder comment a fresh one takes the
// region's place.
function align(server, template, path) {
  let t = template.firstChild;
  let s = server.firstChild;
  while (s) {
    if (isOpen(s)) {
      let depth = 0;
      let end = s;
      for (;;) {
        if (isOpen(end)) depth++;
        else if (isClose(end) && --depth === 0) break;
        if (!end.nextSibling) {
          problem(`${path}: a dynamic region is not closed`);
          break;
        }
        end = end.nextSibling;
      }
      const after = end.nextSibling;
      if (t && t.nodeType === 8) {
        server.insertBefore(t.cloneNode(), s);
        t = t.nextSibling;
      }
      for (let n = s; n !== after; ) {
        const next = n.nextSibling;
        server.removeChild(n);
        n = next;
      }
      s = after;
      continue;
    }
    if (!t) {
      problem(`${path}: the server has ${describe(s)} where the template has nothing`);
      return;
    }
    if (t.nodeType === 8 && s.nodeType !== 8) {
      server.insertBefore(t.cloneNode(), s);  // a placeholder before a region the server left empty
      t = t.nextSibling;
      continue;
    }
    const same = s.nodeType === t.nodeType && (s.nodeType !== 1 || s.localName === t.localName) && (s.nodeType !== 3 || s.data === t.data);
    if (!same) {
      problem(`${path}: the server has ${describe(s)} where the template has ${describe(t)}`);
      return;
    }
    if (s.nodeType === 1) align(s, t, `${path} > ${s.localName}`);
    t = t.nextSibling;
    s = s.nextSibling;
  }
  for (; t; t = t.nextSibling) {
    if (t.nodeType === 8) server.appendChild(t.cloneNode());
    else problem(`${path}: the template has ${describe(t)} that the server did not render`);
  }
}

export function getNextElement(tmpl) {
  if (!state.keys) return tmpl();
  const key = String(state.next++);
  const element = state.keys.get(key);
  if (!element) {
    problem(`no server element has the key ${key}`);
    return tmpl();
  }
  state.keys.delete(key);
  const template = tmpl();
  if (element.localName !== template.localName) problem(`key ${key}: <${element.localName}> on the server, <${template.localName}> in the template`);
  align(element, template, `key ${key} <${element.localName}>`);
  hydration.adopted++;
  return element;
}

// Hydrates `box`, which holds server markup, with the component `App`: the markup's keyed elements
// are adopted and its dynamic regions filled again by the inserts.
export async function hydrate(box, App) {
  const { render, insert } = await import('../dom/index.mjs');
  state.keys = new Map([...box.querySelectorAll('[data-hk]')].map((element) => [element.getAttribute('data-hk'), element]));
  state.next = 0;
  hydration.adopted = 0;
  hydration.problems = [];
  try {
    const roots = [...box.childNodes];
    const result = render(App);
    // The adopted root is already in place; anything else the box held is the server's only.
    const kept = new Set([result].flat());
    for (const node of roots) if (!kept.has(node)) box.removeChild(node);
    insert(box, result);
    for (const key of state.keys.keys()) problem(`the server element with the key ${key} was never claimed`);
  } finally {
    state.keys = null;
  }
  return hydration;
}
