'use strict';
// The add-on loader: the prebuilt for this platform first, then build/, else an error that names
// every place it looked and how to build.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { loadAddon, platformKey, candidates } = require('../../lib/load.js');

const repo = path.join(__dirname, '..', '..');

function packageRoot(layout) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'jsxc-load-'));
  for (const [file, from] of Object.entries(layout)) {
    fs.mkdirSync(path.dirname(path.join(dir, file)), { recursive: true });
    if (from === null) fs.writeFileSync(path.join(dir, file), 'not an ELF file');
    else fs.copyFileSync(from, path.join(dir, file));
  }
  return dir;
}

const built = path.join(repo, 'build', 'Release', 'jsxc.node');
const [prebuilt, local] = candidates();

test('the prebuilt for this platform comes first, build/ next', () => {
  assert.equal(prebuilt, path.join('prebuilds', platformKey(), 'jsxc.node'));
  const both = packageRoot({ [prebuilt]: built, [local]: built });
  assert.equal(loadAddon(both).file, path.join(both, prebuilt));
  const onlyLocal = packageRoot({ [local]: built });
  assert.equal(loadAddon(onlyLocal).file, path.join(onlyLocal, local));
  assert.equal(typeof loadAddon(onlyLocal).addon.transform, 'function');
});

test('a prebuilt that does not load falls back to build/; with nothing loadable the error says what and how', () => {
  const broken = packageRoot({ [prebuilt]: null, [local]: built });
  assert.equal(loadAddon(broken).file, path.join(broken, local));

  const nothing = packageRoot({ [prebuilt]: null });
  assert.throws(() => loadAddon(nothing), (e) => {
    assert.equal(e.code, 'JSXC_ADDON_NOT_FOUND');
    const lines = e.message.split('\n');
    assert.match(lines[0], new RegExp(`no native add-on loads for ${platformKey()} \\(Node\\.js v\\d+`));
    assert.match(lines[1], new RegExp(`^  ${prebuilt.replace(/[.]/g, '\\.')}: does not load \\(`));
    assert.equal(lines[2], `  ${local}: not built`);
    assert.match(lines[3], /^Build it from source with `npm rebuild @korvane\/jsx-compiler`.*C\+\+20 compiler.*CMake 3\.20 or newer, and Make or Ninja\.$/);
    return true;
  });
});
