// `vite build` for the browser, `vite build --ssr src/entry-server.tsx` for the server.
import { fileURLToPath } from 'node:url';
import { jsxCompiler } from '@korvane/jsx-compiler/vite';

export default {
  root: fileURLToPath(new URL('.', import.meta.url)),
  plugins: [jsxCompiler({ moduleName: 'vite-app-runtime' })],
  resolve: { alias: { 'vite-app-runtime': fileURLToPath(new URL('./src/runtime.mjs', import.meta.url)) } },
  build: { sourcemap: true, target: 'es2022' },
};
