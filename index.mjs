import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { transform } = require('./index.js');

export { transform };
export default { transform };
