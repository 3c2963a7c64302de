// The "ssr" runtime helpers that compiled test components import, written for the tests from the
// runtime contract in the README. Rendering produces strings; `Markup` marks a string that is
// already HTML, so that it is never escaped twice, while any other string that reaches the output
// (a component that returns a plain text, a child passed through `ssrElement`) is escaped as text.
//
// Values that hydratable output defers behind an arrow are read when they are placed.

export class Markup {
  constructor(html) {
    this.html = html;
  }
  toString() {
    return this.html;
  }
}

const TEXT = { '&': '&amp;', '<': '&lt;', '>': '&gt;' };
const ATTRIBUTE = { '&': '&amp;', '<': '&lt;', '"': '&quot;' };

function escapeText(text) {
  return text.replace(/[&<>]/g, (c) => TEXT[c]);
}

function escapeAttribute(text) {
  return text.replace(/[&<"]/g, (c) => ATTRIBUTE[c]);
}

// The HTML of any value: markup as it is, texts and numbers escaped, nothing for null, undefined
// and booleans, arrays joined, functions read.
export function renderToString(value) {
  if (value instanceof Markup) return value.html;
  if (typeof value === 'function') return renderToString(value());
  if (Array.isArray(value)) return value.map(renderToString).join('');
  if (value == null || typeof value === 'boolean') return '';
  return escapeText(String(value));
}

// `ssr("<br>")`, or `ssr(["<p>", "</p>"], value)`: the parts with the values' HTML between them.
export function ssr(parts, ...values) {
  if (typeof parts === 'string') return new Markup(parts);
  if (parts.length !== values.length + 1) throw new Error(`ssr: ${parts.length} parts for ${values.length} values`);
  let html = parts[0];
  for (let i = 0; i < values.length; i++) html += renderToString(values[i]) + parts[i + 1];
  return new Markup(html);
}

// `escape(value)`: safe as text content; `escape(value, true)`: safe inside a double-quoted
// attribute value.
export function escape(value, attribute) {
  if (attribute) {
    // A handler has no markup form: `onClick={f}` renders as an empty attribute.
    if (value == null || typeof value === 'function') return new Markup('');
    return new Markup(escapeAttribute(String(value instanceof Markup ? value.html : value)));
  }
  return new Markup(renderToString(value));
}

// `ssrAttribute(name, value)`: the whole attribute piece, or nothing; with `booleanText`, `true` and
// `false` are written as the texts "true" and "false" (`aria-*`, `data-*`).
export function ssrAttribute(name, value, booleanText) {
  if (value == null || (value === false && !booleanText)) return new Markup('');
  if (value === true && !booleanText) return new Markup(` ${name}`);
  return new Markup(` ${name}="${escapeAttribute(String(value))}"`);
}

function styleText(value) {
  if (value == null || value === false) return '';
  if (typeof value !== 'object') return String(value);
  return Object.entries(value)
    .filter(([, v]) => v != null && v !== false)
    .map(([k, v]) => `${k}:${v}`)
    .join(';');
}

function classText(value) {
  if (value == null || typeof value === 'boolean') return '';
  if (Array.isArray(value)) return value.map(classText).filter(Boolean).join(' ');
  if (typeof value === 'object') return Object.keys(value).filter((key) => value[key]).join(' ');
  return String(value).trim();
}

// `ssrStyle(value)`: a style string or object as the escaped text of a `style` attribute value.
export function ssrStyle(value) {
  return new Markup(escapeAttribute(styleText(value)));
}

// `ssrClassName(value)`: a string, an object of toggles or an array of both as escaped class text.
export function ssrClassName(value) {
  return new Markup(escapeAttribute(classText(value)));
}

// Every key is placed right after the tag name, so it brings its own blank.
let hydrationKey = 0;
export function resetHydrationKeys() {
  hydrationKey = 0;
}
export function ssrHydrationKey() {
  return new Markup(` data-hk="${hydrationKey++}"`);
}

// What the HTML tokenizer reads as one attribute name.
const ATTRIBUTE_NAME = /^[^\s"'<>\/=\x00-\x1f\x7f]+$/;

const VOID = new Set(['area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'param', 'source', 'track', 'wbr']);

// `ssrElement(tag, props, children, false)`: an element whose attributes are known only at run time.
// Handlers (`on*` keys, functions), refs, `prop:` keys and `children` are not attributes; `class`,
// `className` and `classList` make one class attribute, `style` objects become CSS text.
// `innerHTML` (markup as given), `textContent` and `innerText` (escaped text) are the content and win
// over the children.
const CONTENT = new Set(['innerHTML', 'textContent', 'innerText']);

// With `hydrationKey` true the element is a template root of hydratable output: its key is taken
// first, before the props and the children (which may render keyed elements of their own) are read.
export function ssrElement(tag, props, children, hydrationKey) {
  if (typeof hydrationKey !== 'boolean') throw new Error('ssrElement: the last argument is a boolean');
  let html = `<${tag}`;
  if (hydrationKey) html += ssrHydrationKey().html;
  if (typeof props === 'function') props = props();
  const classes = [];
  let property;
  // A key that is never an attribute is not read either: `children` is rendered below, at most once.
  for (const key of Object.keys(props ?? {})) {
    if (CONTENT.has(key)) {
      property = [key, props[key]];
      continue;
    }
    if (key === 'children' || key === 'ref' || /^on/i.test(key) || key.startsWith('prop:')) continue;
    const value = props[key];
    if (typeof value === 'function') continue;
    if (!ATTRIBUTE_NAME.test(key)) continue;  // a key that no attribute can have is not written at all
    if (key === 'class' || key === 'className' || key === 'classList') classes.push(value);
    else if (key === 'style') html += ssrAttribute('style', styleText(value) || null).html;
    else html += ssrAttribute(key, value).html;
  }
  const classNames = classText(classes);
  if (classNames) html += ` class="${escapeAttribute(classNames)}"`;
  html += '>';
  if (VOID.has(tag)) return new Markup(html);
  if (property) {
    const [key, value] = property;
    const content = value == null ? '' : key === 'innerHTML' ? String(value) : renderToString(value);
    return new Markup(`${html}${content}</${tag}>`);
  }
  const content = children === undefined ? props?.children : children;
  return new Markup(`${html}${renderToString(content)}</${tag}>`);
}

// Later sources win; getters stay getters, so a merged prop is read when it is used.
export function mergeProps(...sources) {
  const merged = {};
  for (let source of sources) {
    if (typeof source === 'function') source = source();
    if (source == null) continue;
    for (const key of Reflect.ownKeys(source)) {
      const descriptor = Object.getOwnPropertyDescriptor(source, key);
      Object.defineProperty(merged, key, { ...descriptor, configurable: true, enumerable: true });
    }
  }
  return merged;
}

// Built-in components the tests list in `builtIns`.
export function For(props) {
  return props.each.map((item, index) => props.children(item, index));
}

export function Show(props) {
  return props.when ? props.children : props.fallback;
}

// State for components shared with the client tests: on the server a signal is a plain value.
export function createSignal(value) {
  return [() => value, (next) => (value = typeof next === 'function' ? next(value) : next)];
}
