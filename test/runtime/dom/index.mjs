// The "dom" runtime helpers that compiled test components import, over happy-dom, with a small
// reactive core (signals, computations that re-run when what they read changes, memos and effects).
// Written for the tests from what the generated code expects of them.
//
// `insert` places its value at once, as a real runtime does: a generated walk that runs after an
// insert into the same parent would land on the inserted nodes, and the rendered HTML shows it.
//
// Computations own the computations created while they run: re-running one disposes what it owned,
// so a conditional that switches branches leaves nothing of the old branch reacting.
//
// The node walkers check the tag they are told to expect, so a wrong child path fails loudly.
//
// In a browser page it uses the page's own window and document; elsewhere it makes a happy-dom
// window.
export const window = globalThis.document ? globalThis.window : new (await import('happy-dom')).Window();
export const document = window.document;

// ---- Reactive core --------------------------------------------------------------------------------
let listener = null; // the computation that records what is read
let owner = null; // the computation that owns new computations

class Computation {
  constructor(fn) {
    this.fn = fn;
    this.sources = [];
    this.owned = [];
    this.disposed = false;
    this.runs = 0;
    if (owner) owner.owned.push(this);
  }

  run() {
    if (this.disposed) return;
    this.clean();
    this.runs++;
    const [outerListener, outerOwner] = [listener, owner];
    listener = owner = this;
    try {
      this.fn();
    } finally {
      [listener, owner] = [outerListener, outerOwner];
    }
  }

  clean() {
    for (const subscribers of this.sources) subscribers.delete(this);
    this.sources = [];
    for (const child of this.owned) child.dispose();
    this.owned = [];
  }

  dispose() {
    this.disposed = true;
    this.clean();
  }
}

// Computations that ran since the counter was last reset, for tests that check nothing else re-ran.
export const stats = { computations: 0 };

function computation(fn) {
  const c = new Computation(fn);
  stats.computations++;
  c.run();
  return c;
}

export function createSignal(value) {
  const subscribers = new Set();
  const read = () => {
    if (listener && !subscribers.has(listener)) {
      subscribers.add(listener);
      listener.sources.push(subscribers);
    }
    return value;
  };
  const write = (next) => {
    if (typeof next === 'function') next = next(value);
    if (Object.is(next, value)) return;
    value = next;
    for (const c of [...subscribers]) c.run();
  };
  return [read, write];
}

export function untrack(fn) {
  const outer = listener;
  listener = null;
  try {
    return fn();
  } finally {
    listener = outer;
  }
}

// A value computed once per change of what it reads; readers re-run only when it changes.
export function memo(fn) {
  const [read, write] = createSignal(undefined);
  computation(() => write(fn()));
  return read;
}

// `effect(compute, apply)`: `apply(value, previous)` whenever the computed value changes.
export function effect(compute, apply) {
  let previous;
  let first = true;
  computation(() => {
    const value = compute();
    if (!first && Object.is(value, previous)) return;
    untrack(() => apply(value, previous));
    previous = value;
    first = false;
  });
}

// Runs `fn` (a component) as the owner of everything it creates; returns its result.
export function render(fn) {
  const root = new Computation(null);
  const [outerListener, outerOwner] = [listener, owner];
  listener = null;
  owner = root;
  try {
    return fn();
  } finally {
    [listener, owner] = [outerListener, outerOwner];
  }
}

// ---- Templates and node walking -------------------------------------------------------------------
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

const ownerToken = { owner: true };
export function getOwner() {
  return ownerToken;
}

// ---- Inserts --------------------------------------------------------------------------------------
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

function checkMarker(parent, marker) {
  if (marker !== undefined && (marker === null || marker.parentNode !== parent))
    throw new Error('insert: the marker is not a child of the parent');
}

// A function value is a computation that replaces the nodes it placed whenever what it reads changes.
function place(parent, value, marker) {
  checkMarker(parent, marker);
  if (typeof value !== 'function') {
    for (const node of toNodes(value, [])) parent.insertBefore(node, marker ?? null);
    return;
  }
  let current = [];
  computation(() => {
    const next = toNodes(value, []);
    // Without a marker the new nodes take the place of the old ones, not the end of the parent.
    let anchor = marker ?? null;
    const last = current[current.length - 1];
    if (marker === undefined && last?.parentNode === parent) anchor = last.nextSibling;
    if (next.includes(anchor)) anchor = null;
    for (const node of current) if (node.parentNode === parent && !next.includes(node)) parent.removeChild(node);
    for (const node of next) parent.insertBefore(node, anchor);
    current = next;
  });
}

export function insert(parent, value, marker) {
  if (marker === null) throw new Error('insert: the marker path reached no node');
  place(parent, value, marker);
}

// ---- Attributes, classes and styles ---------------------------------------------------------------
export function setAttribute(node, name, value) {
  if (value == null || value === false) node.removeAttribute(name);
  else node.setAttribute(name, value === true ? '' : String(value));
}

// `bool:name`: present (with an empty value) exactly when the value is truthy.
export function setBoolAttribute(node, name, value) {
  if (value) node.setAttribute(name, '');
  else node.removeAttribute(name);
}

export function setAttributeNS(node, namespace, name, value) {
  if (value == null) node.removeAttributeNS(namespace, name.slice(name.indexOf(':') + 1));
  else node.setAttributeNS(namespace, name, String(value));
}

