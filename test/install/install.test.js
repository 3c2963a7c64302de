'use strict';
// The package as a user gets it: `npm pack` (whose prepack step puts the prebuilt add-on in), the
// tarball installed into a scratch project with --ignore-scripts (the prebuilt loads and
// transforms, from CommonJS, ESM and the plugin entry), then the prebuilt taken away (loading says
// what is missing and how to build) and `npm rebuild` (the install script builds the add-on alone
// from source, and it loads). One pack, one install, one add-on build.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.join(__dirname, '..', '..');
const npm = process.platform === 'win32' ? 'npm.cmd' : 'npm';
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'jsxc-install-'));
test.after(() => fs.rmSync(scratch, { recursive: true, force: true }));

const quiet = { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 64 << 20 };
const CHECK = `
const { transform } = require('@korvane/jsx-compiler');
const out = transform('export const v = (n: number) => <p title={String(n as number)}>{n}</p>;', { moduleName: 'rt', filename: 'v.tsx', typescript: 'strip' });
if (!/_\\$template\\(\`<p>\`\\)/.test(out.code) || / as number/.test(out.code)) throw new Error(out.code);
console.log('ok');
`;

const unsupported = process.platform === 'linux' && process.arch === 'x64' ? false : 'prebuilt add-ons are packed for linux-x64 only';

test('packed, installed without scripts, loaded; without the prebuilt, rebuilt from source', { skip: unsupported }, () => {
  const packed = JSON.parse(execFileSync(npm, ['pack', '--json', '--pack-destination', scratch], { ...quiet, cwd: root }))[0];
  const files = packed.files.map((f) => f.path);
  assert.ok(files.includes('prebuilds/linux-x64/jsxc.node'), 'the prebuilt add-on is packed');
  const info = JSON.parse(fs.readFileSync(path.join(root, 'package.json'), 'utf8'));
  assert.ok(!files.some((f) => f.startsWith('test/') || f.startsWith('build/')), 'no tests or local build packed');
  assert.ok(!fs.existsSync(path.join(root, 'prebuilds')), 'postpack leaves the checkout without prebuilds/');
  assert.equal(packed.name, info.name);

  const project = path.join(scratch, 'project');
  fs.mkdirSync(project);
  fs.writeFileSync(path.join(project, 'package.json'), '{ "name": "scratch", "version": "1.0.0", "private": true }\n');
  execFileSync(npm, ['install', '--ignore-scripts', '--no-audit', '--no-fund', '--prefer-offline', path.join(scratch, packed.filename)], {
    ...quiet,
    cwd: project,
  });
  const installed = path.join(project, 'node_modules', '@korvane', 'jsx-compiler');
  const build = JSON.parse(fs.readFileSync(path.join(installed, 'prebuilds', 'linux-x64', 'BUILD.json'), 'utf8'));
  assert.equal(build.libc, 'glibc');
  assert.match(build.glibc, /^2\.\d+$/);
  assert.ok(!build.needs.some((l) => l.startsWith('libstdc++')), 'libstdc++ is linked in');
  assert.ok(!fs.existsSync(path.join(installed, 'build')), 'nothing was built');

  const node = (args) => spawnSync(process.execPath, args, { ...quiet, cwd: project });
  assert.equal(node(['-e', CHECK]).stdout.trim(), 'ok');
  const esm = node(['--input-type=module', '-e', "import { transform } from '@korvane/jsx-compiler'; import { jsxCompiler } from '@korvane/jsx-compiler/vite'; console.log(typeof transform, jsxCompiler({ moduleName: 'rt' }).enforce);"]);
  assert.equal(esm.stdout.trim(), 'function pre', esm.stderr);

  fs.rmSync(path.join(installed, 'prebuilds'), { recursive: true });
  const missing = node(['-e', "require('@korvane/jsx-compiler')"]);
  assert.notEqual(missing.status, 0);
  assert.match(missing.stderr, /no native add-on loads for linux-x64/);
  assert.match(missing.stderr, /prebuilds\/linux-x64\/jsxc\.node: not in this package/);
  assert.match(missing.stderr, /build\/Release\/jsxc\.node: not built/);
  assert.match(missing.stderr, /npm rebuild @korvane\/jsx-compiler.*C\+\+20 compiler.*CMake 3\.20/);

  const rebuilt = spawnSync(npm, ['rebuild', '@korvane/jsx-compiler', '--foreground-scripts'], { ...quiet, cwd: project });
  assert.equal(rebuilt.status, 0, rebuilt.stderr);
  const lines = rebuilt.stdout.split('\n').filter((l) => l.startsWith('@korvane/jsx-compiler:'));
  assert.equal(lines.length, 2, rebuilt.stdout);
  assert.match(lines[0], /no prebuilt add-on for linux-x64 loads here .*; building it from source/);
  assert.match(lines[1], /built build\/Release\/jsxc\.node in \d+ s with \d+ jobs/);
  assert.ok(!/\[\d+\/\d+\] Building/.test(rebuilt.stdout), 'the build log stays out of the output');
  const outputs = fs.readdirSync(path.join(installed, 'build'));
  assert.ok(!outputs.includes('jsxc-native') && !outputs.includes('jsxc_tests'), `only the add-on is built: ${outputs}`);
  assert.equal(node(['-e', CHECK]).stdout.trim(), 'ok');
});
