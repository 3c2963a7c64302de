'use strict';
// The TypeScript reference parser (@typescript-eslint/typescript-estree, over the installed
// `typescript`) and the comparison of its trees with ours.
//
// Both trees are compared without locations (start, end, range, loc) and without parentheses:
// TS-ESTree keeps none, ours keeps them as ParenthesizedExpression nodes, which are unwrapped here.

const { parse } = require('@typescript-eslint/typescript-estree');

// ".d.ts", ".d.mts" and ".d.cts" are declaration files; ".tsx" turns JSX on.
function languageOf(name) {
  if (/\.d\.[mc]?ts$/.test(name)) return 'dts';
  if (name.endsWith('.tsx')) return 'tsx';
  return 'ts';
}

function parseReference(source, filePath) {
  return parse(source, { filePath, jsx: filePath.endsWith('.tsx'), range: false, loc: false, comment: false, tokens: false });
}

// Left out of the comparison: locations, and the reference's Program.comments (not asked for, but
// always there).
const POSITION_KEYS = new Set(['start', 'end', 'loc', 'range', 'comments']);

function unwrapParens(v) {
  while (v && v.type === 'ParenthesizedExpression') v = v.expression;
  return v;
}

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

// Null when the trees agree, else "PATH: ours vs theirs" at the first difference.
function compareTypeScriptTrees(ours, theirs) {
  function diff(a, b, where) {
    a = unwrapParens(a);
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
    if (a.type !== b.type) return `${where || '(root)'}: type ${a.type} vs ${b.type}`;
    const at = where ? `${where}.` : '';
    for (const k of Object.keys(a)) {
      if (POSITION_KEYS.has(k)) continue;
      // TS-ESTree's `undefined` fields (our Opt fields, left out when null) are no field at all.
      if (b[k] === undefined) return `${at}${k}: ${describe(a[k])} vs nothing`;
      const d = diff(a[k], b[k], `${at}${k}`);
      if (d) return d;
    }
    for (const k of Object.keys(b)) {
      if (!POSITION_KEYS.has(k) && !(k in a) && b[k] !== undefined) return `${at}${k}: nothing vs ${describe(b[k])}`;
    }
    return null;
  }
  return diff(ours, theirs, '');
}

module.exports = { languageOf, parseReference, compareTypeScriptTrees };
