'use strict';
// Expands corpus.js into files, and decides each file's source type the way the reference parser
// reads it (module first, then script).

const fs = require('node:fs');
const path = require('node:path');
const corpus = require('../corpus.js');
const { repoRoot } = require('./native.js');
const { parseReference } = require('./reference.js');

// "src/**/*.js", "lib/[A-F]*.js", "cjs/a{,-b}.js" as a regular expression over '/'-separated paths.
function globToRegExp(glob) {
  let re = '';
  for (let i = 0; i < glob.length; i++) {
    const c = glob[i];
    if (c === '*' && glob[i + 1] === '*' && glob[i + 2] === '/') {
      re += '(?:[^/]+/)*';
      i += 2;
    } else if (c === '*') re += '[^/]*';
    else if (c === '?') re += '[^/]';
    else if (c === '[') {
      const close = glob.indexOf(']', i);
      re += glob.slice(i, close + 1);
      i = close;
    } else if (c === '{') {
      const close = glob.indexOf('}', i);
      re += '(?:' + glob.slice(i + 1, close).split(',').map(escape).join('|') + ')';
      i = close;
    } else re += escape(c);
  }
  return new RegExp('^' + re + '$');
}

function escape(s) {
  return s.replace(/[.+^$()|\\]/g, '\\$&');
}

function walk(dir, prefix, out) {
  for (const d of fs.readdirSync(dir, { withFileTypes: true })) {
    const rel = prefix ? `${prefix}/${d.name}` : d.name;
    if (d.isDirectory()) {
      if (d.name !== 'node_modules') walk(path.join(dir, d.name), rel, out);
    } else if (d.isFile()) out.push(rel);
  }
}

// [{path, name, lang, sourceType?, size, package}] in a stable order. `name` is the path below
// node_modules, as the expectation files list it.
function corpusFiles() {
  const files = [];
  for (const entry of corpus) {
    const root = path.join(repoRoot, 'node_modules', entry.package);
    if (!fs.existsSync(root)) throw new Error(`corpus package ${entry.package} is not installed (run npm install)`);
    const all = [];
    walk(root, '', all);
    const re = globToRegExp(entry.files);
    const exclude = entry.exclude ? globToRegExp(entry.exclude) : null;
    const matched = all.filter((f) => re.test(f) && !(exclude && exclude.test(f))).sort();
    if (matched.length === 0) throw new Error(`corpus entry ${entry.package}/${entry.files} matches no file`);
    for (const rel of matched) {
      const p = path.join(root, rel);
      files.push({
        path: p,
        name: `${entry.package}/${rel}`,
        lang: entry.lang,
        sourceType: entry.sourceType,
        size: fs.statSync(p).size,
        package: entry.package,
      });
    }
  }
  return files;
}

// Sets `sourceType` where the entry left it open: "module" when the reference parser reads the file
// as a module, else "script".
function withSourceTypes(files) {
  return files.map((f) => {
    if (f.sourceType) return f;
    const source = fs.readFileSync(f.path, 'utf8');
    const { sourceType } = parseReference(source, f.lang, undefined);
    return { ...f, sourceType };
  });
}

function sizeSummary(files) {
  const byLang = {};
  for (const f of files) byLang[f.lang] = (byLang[f.lang] || 0) + f.size;
  return byLang;
}

module.exports = { corpusFiles, withSourceTypes, sizeSummary, globToRegExp };
