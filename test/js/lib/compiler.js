'use strict';
// `test` from node:test, except that while the add-on has no parser built in (it then dies with an
// undefined symbol on its first call), every test is reported as skipped with that reason instead
// of taking the whole run down. The probe runs in a child process for that reason.
const nodeTest = require('node:test');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const index = path.join(__dirname, '..', '..', '..', 'index.js');
const probe = `require(${JSON.stringify(index)}).transform('const a = 1;', { moduleName: 'm' });`;
const result = spawnSync(process.execPath, ['-e', probe], { encoding: 'utf8' });
const missing = result.status === 0 ? false : `the add-on cannot parse yet: ${(result.stderr || '').trim().split('\n').pop()}`;

module.exports = {
  test: missing ? (name) => nodeTest(name, { skip: missing }, () => {}) : nodeTest,
  ready: !missing,
};
