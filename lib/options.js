'use strict';
// Reading the options argument of `transform` and `transformFiles` into the positional arguments
// of the native functions.
//
// Keys are read in a fixed order, one property get each; a value of type `undefined` is an absent
// key, and anything else (null included) must have the key's type exactly: no truthiness, no
// coercion. The first failure throws an Error whose `code` is the status ("BooleanExpected", ...)
// and whose message names the key:
//   "Expected a boolean, got number on TransformOptions.hydratable"
//   "Expected a string, got number at index 1 on TransformOptions.delegatedEvents"
//   "Expected a string, got null on RendererOption.name on TransformOptions.renderers"
//   "Missing field `elements` on TransformOptions.renderers"            (code InvalidArg)
// An exception thrown by a getter or a Proxy trap propagates as it is.
//
// The native side receives, after the source text:
//   flags, filename, moduleName, generate, staticMarker, delegatedEvents, builtIns, renderers,
//   typescript
// `flags` packs the booleans, two bits each in BOOLEAN_KEYS order (bit 2i: the key is present,
// bit 2i+1: its value), and above them (from bit 26, PRESENT_SHIFT) one bit per value after it
// that is not undefined, in their order, so that the native side looks only at those; strings
// are strings or undefined; the lists are arrays of strings or undefined; `renderers` is
// undefined or a flat array of [name, moduleName or undefined, elements] per entry.
// src/addon/call_options.cc reads them in this layout. lib/api.js adds, last, which sources have
// no character above U+00FF (call_options.h).

// The order of the booleans in `flags`; src/addon/call_options.cc has the same table.
const BOOLEAN_KEYS = [
  'hydratable',
  'dev',
  'sourceMap',
  'contextToCustomElements',
  'delegateEvents',
  'omitQuotes',
  'omitAttributeSpacing',
  'inlineStyles',
  'effectWrapper',
  'wrapConditionals',
  'memoWrapper',
  'omitNestedClosingTags',
  'omitLastClosingTag',
];

// 2 ** 26: `flags` is a number of up to 34 bits, past what the bitwise operators keep.
const PRESENT_SHIFT = 2 ** (2 * BOOLEAN_KEYS.length);

// The value bit of `sourceMap` in `flags`.
const SOURCE_MAP = 2 ** (2 * BOOLEAN_KEYS.indexOf('sourceMap') + 1);

// Whether the options that gave `flags` ask for a source map.
function wantsMap(flags) {
  return ((flags % PRESENT_SHIFT) & SOURCE_MAP) !== 0;
}

// The presence bits of `flags` for the positional values after it.
function present(values) {
  let bits = 0;
  for (let i = 1; i < values.length; i++) if (values[i] !== undefined) bits |= 1 << (i - 1);
  return bits * PRESENT_SHIFT;
}

// The type names of the messages: typeof, with null apart.
function typeName(value) {
  return value === null ? 'null' : typeof value;
}

function failure(code, message) {
  const error = new Error(message);
  error.code = code;
  return error;
}

// "Expected a boolean, got number" + where (" on TransformOptions.dev", ...).
function mismatch(code, expected, value, where) {
  return failure(code, `Expected ${expected}, got ${typeName(value)}${where}`);
}

const T = ' on TransformOptions.';
const RENDERERS = ' on TransformOptions.renderers';

function string(value, where) {
  if (value === undefined || typeof value === 'string') return value;
  throw mismatch('StringExpected', 'a string', value, where);
}

function flag(value, index) {
  if (value === undefined) return 0;
  if (typeof value !== 'boolean') throw mismatch('BooleanExpected', 'a boolean', value, T + BOOLEAN_KEYS[index]);
  return (value ? 3 : 1) << (2 * index);
}

// Every element, by index from 0 to length - 1; array-likes that are not arrays are refused.
function strings(value, where) {
  if (value === undefined) return undefined;
  if (!Array.isArray(value)) throw mismatch('ArrayExpected', 'an array', value, where);
  const out = new Array(value.length);
  for (let i = 0; i < out.length; i++) {
    const element = value[i];
    if (typeof element !== 'string') throw mismatch('StringExpected', 'a string', element, ` at index ${i}${where}`);
    out[i] = element;
  }
  return out;
}

function required(value, key) {
  if (value === undefined) throw failure('InvalidArg', `Missing field \`${key}\`${RENDERERS}`);
  return value;
}

function renderers(value) {
  if (value === undefined) return undefined;
  if (!Array.isArray(value)) throw mismatch('ArrayExpected', 'an array', value, RENDERERS);
  const out = [];
  for (let i = 0, n = value.length; i < n; i++) {
    const entry = value[i];
    if (typeof entry !== 'object' || entry === null) throw mismatch('ObjectExpected', 'an object', entry, ` at index ${i}${RENDERERS}`);
    const name = string(required(entry.name, 'name'), ' on RendererOption.name' + RENDERERS);
    const moduleName = string(entry.moduleName, ' on RendererOption.moduleName' + RENDERERS);
    const elements = strings(required(entry.elements, 'elements'), ' on RendererOption.elements' + RENDERERS);
    out.push(name, moduleName, elements);
  }
  return out;
}

// The positional arguments for `options` (undefined and null mean none).
function readOptions(options) {
  if (options === undefined || options === null) return [0, undefined, undefined, undefined, undefined, undefined, undefined, undefined, undefined];
  if (typeof options !== 'object') throw mismatch('ObjectExpected', 'an object for the options', options, '');
  const filename = string(options.filename, T + 'filename');
  const moduleName = string(options.moduleName, T + 'moduleName');
  const generate = string(options.generate, T + 'generate');
  let flags = flag(options.hydratable, 0) | flag(options.dev, 1) | flag(options.sourceMap, 2);
  flags |= flag(options.contextToCustomElements, 3) | flag(options.delegateEvents, 4);
  const delegatedEvents = strings(options.delegatedEvents, T + 'delegatedEvents');
  flags |= flag(options.omitQuotes, 5) | flag(options.omitAttributeSpacing, 6) | flag(options.inlineStyles, 7);
  flags |= flag(options.effectWrapper, 8) | flag(options.wrapConditionals, 9) | flag(options.memoWrapper, 10);
  const staticMarker = string(options.staticMarker, T + 'staticMarker');
  flags |= flag(options.omitNestedClosingTags, 11) | flag(options.omitLastClosingTag, 12);
  const builtIns = strings(options.builtIns, T + 'builtIns');
  const rendererList = renderers(options.renderers);
  const typescript = string(options.typescript, T + 'typescript');
  const values = [flags, filename, moduleName, generate, staticMarker, delegatedEvents, builtIns, rendererList, typescript];
  values[0] = flags + present(values);
  return values;
}

module.exports = { readOptions, wantsMap, failure, typeName, BOOLEAN_KEYS };
