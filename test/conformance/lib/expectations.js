'use strict';
// Expectation files: the corpus files known to differ, one per line as "NAME: reason", with
// comments starting with '#'. A test fails when a file that is not listed differs, or a listed one
// no longer does, so the list stays exact. UPDATE_EXPECTATIONS=1 rewrites the file from the
// current run; read the diff against the rules before committing it.

const fs = require('node:fs');

function loadExpectations(file) {
  const listed = new Map();
  if (!fs.existsSync(file)) return listed;
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (!line.trim() || line.startsWith('#')) continue;
    const colon = line.indexOf(': ');
    if (colon < 0) listed.set(line.trim(), '');
    else listed.set(line.slice(0, colon), line.slice(colon + 2));
  }
  return listed;
}

// `differences`: Map name -> reason, from this run. Returns the problems, as lines to show.
function checkExpectations(file, header, differences) {
  if (process.env.UPDATE_EXPECTATIONS === '1') {
    const lines = [...differences].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)).map(([n, r]) => `${n}: ${r}`);
    fs.writeFileSync(file, header.map((h) => `# ${h}`).join('\n') + '\n' + lines.join('\n') + (lines.length ? '\n' : ''));
    return [];
  }
  const listed = loadExpectations(file);
  const problems = [];
  for (const [name, reason] of differences) {
    if (!listed.has(name)) problems.push(`differs but is not listed: ${name}: ${reason}`);
  }
  for (const name of listed.keys()) {
    if (!differences.has(name)) problems.push(`listed but no longer differs (remove it): ${name}`);
  }
  return problems;
}

module.exports = { loadExpectations, checkExpectations };

// Fails with the first problems spelled out (a corpus can produce thousands).
function assertNoProblems(problems) {
  if (problems.length === 0) return;
  const shown = problems.slice(0, 40).join('\n');
  const more = problems.length > 40 ? `\n... and ${problems.length - 40} more` : '';
  throw new Error(`${problems.length} expectation problems:\n${shown}${more}`);
}

module.exports.assertNoProblems = assertNoProblems;