function classText(value) {
  if (value == null || value === false) return '';
  if (Array.isArray(value)) return value.map(classText).filter(Boolean).join(' ');
  if (typeof value === 'object') return Object.keys(value).filter((key) => value[key]).join(' ');
  return String(value);
}

export function className(node, value) {
  const text = classText(value);
  if (text) node.setAttribute('class', text);
  else node.removeAttribute('class');
}

export function setStyleProperty(node, name, value) {
  if (value == null || value === false) node.style.removeProperty(name);
  else node.style.setProperty(name, String(value));
}

// A string replaces the whole style; an object sets its entries and removes those of `previous`
// that it no longer has.
export function style(node, value, previous) {
  if (value == null || typeof value === 'string') {
    if (value) node.setAttribute('style', value);
    else node.removeAttribute('style');
    return;
  }
  if (typeof previous === 'string') {
    node.removeAttribute('style');
  } else if (previous) {
    for (const name of Object.keys(previous)) if (!(name in value)) node.style.removeProperty(name);
  }
  for (const name of Object.keys(value)) setStyleProperty(node, name, value[name]);
}

// ---- Events ---------------------------------------------------------------------------------------
const delegated = new Set();

// One document listener per event: it walks up from the target and calls each `$$name` handler it
// meets, with `$$nameData` first when the node has it.
function dispatchDelegated(event) {
  const key = `$$${event.type}`;
  let node = event.target;
  while (node) {
    const handler = node[key];
    if (handler && !node.disabled) {
      const data = node[`${key}Data`];
      if (data !== undefined) handler.call(node, data, event);
      else handler.call(node, event);
      if (event.cancelBubble) return;
    }
    node = node.parentNode;
  }
}

export function delegateEvents(names) {
  for (const name of names) {
    if (delegated.has(name)) continue;
    delegated.add(name);
    document.addEventListener(name, dispatchDelegated);
  }
}

export function addEvent(node, name, handler, delegate) {
  if (delegate) {
    if (Array.isArray(handler)) {
      node[`$$${name}`] = handler[0];
      node[`$$${name}Data`] = handler[1];
    } else {
      node[`$$${name}`] = handler;
    }
    return;
  }
  if (Array.isArray(handler)) {
    const [fn, data] = handler;
    node.addEventListener(name, (event) => fn.call(node, data, event));
  } else {
    node.addEventListener(name, handler);
  }
}

export const hydration = { runs: 0 };
export function runHydrationEvents() {
  hydration.runs++;
}

// ---- Spreads --------------------------------------------------------------------------------------
// Getters of every source, the last source that has a key winning; function sources are read each
// time (they are reactive).
export function mergeProps(...sources) {
  const resolve = (source) => (typeof source === 'function' ? source() : source) || {};
  const keys = new Set();
  for (const source of sources) for (const key of Object.keys(untrack(() => resolve(source)))) keys.add(key);
  const merged = {};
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

function applyProp(node, key, value, previous) {
  if (key === 'class' || key === 'className') return className(node, value);
  if (key === 'style') return style(node, value, previous);
  if (key === 'textContent' || key === 'innerHTML' || key === 'innerText') {
    node[key] = value;
    return;
  }
  const uri = NAMESPACES[key.slice(0, key.indexOf(':'))];
  if (uri) return setAttributeNS(node, uri, key, value);
  setAttribute(node, key, value);
}

// `xlink:href` and its kind next to a spread come as keys named as written.
const NAMESPACES = {
  xlink: 'http://www.w3.org/1999/xlink',
  xml: 'http://www.w3.org/XML/1998/namespace',
  xmlns: 'http://www.w3.org/2000/xmlns/',
};

// Each key of `props` is applied by its own effect; events are attached once, `ref` is called with
// the node, and `children` are inserted when the element has none of its own.
export function spread(node, props, hasChildren) {
  const read = () => (typeof props === 'function' ? props() : props);
  for (const key of Object.keys(untrack(read))) {
    if (key === 'ref') {
      untrack(() => read()[key])(node);
    } else if (key.startsWith('on')) {
      addEvent(node, key.slice(2).toLowerCase(), untrack(() => read()[key]));
    } else if (key === 'children') {
      if (!hasChildren) insert(node, () => read().children);
    } else {
      effect(() => read()[key], (value, previous) => applyProp(node, key, value, previous));
    }
  }
}

// ---- Components and refs --------------------------------------------------------------------------
// A component runs once, untracked: what it reads reactively, it reads inside its own computations
// (the getters of its props are read where the component uses them).
export function createComponent(Comp, props) {
  return untrack(() => Comp(props));
}

// A ref value is a callback, or an array of a callback and its data.
function callRef(value, node) {
  if (typeof value === 'function') value(node);
  else if (Array.isArray(value)) value[0](node, value[1]);
}

// `ref(() => value, node)` on a native element; `applyRef(value, node)` for a component's ref.
export function ref(read, node) {
  callRef(untrack(read), node);
}

export function applyRef(value, node) {
  callRef(value, node);
}

// `use:name={value}`: the directive is called once, untracked, with the node and a function that
// reads the current value (reading it in an effect makes the directive react to it).
export function use(directive, node, value) {
  untrack(() => directive(node, value));
}
