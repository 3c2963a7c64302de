'use strict';
// The files jsxc reads and writes: finding the inputs, naming the outputs, and writing them so that
// no input and nothing outside the out dir is ever touched, and no half-written file is left.

const fs = require('node:fs');
const path = require('node:path');

// What a folder walk picks up. Named files are compiled whatever their extension.
const WALKED = new Set(['.jsx', '.tsx', '.js', '.ts']);
const DECLARATION = /\.d\.[cm]?ts$/;

// The output extension of each input extension; TypeScript that keeps its types stays TypeScript.
const STRIPPED = { '.jsx': '.js', '.tsx': '.js', '.js': '.js', '.ts': '.js', '.mjs': '.mjs', '.mts': '.mjs', '.cjs': '.cjs', '.cts': '.cjs' };
const TYPED = { ...STRIPPED, '.tsx': '.ts', '.ts': '.ts', '.mts': '.mts', '.cts': '.cts' };

function outputName(relative, keepTypes) {
  const ext = path.extname(relative);
  const table = keepTypes ? TYPED : STRIPPED;
  return relative.slice(0, relative.length - ext.length) + (table[ext] ?? '.js');
}

function describe(error) {
  const reasons = { ENOENT: 'no such file or folder', EACCES: 'permission denied', EPERM: 'permission denied', ENOTDIR: 'not a folder', ELOOP: 'too many symbolic links', EISDIR: 'is a folder' };
  return reasons[error.code] ?? error.message;
}

// The deepest folder that holds every one of `dirs` (absolute paths).
function commonFolder(dirs) {
  let common = dirs[0].split(path.sep);
  for (const dir of dirs.slice(1)) {
    const parts = dir.split(path.sep);
    let n = 0;
    while (n < common.length && n < parts.length && common[n] === parts[n]) n++;
    common = common.slice(0, n);
  }
  return common.join(path.sep) || path.sep;
}

function sameFile(a, b) {
  return a && b && a.dev === b.dev && a.ino === b.ino;
}

// The inputs named on the command line, as [{ file, relative }], and the problems met on the way
// ([{ where, text }]): a missing input or an unreadable folder is reported and the rest goes on.
// `relative` is what --out-dir mirrors: the path below the folder that was named, and for files
// named one by one, the path below the deepest folder that holds them all (so `a/x.jsx b/x.jsx`
// gives `a/x.js` and `b/x.js`, and a single file keeps its own name). Folder walks skip
// `node_modules`, hidden folders, symbolic links, declaration files and the out dir when it lies
// below the folder (`jsxc . -o dist` does not compile dist/).
function collectInputs(inputs, outDirStat) {
  const files = [];
  const problems = [];
  const named = [];
  for (const input of inputs) {
    let stat;
    try {
      stat = fs.statSync(input);
    } catch (error) {
      problems.push({ where: input, text: describe(error) });
      continue;
    }
    if (!stat.isDirectory()) {
      named.push({ file: input, relative: null, dir: path.dirname(path.resolve(input)) });
      continue;
    }
    const walk = (dir) => {
      let entries;
      try {
        entries = fs.readdirSync(dir, { withFileTypes: true });
      } catch (error) {
        problems.push({ where: dir, text: `cannot read folder: ${describe(error)}` });
        return;
      }
      entries.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
      for (const entry of entries) {
        const full = path.join(dir, entry.name);
        if (entry.isDirectory()) {
          if (entry.name === 'node_modules' || entry.name.startsWith('.')) continue;
          if (outDirStat) {
            let s;
            try {
              s = fs.statSync(full);
            } catch {
              s = null;
            }
            if (sameFile(s, outDirStat)) continue;
          }
          walk(full);
        } else if (entry.isFile() && WALKED.has(path.extname(entry.name)) && !DECLARATION.test(entry.name)) {
          files.push({ file: full, relative: path.relative(input, full) });
        }
      }
    };
    walk(input);  // a folder that is the out dir itself is still read: its files are the inputs
  }
  if (named.length > 0) {
    const base = commonFolder(named.map((n) => n.dir));
    for (const n of named) files.push({ file: n.file, relative: path.relative(base, path.resolve(n.file)) });
  }
  return { files, problems };
}

