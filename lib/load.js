'use strict';
// Finds the native add-on: the prebuilt one shipped for this platform (prebuilds/<platform>-<arch>/),
// else the one a local build made (build/Release/), else an Error that says what is missing and how
// to build it.
const fs = require('node:fs');
const path = require('node:path');

const ADDON = 'jsxc.node';

// "linux-x64", "darwin-arm64", ...: the folder of prebuilds/ for this process.
function platformKey(platform = process.platform, arch = process.arch) {
  return `${platform}-${arch}`;
}

// The candidates in the order they are tried, relative to the package root.
function candidates(key = platformKey()) {
  return [path.join('prebuilds', key, ADDON), path.join('build', 'Release', ADDON)];
}

const BUILD_HINT =
  'Build it from source with `npm rebuild @korvane/jsx-compiler` (or `npm run build` in the package folder); ' +
  'that needs a C++20 compiler (g++ 10 or newer, or clang 13 or newer), CMake 3.20 or newer, and Make or Ninja.';

// Loads the first candidate that exists and loads; `root` is the package folder.
function loadAddon(root = path.join(__dirname, '..'), { only } = {}) {
  const tried = [];
  for (const relative of only ? [only] : candidates()) {
    const file = path.join(root, relative);
    if (!fs.existsSync(file)) {
      tried.push(`  ${relative}: ${relative.startsWith('prebuilds') ? 'not in this package' : 'not built'}`);
      continue;
    }
    try {
      const addon = require(file);
      return { addon, file };
    } catch (error) {
      // Most often a C library that is too old (or not glibc) for the prebuilt binary.
      tried.push(`  ${relative}: does not load (${String(error.message).split('\n')[0]})`);
    }
  }
  const error = new Error(
    `@korvane/jsx-compiler: no native add-on loads for ${platformKey()} (Node.js ${process.version}, Node-API ${process.versions.napi}).\n` +
      `${tried.join('\n')}\n${BUILD_HINT}`,
  );
  error.code = 'JSXC_ADDON_NOT_FOUND';
  throw error;
}

module.exports = { loadAddon, platformKey, candidates, BUILD_HINT };
