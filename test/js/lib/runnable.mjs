// The compiler keeps TypeScript in its output (only the JSX is lowered), so compiled ".ts"/".tsx"
// components are stripped of their types before a test imports them. The `typescript` package
// does the stripping: one file at a time, nothing checked.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

export function runnable(code, filename) {
  if (!filename || !/\.[mc]?tsx?$/.test(filename)) return code;
  const ts = require('typescript');
  return ts.transpileModule(code, {
    fileName: 'compiled.ts',
    compilerOptions: { target: ts.ScriptTarget.ESNext, module: ts.ModuleKind.ESNext },
  }).outputText;
}