function realpathOrNull(p) {
  try {
    return fs.realpathSync(p);
  } catch {
    return null;
  }
}

// Why `relative` may not be written below the out dir (whose real path is `outReal`), or null.
// Every folder on the way must be a real folder, not a symbolic link; the written file is renamed
// into place, so a link already at its name is replaced, never followed.
function refusal(outDir, outReal, relative, inputs) {
  const parts = relative.split(path.sep);
  if (path.isAbsolute(relative) || parts.includes('..')) return 'would be written outside the out dir';
  let dir = outDir;
  for (const part of parts.slice(0, -1)) {
    dir = path.join(dir, part);
    let stat;
    try {
      stat = fs.lstatSync(dir);
    } catch {
      break;  // created on the way, and so is everything below it
    }
    if (stat.isSymbolicLink()) return `${dir} is a symbolic link; nothing is written through it`;
    if (!stat.isDirectory()) return `${dir} is not a folder`;
  }
  const target = path.join(outDir, relative);
  let stat = null;
  try {
    stat = fs.lstatSync(target);
  } catch {}
  if (stat && stat.isDirectory()) return `${target} is a folder`;
  // The same file by identity, not by name: a file system that folds case, or a second name of
  // an input, is caught too.
  if (inputs.has(path.join(outReal, relative)) || (stat && !stat.isSymbolicLink() && inputs.has(identity(stat)))) {
    return `${target} is an input; it is not written over`;
  }
  return null;
}

const identity = (stat) => `${stat.dev}:${stat.ino}`;

// What `refusal` compares outputs with: each input's real path and file identity.
function inputIdentities(inputs) {
  const set = new Set();
  for (const { file } of inputs) {
    const real = realpathOrNull(file);
    if (real) set.add(real);
    try {
      set.add(identity(fs.statSync(file)));
    } catch {}
  }
  return set;
}

// Whether names in `dir` that differ only in case name one file (as on the usual macOS and
// Windows file systems): a probe file is made and looked up in the other case.
function foldsCase(dir) {
  const probe = path.join(dir, `.jsxc-case-${process.pid}`);
  try {
    fs.writeFileSync(probe, '', { flag: 'wx' });
  } catch {
    return false;
  }
  try {
    return fs.existsSync(path.join(dir, `.JSXC-CASE-${process.pid}`));
  } finally {
    fs.unlinkSync(probe);
  }
}

// The inputs by the output they would be written to: a Map from the output's path to the inputs.
// Where two outputs differ only in case, `folds()` tells whether they are one file (asked at
// most once, only then).
function outputGroups(inputs, folds) {
  const byTarget = new Map();
  const byFolded = new Map();
  let caseClash = false;
  for (const input of inputs) {
    const list = byTarget.get(input.target) ?? [];
    list.push(input);
    byTarget.set(input.target, list);
    const folded = input.target.toLowerCase();
    const other = byFolded.get(folded);
    if (other !== undefined && other !== input.target) caseClash = true;
    else byFolded.set(folded, input.target);
  }
  if (!caseClash || !folds()) return byTarget;
  const merged = new Map();
  for (const [target, list] of byTarget) {
    const key = byFolded.get(target.toLowerCase());
    merged.set(key, [...(merged.get(key) ?? []), ...list]);
  }
  return merged;
}

// Temporary files still to be renamed or removed, for a clean exit on an interrupt.
const pending = new Set();
let counter = 0;

// Writes `text` to `target` all at once: into a new file beside it, then renamed over it. A crash
// leaves the old file or the new one, never a part, and at most a hidden `.jsxc-*.tmp` file.
function writeAtomic(target, text) {
  const temp = path.join(path.dirname(target), `.jsxc-${process.pid}-${++counter}.tmp`);
  pending.add(temp);
  try {
    fs.writeFileSync(temp, text, { flag: 'wx' });
    fs.renameSync(temp, target);
  } catch (error) {
    try {
      fs.unlinkSync(temp);
    } catch {}
    throw error;
  } finally {
    pending.delete(temp);
  }
}

function removePending() {
  for (const temp of pending) {
    try {
      fs.unlinkSync(temp);
    } catch {}
  }
  pending.clear();
}

module.exports = { collectInputs, outputName, outputGroups, foldsCase, refusal, inputIdentities, writeAtomic, removePending, describe };
