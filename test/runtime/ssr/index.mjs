// The "ssr" runtime helpers that compiled test components import, written for the tests from what
// the generated code expects of them. Rendering produces strings; `Markup` marks a string that is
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
    return new Markup(escapeAttribute(String(value)));
  }
  return new Markup(renderToString(value));
}

// Every key is placed right after the tag name, so it brings its own blank.
let hydrationKey = 0;
export function resetHydrationKeys() {
  hydrationKey = 0;
}
export function ssrHydrationKey() {
  return new Markup(` data-hk="${hydrationKey++}"`);
}

const VOID = new Set(['area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'param', 'source', 'track', 'wbr']);

// `ssrElement(tag, props, children, false)`: an element whose attributes are known only at run time.
// Functions (event handlers) and `children` are not attributes; `true` writes a bare attribute,
// `false`, null and undefined write nothing.
export function ssrElement(tag, props, children, needsHydrationKey) {
  if (needsHydrationKey !== false) throw new Error('ssrElement: the last argument is always false');
  let html = `<${tag}`;
  for (const [key, value] of Object.entries(props ?? {})) {
    if (key === 'children' || typeof value === 'function' || value == null || value === false) continue;
    html += value === true ? ` ${key}` : ` ${key}="${escapeAttribute(String(value))}"`;
  }
  html += '>';
  if (VOID.has(tag)) return new Markup(html);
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
