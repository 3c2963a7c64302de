import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { jsxCompiler } = require('./lib/plugin.js');

export { jsxCompiler };
export default jsxCompiler;
