'use strict';
// Loads the native add-on that `npm install` built (cmake-js puts it in build/Release).
const path = require('node:path');

const addon = require(path.join(__dirname, 'build', 'Release', 'jsxc.node'));

module.exports = require('./lib/api.js').bind(addon);
