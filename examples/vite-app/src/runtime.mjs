// The example's own runtime: the helpers its compiled code imports ("dom" and "ssr" modes, as the
// package README's runtime contract describes them), a signal, `render` and `renderToString`.
// Small on purpose: no ownership tree, so computations created inside a re-run are not disposed.

// ---- reactivity ----------------------------------------------------------------------------------

let running = null; // the computation reading signals right now

function computation(fn) {
  const self = {
    sources: new Set(),
    run() {
      for (const subscribers of self.sources) subscribers.delete(self);
      self.sources.clear();
      const outer = running;
      running = self;
      try {
        fn();
      } finally {
        running = outer;
      }
    },
  };
  self.run();
  return self;
}

function untrack(fn) {
  const outer = running;
  running = null;
  try {
    return fn();
  } finally {
    running = outer;
  }
}

export function createSignal(value) {
  const subscribers = new Set();
  const read = () => {
    if (running) {
      subscribers.add(running);
      running.sources.add(subscribers);
    }
    return value;
  };
  const write = (next) => {
    if (Object.is(next, value)) return;
    value = next;
    for (const c of [...subscribers]) c.run();
  };
  return [read, write];
}

export function memo(fn) {
  const [read, write] = createSignal(undefined);
  computation(() => write(fn()));
  return read;
}

export function effect(compute, apply) {
  let first = true;
  let previous;
  computation(() => {
    const value = compute();
    if (!first && Object.is(value, previous)) return;
    first = false;
    const before = previous;
    previous = value;
    untrack(() => apply(value, before));
  });
}

export function createComponent(Comp, props) {
  return untrack(() => Comp(props));
}

// ---- "dom" -----------------------------------------------------------------------------------------

export function template(html, isCustomElement) {
  let node;
  return () => {
    if (!node) {
      const t = document.createElement('template');
      t.innerHTML = html;
      node = t.content.firstChild;
    }
    return isCustomElement ? document.importNode(node, true) : node.cloneNode(true);
  };
}

function nodesOf(value, out) {
  if (value == null || typeof value === 'boolean') return out;
  if (Array.isArray(value)) for (const v of value) nodesOf(v, out);
  else if (typeof value === 'function') nodesOf(value(), out);
  else if (value instanceof Node) out.push(value);
  else out.push(document.createTextNode(String(value)));
  return out;
}

export function insert(parent, value, marker = null) {
  let placed = [];
  const place = (v) => {
    const nodes = nodesOf(v, []);
    for (const n of placed) if (!nodes.includes(n)) n.remove();
    for (const n of nodes) parent.insertBefore(n, marker);
    placed = nodes;
  };
  if (typeof value === 'function') computation(() => {
    const v = value();
    untrack(() => place(v));
  });
  else place(value);
}

export function className(node, value) {
  let names = value;
  if (Array.isArray(value)) names = value.filter(Boolean).join(' ');
  else if (value && typeof value === 'object') names = Object.keys(value).filter((k) => value[k]).join(' ');
  if (names) node.setAttribute('class', names);
  else node.removeAttribute('class');
}

export function setAttribute(node, name, value) {
  if (value == null || value === false) node.removeAttribute(name);
  else node.setAttribute(name, value === true ? '' : value);
}

const delegated = new Set();
export function delegateEvents(names) {
  for (const name of names) {
    if (delegated.has(name)) continue;
    delegated.add(name);
    document.addEventListener(name, (event) => {
      const key = `$$${name}`;
      for (let node = event.target; node; node = node.parentNode) {
        const handler = node[key];
        if (!handler || node.disabled) continue;
        const data = node[`${key}Data`];
        if (data !== undefined) handler.call(node, data, event);
        else handler.call(node, event);
        if (event.cancelBubble) return;
      }
    });
  }
}

export function render(fn, root) {
  root.textContent = '';
  insert(root, untrack(fn));
}

// ---- "ssr" -----------------------------------------------------------------------------------------

class Markup {
  constructor(text) {
    this.text = text;
  }
  toString() {
    return this.text;
  }
}

const entities = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };
const escapeText = (s) => String(s).replace(/[&<>]/g, (c) => entities[c]);
const escapeAttribute = (s) => String(s).replace(/[&<"]/g, (c) => entities[c]);

function markupOf(value) {
  if (value instanceof Markup) return value.text;
  if (value == null || typeof value === 'boolean') return '';
  if (Array.isArray(value)) return value.map(markupOf).join('');
  if (typeof value === 'function') return markupOf(value());
  return escapeText(value);
}

export function ssr(parts, ...values) {
  if (typeof parts === 'string') return new Markup(parts);
  let out = parts[0];
  for (let i = 0; i < values.length; i++) out += markupOf(values[i]) + parts[i + 1];
  return new Markup(out);
}

export function escape(value, attribute) {
  if (!attribute) return new Markup(markupOf(value));
  return new Markup(value == null || typeof value === 'function' ? '' : escapeAttribute(value));
}

// With `booleanText` (aria-*, data-* and the others whose "true"/"false" text means something),
// booleans are written as their text; null and undefined still leave the attribute out.
export function ssrAttribute(name, value, booleanText) {
  if (value == null || (value === false && !booleanText)) return new Markup('');
  if (value === true && !booleanText) return new Markup(` ${name}`);
  return new Markup(` ${name}="${escapeAttribute(value)}"`);
}

function classNames(value) {
  if (value == null || typeof value === 'boolean') return [];
  if (Array.isArray(value)) return value.flatMap(classNames);
  if (typeof value === 'object') return Object.keys(value).filter((k) => value[k]);
  return [String(value)];
}

export function ssrClassName(value) {
  return new Markup(escapeAttribute(classNames(value).join(' ')));
}

export function ssrStyle(value) {
  if (value == null) return new Markup('');
  if (typeof value !== 'object') return new Markup(escapeAttribute(value));
  const pairs = Object.keys(value).filter((k) => value[k] != null && value[k] !== false);
  return new Markup(escapeAttribute(pairs.map((k) => `${k}:${value[k]}`).join(';')));
}

export function renderToString(fn) {
  return markupOf(fn());
}
