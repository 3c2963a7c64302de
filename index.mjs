import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { transform, transformFiles } = require('./index.js');

export { transform, transformFiles };
export default { transform, transformFiles };
