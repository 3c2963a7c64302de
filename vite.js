'use strict';
// `@korvane/jsx-compiler/vite`: the Vite plugin, which is a Rollup plugin as well.
module.exports = require('./lib/plugin.js');
