'use strict';
// The package's install step. In this repository (a checkout with the native tests) it builds
// everything into build/ as `npm run build` does. Installed as a dependency it uses the prebuilt
// add-on when one loads here, and otherwise builds the add-on alone from source, in parallel,
// printing one line (the build log only when the build fails).
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.join(__dirname, '..');
const { loadAddon, platformKey, candidates, BUILD_HINT } = require('../lib/load.js');
const say = (line) => process.stdout.write(`@korvane/jsx-compiler: ${line}\n`);

function cmakeJs(args, options) {
  const bin = require.resolve('cmake-js/bin/cmake-js', { paths: [root] });
  return spawnSync(process.execPath, [bin, ...args], { cwd: root, ...options });
}

function main() {
  if (fs.existsSync(path.join(root, 'test', 'native'))) {
    // A development checkout: the add-on, jsxc-native and the native tests.
    const result = cmakeJs(['compile'], { stdio: 'inherit' });
    return result.status ?? 1;
  }

  const prebuilt = candidates()[0];
  try {
    loadAddon(root, { only: prebuilt });
    say(`using the prebuilt add-on (${prebuilt})`);
    return 0;
  } catch (error) {
    const reason = error.message.split('\n')[1].trim();
    say(`no prebuilt add-on for ${platformKey()} loads here (${reason}); building it from source`);
  }

  const jobs = Math.max(1, typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length);
  const started = Date.now();
  const result = cmakeJs(['compile', '--target', 'jsxc_addon', '--parallel', String(jobs), '--CDJSXC_TESTS=OFF', '--CDJSXC_TOOLS=OFF'], {
    encoding: 'utf8',
    maxBuffer: 64 << 20,
  });
  if (result.status !== 0) {
    const log = `${result.stdout ?? ''}${result.stderr ?? ''}${result.error ? String(result.error) : ''}`;
    process.stderr.write(`${log.split('\n').slice(-40).join('\n')}\n`);
    say(`the build failed. ${BUILD_HINT}`);
    return 1;
  }
  try {
    loadAddon(root, { only: candidates()[1] });
  } catch (error) {
    process.stderr.write(`${error.message}\n`);
    return 1;
  }
  say(`built ${candidates()[1]} in ${((Date.now() - started) / 1000).toFixed(0)} s with ${jobs} jobs`);
  return 0;
}

process.exitCode = main();
