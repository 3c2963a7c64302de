'use strict';
// The reference parser (acorn, with acorn-jsx for JSX) and the comparison of its trees with ours.

const acorn = require('acorn');
const jsx = require('acorn-jsx');

const JsxParser = acorn.Parser.extend(jsx());

function referenceOptions(sourceType, extra) {
  return { ecmaVersion: 'latest', sourceType, preserveParens: true, allowHashBang: true, ...extra };
}

// Parses `source` as `sourceType`, or, when that is undefined, as a module and then as a script.
// Returns {ast, sourceType}; throws the reference parser's SyntaxError when nothing parses.
function parseReference(source, lang, sourceType, extra = {}) {
  const parser = lang === 'jsx' ? JsxParser : acorn.Parser;
  if (sourceType) return { ast: parser.parse(source, referenceOptions(sourceType, extra)), sourceType };
  try {
    return { ast: parser.parse(source, referenceOptions('module', extra)), sourceType: 'module' };
  } catch (e) {
    if (!(e instanceof SyntaxError)) throw e;
    return { ast: parser.parse(source, referenceOptions('script', extra)), sourceType: 'script' };
  }
}

const POSITION_KEYS = new Set(['start', 'end', 'loc', 'range']);

// A field of ours that the reference does not produce is left out of the comparison when it holds
// nothing: TS-ESTree's extras (decorators: [], optional: false, typeAnnotation: null,
// importKind: "value", ...).
function isEmptyExtra(v) {
  return v === null || v === false || v === 'value' || (Array.isArray(v) && v.length === 0);
}

// Fields the reference adds that neither ESTree's JSX extension nor TS-ESTree has: acorn-jsx gives
// a fragment's opening tag `attributes: []` and `selfClosing: false`.
const REFERENCE_EXTRAS = { JSXOpeningFragment: new Set(['attributes', 'selfClosing']) };

// JSON cannot carry a RegExp, a BigInt or Infinity; our dump writes null for them.
function referenceValue(v) {
  if (v instanceof RegExp || typeof v === 'bigint') return null;
  if (typeof v === 'number' && !Number.isFinite(v)) return null;
  return v;
}

function describe(v) {
  if (v === undefined) return 'nothing';
  if (v && typeof v === 'object') return Array.isArray(v) ? `array(${v.length})` : v.type || 'object';
  const s = JSON.stringify(v);
  return s.length > 60 ? s.slice(0, 57) + '...' : s;
}

// Compares our tree (parsed JSON) with the reference's. Returns null when they agree, else a
// one-line reason: "tree: PATH: ours vs theirs" for a difference in the tree itself, or
// "span: PATH: ..." when only start/end differ (ours must be dumped with UTF-16 offsets).
function compareWithReference(ours, theirs) {
  let spanDifference = null;
  function diff(a, b, where) {
    b = referenceValue(b);
    if (a === null || b === null || typeof a !== 'object' || typeof b !== 'object') {
      return a === b ? null : `${where || '(root)'}: ${describe(a)} vs ${describe(b)}`;
    }
    if (Array.isArray(a) !== Array.isArray(b)) return `${where}: ${describe(a)} vs ${describe(b)}`;
    if (Array.isArray(a)) {
      if (a.length !== b.length) return `${where}: ${a.length} vs ${b.length} items`;
      for (let i = 0; i < a.length; i++) {
        const d = diff(a[i], b[i], `${where}[${i}]`);
        if (d) return d;
      }
      return null;
    }
    const at = where ? `${where}.` : '';
    if (a.type !== b.type) return `${where || '(root)'}: type ${a.type} vs ${b.type}`;
    for (const k of Object.keys(a)) {
      if (POSITION_KEYS.has(k)) continue;
      if (!(k in b)) {
        if (isEmptyExtra(a[k])) continue;
        return `${at}${k}: ${describe(a[k])} vs nothing`;
      }
      const d = diff(a[k], b[k], `${at}${k}`);
      if (d) return d;
    }
    const extras = REFERENCE_EXTRAS[b.type];
    for (const k of Object.keys(b)) {
      if (!POSITION_KEYS.has(k) && !(k in a) && !(extras && extras.has(k))) return `${at}${k}: nothing vs ${describe(b[k])}`;
    }
    if (!spanDifference && typeof b.start === 'number' && (a.start !== b.start || a.end !== b.end)) {
      spanDifference = `${where || '(root)'} (${a.type}): ${a.start}-${a.end} vs ${b.start}-${b.end}`;
    }
    return null;
  }
  const d = diff(ours, theirs, '');
  if (d) return `tree: ${d}`;
  if (spanDifference) return `span: ${spanDifference}`;
  return null;
}

module.exports = { parseReference, compareWithReference, JsxParser, referenceOptions };
