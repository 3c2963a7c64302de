'use strict';
// `typescript: "strip"`: the output is plain JavaScript that does what TypeScript's own emit does.
// Programs are run beside the output of the `typescript` package's transpileModule and must give
// the same result; import elision is compared with it (the corpus is compared in
// test/conformance/strip.test.js).
const { test } = require('node:test');
const assert = require('node:assert/strict');
const vm = require('node:vm');
const acorn = require('acorn');
const ts = require('typescript');
const { TraceMap, originalPositionFor } = require('@jridgewell/trace-mapping');
const { transform } = require('../../index.js');

const strip = (code, filename = 'case.ts', extra = {}) =>
  transform(code, { filename, moduleName: 'r-dom', typescript: 'strip', ...extra });

const tsEmit = (code, fileName = 'case.ts', module = ts.ModuleKind.ESNext) =>
  ts.transpileModule(code, {
    fileName,
    compilerOptions: { target: ts.ScriptTarget.ESNext, module, jsx: ts.JsxEmit.Preserve, useDefineForClassFields: true },
  }).outputText;

// Runs a script body that leaves its answer in `result` (as JSON, so objects compare by value). The
// timeout only stops a program that never ends; a loaded machine must not trip it.
function run(js) {
  const context = vm.createContext({ console });
  return vm.runInContext(`${js}\n;JSON.stringify(result)`, context, { timeout: 30000 });
}

const parsesAsModule = (js) => acorn.parse(js, { ecmaVersion: 'latest', sourceType: 'module' });

// Each program computes `result`; ours and TypeScript's must agree.
const PROGRAMS = [
  ['annotations, assertions, non-null, satisfies, type arguments',
    `function add<T extends number>(a: T, b?: number): number { return a + (b ?? 1)!; }
     const xs = [1, 2, 3] as const satisfies readonly number[];
     const m = new Map<string, number>([['a', 1]]);
     let f = add<number>;
     var result = [add(1), add(2, 3), (<any>xs).length, m.get('a')!, f(5)];`],
  ['type-only declarations leave nothing behind',
    `interface A { x: number } type B = A | string; declare const z: number; declare function g(): void;
     declare class C {} declare enum D { X } declare namespace E { const y: number }
     function over(a: string): string; function over(a: number): number; function over(a: any) { return typeof a; }
     var result = [over('s'), over(1), typeof g, typeof C, typeof D, typeof E];`],
  ['numeric, string and folded enum members, reverse mapping',
    `enum Color { Red, Green = 5, Blue, Mask = Green | 8, Shift = 1 << 3, Neg = -Blue, Text = 'txt', Join = 'a' + 'b' }
     var result = [Color.Red, Color.Blue, Color[6], Color.Mask, Color.Shift, Color.Neg, Color.Text, Color.Join, Color['txt'], Object.keys(Color).length];`],
  ['enum members computed at run time read earlier members',
    `let calls = 0; const next = () => ++calls * 10;
     enum E { A = next(), B = A + next(), C = B * 2 }
     var result = [E.A, E.B, E.C, E[10], calls];`],
  ['const enums in the same file, enums merged across declarations',
    `const enum Flag { None = 0, One = 1 << 0, Two = 1 << 1, Both = One | Two }
     enum M { A = 1 } enum M { B = 2 }
     var result = [Flag.Both, Flag.Two, M.A, M.B, M[1], M[2]];`],
  ['namespaces with values, nested and dotted, merged with functions',
    `namespace NS { export const a = 1; const hidden = 2; export function f(x: number) { return x + a + hidden; }
                   export namespace Inner { export let y = 3; } export interface Only {} export enum K { P = 7 } }
     namespace NS { export const later = NS.a + 10; }
     namespace A.B.C { export const deep = 'deep'; }
     function merged() { return 'fn'; } namespace merged { export const extra = 'x'; }
     namespace TypesOnly { export type T = number; export interface I {} }
     var result = [NS.a, NS.f(1), NS.Inner.y, NS.K.P, NS.later, A.B.C.deep, merged(), merged.extra, typeof NS.Only, typeof TypesOnly];`],
  ['classes: parameter properties, modifiers, abstract members, overloads, index signatures',
    `class Base { tag = 'base'; }
     abstract class Shape<T> extends Base implements Iterable<T> {
       [k: string]: any;
       private static count: number = 0;
       declare notEmitted: string;
       protected readonly sides!: number;
       abstract area(): number;
       constructor(public name: string, private readonly scale = 2, ...rest: T[]) { super(); Shape.count++; }
       describe(): string; describe(x?: number): string { return this.name + ':' + this.scale + ':' + (x ?? '-'); }
       *[Symbol.iterator](): Iterator<T> {}
       static made() { return Shape.count; }
     }
     class Square extends Shape<number> { override area() { return 4; } }
     const s = new Square('sq');
     var result = [s.name, s.describe(), s.describe(3), s.area(), s.tag, Square.made(), 'notEmitted' in s, 'sides' in s, Object.keys(s)];`],
  ['this parameters, optional and typed destructuring, definite assignment, generic arrows',
    `function who(this: { n: string }, greeting?: string) { return (greeting ?? 'hi') + ' ' + this.n; }
     const pick = <T,>({ a, b = 2 }: { a: T; b?: number }, [c]: [number]): [T, number, number] => [a, b, c];
     let late!: number; late = 4;
     var result = [who.call({ n: 'x' }), pick({ a: 1 }, [3]), late];`],
  ['exported variables of a namespace live on the namespace object, inner declarations shadow them',
    `namespace Counter {
       export let count = 0, step: number = 2;
       export let unset: string;
       export function bump() { count += step; return count; }
       export function shadowed(count: number) { return count * 10; }
       export const read = () => { let step = 100; return [count, step]; };
       export function blocks() { { const count = 'inner'; var seen = count; } return [seen, count]; }
       export const obj = () => ({ count, step });
       export class Box { count = count; static make() { return new Box(); } }
       export function destructure() { [count] = [40]; ({ step } = { step: 5 }); return count; }
     }
     const first = Counter.bump();
     Counter.count = 10;
     var result = [first, Counter.bump(), Counter.shadowed(3), Counter.read(), Counter.blocks(), Counter.obj(),
                   Counter.Box.make().count, Counter.destructure(), Counter.step, 'unset' in Counter];`],
  ['import aliases and accessors',
    `namespace Lib { export const value = 42; export namespace Sub { export const deeper = 'd'; } }
     import V = Lib.value; import D = Lib.Sub.deeper;
     class K { count: number = 1; get double(): number { return this.count * 2; } }
     var result = [V, D, new K().double];`],
];

