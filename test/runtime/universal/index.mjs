// The custom renderer that compiled "universal" and "dynamic" test components import: a plain
// in-memory tree with the node operations the generated code calls, and a serialiser that writes
// the tree as HTML-like text so that a test compares what was built with what the JSX means.
// Written for the tests from the README's runtime contract. Function values inserted and the props
// set through `effect` follow the state they read, so a test can compare the tree after each change.
//
// In "dynamic" mode the elements that the DOM renderer handles are real DOM nodes (from the "dom"
// test runtime); they sit in this tree like any other child and are serialised as their HTML.
//
// Nodes: { kind: 'element', tag, props: Map, children: [] } and { kind: 'text', text }. Props keep
// the order in which they were first set, so the serialised attributes follow the statements.

// The reactive core is the "dom" test runtime's: signals, and `effect(compute, apply)` with the
// same contract in both modes.
import { effect, untrack } from '../dom/index.mjs';
export { createSignal, effect } from '../dom/index.mjs';

export function createElement(tag) {
  if (typeof tag !== 'string') throw new Error(`createElement: a tag name is expected, got ${typeof tag}`);
  return { kind: 'element', tag, props: new Map(), children: [], parent: null };
}

export function createTextNode(text) {
  if (typeof text !== 'string') throw new Error(`createTextNode: a text is expected, got ${typeof text}`);
  return { kind: 'text', text, parent: null };
}

function isTreeNode(value) {
  return value !== null && typeof value === 'object' && (value.kind === 'element' || value.kind === 'text');
}

function isDomNode(value) {
  return value !== null && typeof value === 'object' && typeof value.nodeType === 'number';
}

function checkParent(parent, operation) {
  if (!isTreeNode(parent) || parent.kind !== 'element') throw new Error(`${operation}: the parent is not an element of this renderer`);
}

// `setProp(node, name, value, previous)`: `previous` is the value an effect set before.
export function setProp(node, name, value, previous) {
  checkParent(node, 'setProp');
  if (typeof name !== 'string') throw new Error('setProp: the name must be a string');
  node.props.set(name, value);
  node.sets = (node.sets ?? 0) + 1;
}

// `use:name={value}`: the directive is called once with the node and a function that reads the value.
export function use(directive, node, value) {
  checkParent(node, 'use');
  if (typeof value !== 'function') throw new Error('use: the value must come as a function');
  directive(node, value);
}

export function insertNode(parent, node) {
  checkParent(parent, 'insertNode');
  if (!isTreeNode(node) && !isDomNode(node)) throw new Error(`insertNode: not a node: ${JSON.stringify(node)}`);
  if (node.parent) throw new Error('insertNode: the node is already attached');
  node.parent = parent;
  parent.children.push(node);
}

// The nodes a value stands for: nodes as they are, texts for strings and numbers, nothing for null,
// undefined and booleans, arrays flattened, functions read (tracked, when a computation reads).
function toNodes(value, out) {
  if (typeof value === 'function') return toNodes(value(), out);
  if (Array.isArray(value)) {
    for (const item of value) toNodes(item, out);
    return out;
  }
  if (value == null || typeof value === 'boolean') return out;
  if (isTreeNode(value) || isDomNode(value)) out.push(value);
  else out.push(createTextNode(String(value)));
  return out;
}

function detach(node) {
  const siblings = node.parent.children;
  siblings.splice(siblings.indexOf(node), 1);
  node.parent = null;
}

// A function value is a computation: its nodes stand before a marker of their own (never shown) and
// are replaced whenever what it read changes.
function place(parent, value) {
  if (Array.isArray(value)) {
    for (const item of value) place(parent, item);  // each function among the items follows its own reads
    return;
  }
  if (typeof value !== 'function') {
    for (const node of toNodes(value, [])) insertNode(parent, node);
    return;
  }
  const marker = { kind: 'marker', parent };
  parent.children.push(marker);
  let current = [];
  effect(
    () => toNodes(value, []),
    (next) => {
      for (const node of current) if (node.parent === parent && !next.includes(node)) detach(node);
      for (const node of next) {
        if (node.parent) detach(node);
        node.parent = parent;
        parent.children.splice(parent.children.indexOf(marker), 0, node);
      }
      current = next;
    },
  );
}

export function insert(parent, value) {
  checkParent(parent, 'insert');
  place(parent, value);
}

// `children` is inserted from the props only when the element has no JSX children of its own
// (the generated code attaches those itself).
export function spread(node, props, hasChildren) {
  checkParent(node, 'spread');
  if (typeof hasChildren !== 'boolean') throw new Error('spread: the third argument must be a boolean');
  for (const key of Object.keys(props)) {
    if (key === 'children') {
      if (!hasChildren) insert(node, () => props.children);
    } else {
      effect(() => props[key], (value, previous) => setProp(node, key, value, previous));
    }
  }
}

export function createComponent(Comp, props) {
  if (typeof Comp !== 'function') throw new Error('createComponent: the component is not a function');
  return untrack(() => Comp(props));
}

// One object whose properties read through to the sources, the last source that has a key winning.
// A function source is called each time it is read (a spread of a call).
export function mergeProps(...sources) {
  const resolve = (source) => (typeof source === 'function' ? source() : source) ?? {};
  const merged = {};
  const keys = new Set();
  for (const source of sources) for (const key of Object.keys(resolve(source))) keys.add(key);
  for (const key of keys) {
    Object.defineProperty(merged, key, {
      enumerable: true,
      get() {
        for (let i = sources.length - 1; i >= 0; i--) {
          const source = resolve(sources[i]);
          if (key in source) return source[key];
        }
        return undefined;
      },
    });
  }
  return merged;
}

// A built-in component of this renderer: its children while `when` holds, and an empty text node
// otherwise (a component among an element's children is attached as a node).
export function Show(props) {
  return props.when ? props.children : createTextNode('');
}

// ---- Serialisation --------------------------------------------------------------------------------
const escapeText = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

function propText(name, value) {
  if (value === true) return ` ${name}`;
  if (value === false || value == null) return '';
  if (typeof value === 'function') return ` ${name}={fn}`;
  if (typeof value === 'object') return ` ${name}={${JSON.stringify(value)}}`;
  return ` ${name}="${escapeText(String(value)).replace(/"/g, '&quot;')}"`;
}

function withoutComments(node) {
  for (const child of [...node.childNodes]) {
    if (child.nodeType === 8) node.removeChild(child);
    else withoutComments(child);
  }
  return node;
}

export function serialise(node) {
  if (Array.isArray(node)) return node.map(serialise).join('');
  if (node.kind === 'marker') return '';
  if (isDomNode(node)) {
    if (node.nodeType === 3) return escapeText(node.textContent);
    if (node.nodeType === 8) return '';
    return withoutComments(node.cloneNode(true)).outerHTML;
  }
  if (node.kind === 'text') return escapeText(node.text);
  let out = `<${node.tag}`;
  for (const [name, value] of node.props) out += propText(name, value);
  return `${out}>${node.children.map(serialise).join('')}</${node.tag}>`;
}

