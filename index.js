'use strict';
// The package's entry: the native add-on (lib/load.js finds it) behind the JavaScript API.
const { addon } = require('./lib/load.js').loadAddon();

module.exports = require('./lib/api.js').bind(addon);