test('stripped programs run as TypeScript\'s emit runs', async (t) => {
  for (const [name, code] of PROGRAMS) {
    await t.test(name, () => {
      const ours = strip(code).code;
      parsesAsModule(ours);
      assert.equal(run(ours), run(tsEmit(code)));
    });
  }
});

function importsOf(js) {
  const found = [];
  for (const node of parsesAsModule(js).body) {
    if (node.type === 'ImportDeclaration') found.push(`${node.source.value}: ${node.specifiers.map((s) => s.local.name).join(',')}`);
    // TypeScript adds `export {}` where elision left a module with no import or export.
    if (node.type === 'ExportNamedDeclaration' && !node.declaration && !(node.specifiers.length === 0 && !node.source))
      found.push(`export${node.source ? ' from ' + node.source.value : ''}: ${node.specifiers.map((s) => s.exported.name).join(',')}`);
    if (node.type === 'ExportAllDeclaration') found.push(`export * from ${node.source.value}`);
    if (node.type === 'VariableDeclaration' && node.declarations[0].init?.type === 'CallExpression' && node.declarations[0].init.callee.name === 'require')
      found.push(`require ${node.declarations[0].init.arguments[0].value}: ${node.declarations[0].id.name}`);
  }
  return found;
}

test('imports and exports are elided as TypeScript elides them', async (t) => {
  const cases = [
    ['type-only forms', `import type { A } from './a'; import { type B, C } from './b'; export type { A }; export { type B };
      import type D from './d'; export type * from './t'; export * from './all'; console.log(C);`],
    ['bindings used only as types', `import Def, { T1, V1, T2 as Local } from './m'; import * as NsT from './ns';
      let x: T1 = V1 as Local; let y: NsT.Q; console.log(x, y);`],
    ['unused value bindings go too, side-effect imports stay', `import { unused } from './u'; import './side-effect';`],
    ['local types and values in export lists', `interface I {} type T = 1; const v = 1; class K {} enum E { A }
      export { I, T, v, K, E }; export { I as J, v as w };`],
    ['re-exports keep every name', `export { A, type B, C as D } from './re';`],
    // `import x = require()` is a CommonJS form: TypeScript emits it for CommonJS output only.
    ['import aliases follow use', `import fs = require('fs'); import unusedReq = require('x'); namespace N { export const a = 1; }
      import used = N.a; import unusedAlias = N.a; console.log(fs, used);`, ts.ModuleKind.CommonJS],
  ];
  for (const [name, code, module] of cases) {
    await t.test(name, () => assert.deepEqual(importsOf(strip(code).code), importsOf(tsEmit(code, 'case.ts', module))));
  }
  await t.test('components and member tags count as values in .tsx, native tags do not', () => {
    const code = `import { Comp, Ns, span, Unused } from './ui'; import type { Props } from './ui';
      export const v = (p: Props) => <div title={p.t}><Comp /><Ns.Item /><span /></div>;`;
    const out = strip(code, 'view.tsx').code;
    assert.deepEqual(importsOf(out).filter((s) => s.startsWith('./ui')), ['./ui: Comp,Ns']);
  });
});

