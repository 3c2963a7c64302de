'use strict';
// `npm pack` / `npm publish`: puts the add-on for this platform into prebuilds/<platform>-<arch>/
// with a BUILD.json that says what it needs (on glibc Linux: the oldest glibc whose symbols it
// uses; libstdc++ and libgcc are linked in). `--clean` removes prebuilds/ again after packing, so
// that the checkout keeps loading its own build/.
//
// The add-on comes from build/ when that is a plain Release build (the one `npm ci` made; brought
// up to date here), else from a build of the add-on alone in build-prebuild/.
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { platformKey } = require('../lib/load.js');

const root = path.join(__dirname, '..');
const out = path.join(root, 'prebuilds');

function run(command, args) {
  const result = spawnSync(command, args, { cwd: root, stdio: ['ignore', 2, 2] });
  if (result.status !== 0) throw new Error(`${command} ${args.join(' ')} failed`);
}

function cacheValue(cache, name) {
  const m = cache.match(new RegExp(`^${name}:[A-Z]+=(.*)$`, 'm'));
  return m ? m[1] : undefined;
}

function buildAddon() {
  const cachePath = path.join(root, 'build', 'CMakeCache.txt');
  const cache = fs.existsSync(cachePath) ? fs.readFileSync(cachePath, 'utf8') : '';
  const plain =
    cache &&
    cacheValue(cache, 'CMAKE_BUILD_TYPE') === 'Release' &&
    cacheValue(cache, 'JSXC_SANITIZE') !== 'ON' &&
    cacheValue(cache, 'JSXC_FUZZ') !== 'ON' &&
    cacheValue(cache, 'JSXC_STATIC_RUNTIME') !== 'OFF' &&
    cacheValue(cache, 'CMAKE_JS_INC');
  if (plain) {
    run('cmake', ['--build', path.join(root, 'build'), '--target', 'jsxc_addon', '--parallel', String(Math.min(os.cpus().length, 4))]);
    return path.join(root, 'build', 'Release', 'jsxc.node');
  }
  const bin = require.resolve('cmake-js/bin/cmake-js', { paths: [root] });
  run(process.execPath, [bin, 'compile', '--out', 'build-prebuild', '--target', 'jsxc_addon', '--CDJSXC_TESTS=OFF', '--CDJSXC_TOOLS=OFF']);
  return path.join(root, 'build-prebuild', 'Release', 'jsxc.node');
}

// The newest GLIBC_x.y symbol version the binary asks for (its minimum glibc), from objdump.
function minimumGlibc(file) {
  const result = spawnSync('objdump', ['-T', file], { encoding: 'utf8', maxBuffer: 64 << 20 });
  if (result.status !== 0) throw new Error('objdump is needed to read the prebuilt add-on\'s glibc symbols (binutils)');
  const versions = [...new Set(result.stdout.match(/GLIBC_\d+(\.\d+)+/g) ?? [])].map((v) => v.slice(6).split('.').map(Number));
  versions.sort((a, b) => a[0] - b[0] || (a[1] ?? 0) - (b[1] ?? 0) || (a[2] ?? 0) - (b[2] ?? 0));
  return versions.length ? versions[versions.length - 1].join('.') : null;
}

function needed(file) {
  const result = spawnSync('readelf', ['-d', file], { encoding: 'utf8' });
  return [...(result.stdout ?? '').matchAll(/\(NEEDED\)\s+Shared library: \[([^\]]+)\]/g)].map((m) => m[1]);
}

function main() {
  if (process.argv.includes('--clean')) {
    fs.rmSync(out, { recursive: true, force: true });
    return;
  }
  const built = buildAddon();
  const key = platformKey();
  const dir = path.join(out, key);
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  fs.copyFileSync(built, path.join(dir, 'jsxc.node'));
  const info = { platform: process.platform, arch: process.arch, napi: 8 };
  if (process.platform === 'linux') {
    const libraries = needed(built);
    if (libraries.some((l) => l.startsWith('libstdc++'))) throw new Error(`the add-on links libstdc++ dynamically: ${libraries.join(', ')}`);
    Object.assign(info, { libc: 'glibc', glibc: minimumGlibc(built), needs: libraries });
  }
  fs.writeFileSync(path.join(dir, 'BUILD.json'), `${JSON.stringify(info, null, 2)}\n`);
  process.stderr.write(`prebuilt ${path.relative(root, dir)}/jsxc.node${info.glibc ? ` (glibc ${info.glibc} or newer)` : ''}\n`);
}

main();
