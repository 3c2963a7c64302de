'use strict';
// Expands typescript-corpus.js into files: [{path, name, lang, size}] in a stable order, `name` being
// the path below node_modules as the expectation files list it.

const fs = require('node:fs');
const path = require('node:path');
const corpus = require('../typescript-corpus.js');
const { repoRoot } = require('./native.js');
const { globToRegExp } = require('./corpus-files.js');
const { languageOf } = require('./typescript-reference.js');

function walk(dir, prefix, out) {
  for (const d of fs.readdirSync(dir, { withFileTypes: true })) {
    const rel = prefix ? `${prefix}/${d.name}` : d.name;
    if (d.isDirectory()) {
      if (d.name !== 'node_modules') walk(path.join(dir, d.name), rel, out);
    } else if (d.isFile()) out.push(rel);
  }
}

function typescriptCorpusFiles() {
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
      files.push({ path: p, name: `${entry.package}/${rel}`, lang: entry.lang || languageOf(rel), size: fs.statSync(p).size });
    }
  }
  return files;
}

module.exports = { typescriptCorpusFiles };
