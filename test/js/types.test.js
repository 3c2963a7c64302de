'use strict';
// index.d.ts: typical uses type-check, and options of the wrong type are caught at compile time.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const ts = require('typescript');

const ROOT = path.join(__dirname, '..', '..');

function diagnostics(source) {
  const file = path.join(ROOT, 'test', 'js', '__types_check__.ts');
  const options = { strict: true, noEmit: true, module: ts.ModuleKind.CommonJS, target: ts.ScriptTarget.ES2020, types: [] };
  const host = ts.createCompilerHost(options);
  const read = host.readFile.bind(host);
  host.readFile = (name) => (path.resolve(name) === file ? source : read(name));
  const exists = host.fileExists.bind(host);
  host.fileExists = (name) => path.resolve(name) === file || exists(name);
  const program = ts.createProgram([file], options, host);
  return ts.getPreEmitDiagnostics(program).map((d) => ts.flattenDiagnosticMessageText(d.messageText, '\n'));
}

test('typical uses type-check', () => {
  const errors = diagnostics(`
    import { transform, transformFiles, TransformOptions, TransformResult, RendererOption, TransformError } from '../../index';
    const renderers: RendererOption[] = [{ name: 'dom', elements: ['div'] }, { name: 'canvas', moduleName: 'r-canvas', elements: [] }];
    const options: TransformOptions = { moduleName: 'r', generate: 'dynamic', renderers, delegatedEvents: ['wheel'], sourceMap: true };
    const result: TransformResult = transform('<div />', options);
    const code: string = result.code;
    const map: string | undefined = result.map;
    transform('x', null);
    transform('x');
    try { transform('x', {}); } catch (e) { const err = e as TransformError; const line: number | undefined = err.loc?.line; void line; void err.code; }
    void code; void map;
    async function batch(): Promise<void> {
      const out = await transformFiles([{ code: 'x', filename: 'a.tsx' }, { code: 'y' }], { moduleName: 'r', threads: 2 });
      for (const r of out) if (!(r instanceof Error)) { const c: string = r.code; void c; }
    }
    void batch;
  `);
  assert.deepEqual(errors, []);
});

test('options of the wrong type do not type-check', () => {
  const rows = [
    `transform('x', { dev: 1 });`,
    `transform('x', { generate: 'html' });`,
    `transform('x', { builtIns: 'For' });`,
    `transform('x', { renderers: [{ name: 'dom' }] });`,
    `transform('x', { moduleNmae: 'r' });`,
    `const m: string = transform('x').map;`,
    `transformFiles([{ code: 1 }]);`,
    `transformFiles([{ code: 'x' }], { threads: '4' });`,
    `const r: string = transformFiles([]);`,
  ];
  for (const row of rows) {
    const errors = diagnostics(`import { transform, transformFiles } from '../../index';\n${row}\n`);
    assert.ok(errors.length > 0, row);
  }
});
