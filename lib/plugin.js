'use strict';
// The bundler plugin: compiles .jsx and .tsx modules with `transform` before any other plugin sees
// them. One object serves Vite (enforce, config, configResolved) and Rollup (which ignores those
// hooks and calls `transform` alone).

const { transform } = require('../index.js');

// Option keys of the plugin itself; every other key goes to `transform` as it is.
const PLUGIN_KEYS = new Set(['include', 'exclude']);

// A glob as a regular expression over "/"-separated paths: `**/` any folders, `*` within a name,
// `?` one character, `{a,b}` alternatives.
function globToRegExp(glob) {
  let re = '';
  for (let i = 0; i < glob.length; i++) {
    const c = glob[i];
    if (c === '*' && glob[i + 1] === '*') {
      i++;
      if (glob[i + 1] === '/') i++;
      re += '(?:.*/)?';
      if (glob[i] !== '/' && i === glob.length - 1) re += '.*';
    } else if (c === '*') re += '[^/]*';
    else if (c === '?') re += '[^/]';
    else if (c === '{') re += '(?:';
    else if (c === '}') re += ')';
    else if (c === ',' && re.includes('(?:')) re += '|';
    else re += c.replace(/[.+^$()|[\]\\]/g, '\\$&');
  }
  return new RegExp(`^${re}$`);
}

function matcher(patterns) {
  const list = (Array.isArray(patterns) ? patterns : [patterns]).map((p) => {
    if (p instanceof RegExp) return (id) => { p.lastIndex = 0; return p.test(id); };
    if (typeof p === 'function') return p;
    if (typeof p === 'string') {
      const re = globToRegExp(p);
      if (p.startsWith('/')) return (id) => re.test(id.replace(/\\/g, '/'));
      // A relative glob matches the path from any folder on ("src/*.tsx" matches "/app/src/a.tsx").
      return (id) => {
        const parts = id.replace(/\\/g, '/').split('/');
        for (let i = 0; i < parts.length; i++) if (re.test(parts.slice(i).join('/'))) return true;
        return false;
      };
    }
    throw new TypeError(`include/exclude entries must be regular expressions, globs or functions, got ${typeof p}`);
  });
  return (id) => list.some((test) => test(id));
}

// Which modules are compiled: `include` (default: .jsx and .tsx files) minus `exclude` (default:
// anything inside node_modules). Virtual modules ("\0...") never are.
function createFilter(include, exclude) {
  const included = matcher(include ?? /\.[jt]sx$/);
  const excluded = matcher(exclude ?? /[\\/]node_modules[\\/]/);
  return (file) => !file.startsWith('\0') && included(file) && !excluded(file);
}

// Vite and Rollup add queries (`?v=1a2b`, `?import`) and hashes to module ids; the file name is
// what comes before them.
function cleanId(id) {
  return id.replace(/[?#].*$/s, '');
}

// Three lines of context around a 1-based line, with a caret under the 1-based column.
function codeFrame(source, line, column) {
  const lines = source.split(/\r\n|[\n\r\u2028\u2029]/);
  const first = Math.max(1, line - 2);
  const last = Math.min(lines.length, line + 2);
  const width = String(last).length;
  const out = [];
  for (let n = first; n <= last; n++) {
    out.push(`${n === line ? '>' : ' '} ${String(n).padStart(width)} | ${lines[n - 1]}`);
    if (n === line) out.push(`  ${' '.repeat(width)} | ${' '.repeat(Math.max(0, column - 1))}^`);
  }
  return out.join('\n');
}

function jsxCompiler(options = {}) {
  if (options === null || typeof options !== 'object') throw new TypeError('the plugin options must be an object');
  if (typeof options.moduleName !== 'string')
    throw new TypeError('@korvane/jsx-compiler: the plugin needs `moduleName`, the module the compiled code imports its runtime from');
  const compilerOptions = {};
  for (const [key, value] of Object.entries(options)) if (!PLUGIN_KEYS.has(key)) compilerOptions[key] = value;
  const filter = createFilter(options.include, options.exclude);
  let ssrBuild = false;
  let devMode = false;

  return {
    name: 'korvane-jsx-compiler',
    enforce: 'pre',

    // Vite: no other JSX transform may run (esbuild would turn JSX into React calls).
    config() {
      return { esbuild: { jsx: 'preserve' } };
    },

    configResolved(config) {
      ssrBuild = Boolean(config.build && config.build.ssr);
      devMode = config.mode === 'development';
    },

    transform(code, id, transformOptions) {
      const file = cleanId(id);
      if (!filter(file)) return null;
      const ssr = transformOptions && typeof transformOptions.ssr === 'boolean' ? transformOptions.ssr : ssrBuild;
      const settings = {
        generate: ssr ? 'ssr' : 'dom',
        dev: devMode,
        typescript: 'strip',
        ...compilerOptions,
        filename: file,
        sourceMap: compilerOptions.sourceMap ?? true,
      };
      let result;
      try {
        result = transform(code, settings);
      } catch (error) {
        const failure = { message: error.message, id: file };
        if (error.code) failure.pluginCode = error.code;
        if (error.loc) {
          failure.loc = { file, line: error.loc.line, column: error.loc.column - 1 };
          failure.frame = codeFrame(code, error.loc.line, error.loc.column);
        }
        if (typeof this.error === 'function') return this.error(failure);
        throw Object.assign(new Error(failure.message), failure);
      }
      return { code: result.code, map: result.map ? JSON.parse(result.map) : null };
    },
  };
}

module.exports = { jsxCompiler, default: jsxCompiler, createFilter, cleanId, codeFrame };
