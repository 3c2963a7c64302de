'use strict';
// Finding and driving the jsxc-native program from the JavaScript tests.
//
// `runBatch` feeds a list of files to `jsxc-native batch` and hands each JSON line to a callback as
// soon as it arrives, so that the trees of a whole corpus never sit in memory at once.

const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');

const repoRoot = path.resolve(__dirname, '../../..');

// JSXC_NATIVE wins; otherwise the usual build folders, release first.
function nativePath() {
  if (process.env.JSXC_NATIVE) return process.env.JSXC_NATIVE;
  const candidates = ['build/Release/jsxc-native', 'build/jsxc-native', 'build/Debug/jsxc-native', 'build-release/jsxc-native'];
  for (const c of candidates) {
    const p = path.join(repoRoot, c);
    if (fs.existsSync(p)) return p;
  }
  throw new Error(`jsxc-native not found (looked for ${candidates.join(', ')} under ${repoRoot}); build it or set JSXC_NATIVE`);
}

// One line of the batch list: the path, then per-file flags after a tab.
function batchLine(entry) {
  const flags = [];
  if (entry.lang) flags.push('--lang', entry.lang);
  if (entry.sourceType) flags.push('--source-type', entry.sourceType);
  return flags.length ? `${entry.path}\t${flags.join(' ')}` : entry.path;
}

// Runs `jsxc-native batch MODE ...flags` over `entries` ({path, lang?, sourceType?}) and calls
// `onRecord(record, entry)` for each output line, in input order. Rejects when the process dies
// (a crash names the file it was working on) or writes an unexpected line.
function runBatch(mode, entries, flags, onRecord) {
  return new Promise((resolve, reject) => {
    const child = spawn(nativePath(), ['batch', mode, ...flags], { stdio: ['pipe', 'pipe', 'inherit'] });
    const lines = readline.createInterface({ input: child.stdout, crlfDelay: Infinity });
    let index = 0;
    let failure = null;
    lines.on('line', (line) => {
      if (failure) return;
      const entry = entries[index++];
      try {
        const record = JSON.parse(line);
        if (!entry || record.file !== entry.path) throw new Error(`batch output out of order at ${record.file}`);
        onRecord(record, entry);
      } catch (e) {
        failure = e;
        child.kill();
      }
    });
    child.on('error', reject);
    child.on('close', (code, signal) => {
      if (failure) return reject(failure);
      if (signal || code !== 0) {
        const at = entries[index] ? ` while on ${entries[index].path}` : '';
        return reject(new Error(`jsxc-native batch ${mode} ended with ${signal || `exit code ${code}`}${at}`));
      }
      if (index !== entries.length) return reject(new Error(`jsxc-native batch wrote ${index} of ${entries.length} records`));
      resolve();
    });
    child.stdin.end(entries.map(batchLine).join('\n') + '\n');
  });
}

// An AddressSanitizer build notes on stderr that it sees the switch to the large stack; that note
// is not the program's output.
const SANITIZER_NOTE = /^==\d+==WARNING: ASan doesn't fully support makecontext\/swapcontext.*\n/gm;

// Runs jsxc-native once, synchronously; a time limit turns a hang into a failure.
function runNative(args, options = {}) {
  const r = spawnSync(nativePath(), args, { encoding: 'utf8', maxBuffer: 1 << 30, timeout: 120000, ...options });
  if (typeof r.stderr === 'string') r.stderr = r.stderr.replace(SANITIZER_NOTE, '');
  return r;
}

module.exports = { nativePath, runBatch, runNative, repoRoot };