test('JSX in .tsx loses its types before lowering', () => {
  const code = `const App = (props: { items: string[] }) => <ul>{props.items.map((item) => <li title={item as string}>{item!}</li>)}</ul>;`;
  const out = strip(code, 'App.tsx').code;
  parsesAsModule(out);
  assert.doesNotMatch(out, /as string|item!|: \{ items/);
  assert.match(out, /props\.items\.map\(\(item\) =>/);
});

test('decorators are kept as written', () => {
  const code = `@sealed class A { @observable accessor x: number = 1; @bound method(): void {} }`;
  const out = strip(code).code;
  assert.match(out, /@sealed\s+class A/);
  assert.match(out, /@observable\s+accessor x = 1/);
  assert.match(out, /@bound\s+method\(\)/);
});

test('a JavaScript file and "preserve" are left alone; other values are refused', () => {
  const js = 'const a = 1;\n';
  assert.equal(strip(js, 'a.js').code, transform(js, { filename: 'a.js', moduleName: 'r-dom' }).code);
  const typed = 'let a: number = 1;\n';
  assert.match(transform(typed, { filename: 'a.ts', moduleName: 'r-dom', typescript: 'preserve' }).code, /a: number/);
  assert.match(transform(typed, { filename: 'a.ts', moduleName: 'r-dom' }).code, /a: number/);
  for (const value of ['Strip', 'remove', '']) {
    assert.throws(() => transform(typed, { filename: 'a.ts', moduleName: 'r-dom', typescript: value }), {
      code: 'GenericFailure',
      message: 'The typescript option must be "preserve" or "strip"',
    });
  }
});

test('an enum member that cannot be numbered is an error with its location', () => {
  assert.throws(() => strip("enum E {\n  A = 'a',\n  B\n}\n"), (e) => {
    assert.equal(e.message, 'Enum member must have initializer.');
    assert.deepEqual(e.loc, { line: 3, column: 3 });
    return true;
  });
});

test('the source map of stripped code points into the TypeScript source', () => {
  const code = [
    'interface Props { n: number }',
    'export function twice(p: Props): number {',
    '  const value = p.n as number;',
    '  return value * 2;',
    '}',
    'enum Mode { On = 1 }',
    '',
  ].join('\n');
  const { code: out, map } = strip(code, 'twice.ts', { sourceMap: true });
  const tracer = new TraceMap(JSON.parse(map));
  const lines = out.split('\n');
  const locate = (needle) => {
    const line = lines.findIndex((l) => l.includes(needle));
    assert.ok(line >= 0, needle);
    return originalPositionFor(tracer, { line: line + 1, column: lines[line].indexOf(needle) });
  };
  assert.deepEqual(pick(locate('return value')), { line: 4, column: 2 });
  assert.deepEqual(pick(locate('const value')), { line: 3, column: 2 });
  assert.deepEqual(pick(locate('Mode["On"]')), { line: 6, column: 12 });
  function pick(p) {
    return { line: p.line, column: p.column };
  }
});
