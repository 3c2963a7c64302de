'use strict';
// Forms that real code meets, each accepted or refused as TypeScript's parser (or acorn) decides,
// with the same tree as typescript-estree's (or acorn's), printed back to the same tree; the
// forms that were once refused or misread also go through `transform`, whose output must parse and
// mean what the input means.

const test = require('node:test');
const assert = require('node:assert');
const vm = require('node:vm');
const ts = require('typescript');
const { checkCases, accept, refuse, typescriptParseErrors } = require('./lib/cases.js');
const { parseReference, compareTypeScriptTrees } = require('./lib/typescript-reference.js');
const { parseReference: parseJavaScript } = require('./lib/reference.js');
const { transform } = require('../../index.js');

async function assertCases(cases) {
  const problems = await checkCases(cases);
  assert.deepStrictEqual(problems, []);
}

// Valid code that was refused.
const REFUSED_VALID = [
  accept('js', 'f(async (...b) => 1);'),
  accept('jsx', 'f(async (a, ...[b, c]) => a + b + c);'),
  accept('js', 'async (...b) => b;'),
  refuse('js', 'f(async (...b, c) => 1);'),
  refuse('js', 'f(async (...b = 1) => 1);'),
  accept('ts', 'x = a ? f((): T => 1) : c;'),
  accept('ts', 'x = a ? f(<T,>(v: T): T => v, [(): void => {}]) : c;'),
  accept('ts', 'x = a ? { m: (): number => 1 } : c;'),
  accept('tsx', 'v = open ? <A onClick={(e): void => f(e)}/> : null;', { jsx: true }),
  accept('ts', 'x = a ? (b) : c => d;'),
  accept('ts', 'x = a ? (b): T => c : d;'),
  accept('ts', 'x = a ? y => (b) : c => d;'),
  accept('ts', '@dec abstract class C {}'),
  accept('ts', '@dec declare class C {}'),
  accept('ts', '@a @b.c() abstract class C { m() {} }'),
  accept('ts', 'export default abstract class {}'),
  accept('ts', 'export @dec abstract class C {}'),
  accept('ts', 'export default @dec abstract class C {}'),
  accept('ts', '@d<string>() class C {}'),
  accept('ts', '@a.b<T, U>(1) class C {}'),
  accept('ts', 'class C { @d<T>() m() {} @e<(x: T) => void>() p = 1; }'),
  refuse('ts', '@d<T> class C {}'),
  accept('ts', '({ get<T>() {}, set<T>(v: T) {}, async<T>() {}, static<T>() {} });'),
  accept('ts', 'class C { get<T>() {} set<T>(v: T) {} async<T>() {} }'),
  accept('ts', 'x = b as T ** 2;'),
  accept('ts', 'x = b satisfies T ** 2 ** 3 * 4;'),
];

// Code that was read with another meaning (or refused where the other meaning failed).
const MISREAD = [
  accept('ts', 'x = i < n >>> 1;'),
  accept('ts', 'x = i < n >> 1;'),
  refuse('ts', 'x = i < n >>= 1;'),
  accept('ts', 'x = a < b >= c;'),
  accept('ts', 'f(a < b, c >= d);'),
  accept('ts', 'x = f<T>(a) >= 1;'),
  accept('ts', 'let x: A<B<C>> = f<A<B>>(y);'),
  accept('ts', 'new C<<T>() => T>();'),
  accept('ts', 'x = new C<<T>(a: T) => T, U>(1);'),
  accept('ts', 'x = new C<T, U>`t`;'),
  accept('ts', 'x = new C<T>`t`.x;'),
  accept('ts', 'x = new C<T>`t`(1);'),
  accept('ts', 'x = new C<T>`t``u`;'),
  accept('ts', 'x = new a.b<T>`t${1}u`<U>(1);'),
  refuse('ts', 'x = new C<T>.x;'),
  accept('ts', 'x = a<Foo> / b;'),
  accept('ts', 'x = a<Foo> / b / c;'),
  accept('ts', '@d export default abstract class C {}'),
  accept('ts', '@dec export abstract class C {}'),
  accept('ts', '@dec export declare class C {}'),
  accept('ts', 'class A {\n  @Input()\n  /** doc\n   * more */\n  readonly label = 1;\n}'),
  accept('ts', 'class A {\n  @a // note\n  static override b = 2;\n  constructor(@d /* x\n */ private y: number) {}\n  @e\n  /* f\n */ public get z() { return 1; }\n}'),
  accept('tsx', 'x = <a title="&#x1F600;">&#x1F600;&#128512;&#x110000;</a>;', { jsx: true }),
];

// Round trips (parse -> print -> parse gives the same tree, and printing twice the same text), by
// family: type arguments before a line break or "/", a ">=" or ">>" after type arguments, a
// carriage return as the line break that ends a type after "as" or "satisfies".
const ROUND_TRIP_FAMILIES = {
  'type arguments before a line break or "/"': [
    accept('ts', 'f<q>//\n-i<m>\n/n'),
    accept('ts', '--\u0126<d>i<q>\n/q'),
    accept('ts', 'c?.E<c>\n/i>y'),
    accept('ts', 'x = f<T>\n/ y / z;'),
    accept('ts', 'x = f<T>\n+ 1;'),
    accept('ts', 'x = a<b>\n(c);'),
    accept('ts', 'x = a < b > c;'),
    accept('ts', 'x = (a < b) > (c);'),
    accept('ts', 'x = (a < b) > `t`;'),
    accept('ts', 'x = a < b < c > (d);'),
  ],
  // TypeScript tries type arguments at "<<" too ("f<<T>(x: T) => T>(g)"); when the first one is a
  // function type without its "(" or "=>" and the list closes before "(", a template or a line
  // break, it keeps them and reports the function type (so "a << b >> (c)" is refused), else the
  // operators stand.
  '"<<" before what reads as type parameters': [
    refuse('ts', 'x = (d) << T >> (d);'),
    refuse('ts', 'x = a << T > c > (d);'),
    refuse('ts', 'f(a << b, c >> (d));'),
    refuse('ts', 'x = a << b >> `t`;'),
    refuse('ts', 'x = a << b >>\n(c);'),
    refuse('ts', 'x = a << T > (d) > (e);'),
    accept('ts', 'x = a << T >> d;'),
    accept('ts', 'x = v << 8 >> (n);'),
    accept('ts', 'x = (d) << T > (d);'),
    accept('ts', 'x = a << b.c >> (d);'),
    accept('ts', 'x = a << b > `t`;'),
    accept('ts', 'x = f<<T>(x: T) => T>(g);'),
  ],
  '">=" or ">>" after type arguments': [
    accept('ts', '4<a,s=>r>=y'),
    accept('ts', 'x = a < b >> (c);'),
    accept('ts', 'x = a<b>>>(c);'),
    accept('ts', 'x = a<b>=(c);'),
    accept('ts', 'x = f<A<B>>(c) >= d;'),
  ],
  // A fuzz finding: the comment moved to a line of its own on the second print.
  'a comment after a type member': [
    accept('ts', 'interface A {\n  (y): void /* c */\n}'),
    accept('ts', 'interface A {\n  a: T; /* @__PURE__ */\n  b(): U; // n\n}'),
    accept('ts', 'type T = {\n  a: 1 /* c */;\n};'),
  ],
  'a carriage return ending the type after "as" or "satisfies"': [
    accept('ts', 'a satisfies X\r<s'),
    accept('ts', 'a as X\r<s'),
    accept('ts', 'a as X\r\n< s'),
    accept('ts', 'a as X\u2028< s'),
    accept('ts', 'a as X\r<< s'),
    accept('ts', 'y = a as X\r< s > (t);'),
    refuse('ts', 'a\ras X'),
  ],
};

// TypeScript forms: import attributes in the older "assert" form, deferred imports, directive
// prologues of namespace bodies and static blocks, a parameter's decorators before its default.
const TYPESCRIPT_FORMS = [
  accept('ts', 'import x from "./a.json" assert { type: "json" };'),
  accept('ts', 'export * from "m" assert { type: "json" }; export { a } from "n" assert { type: "json" };'),
  accept('ts', 'import x from "./a.json" with { type: "json" };'),
  accept('ts', 'import assert from "m"; assert(1);'),
  accept('ts', 'import defer * as ns from "m";'),
  accept('ts', 'import defer from "m"; import { defer as d } from "n";'),
  accept('ts', 'const m = import.defer("m"); const n = import("n");'),
  accept('ts', 'namespace N { "use strict"; let x = 1; }'),
  accept('ts', 'declare module "m" { "use strict"; export const x: number; }'),
  accept('ts', 'class C { static { "use strict"; f(); } }'),
  accept('ts', 'class C { m(@d x = 1, @e { y } = {}, @f [z] = []) {} }'),
  accept('ts', 'class C { constructor(@d private x = 1) {} }'),
];

// TypeScript's grammar errors, decided by TypeScript's own checks of the program's form (its
// grammar diagnostics; see lib/cases.js), and its early errors.
const g = (f) => (code, extra) => f('ts', code, { grammar: true, ...extra });
const [gAccept, gRefuse] = [g(accept), g(refuse)];
const GRAMMAR = {
  'definite assignment assertions': [
    gAccept('let x!: number; var y!: string;'),
    gRefuse('let x! = 1;'),
    gRefuse('let x!;'),
    gRefuse('let x!: number = 1;'),
    gRefuse('declare let x!: number;'),
    gRefuse('declare namespace N { let x!: number; }'),
    gRefuse('for (let x!: number of y);'),
    gRefuse('using x!: T = y;'),
    gRefuse('let [a]!: T = b;'),
    gAccept('class C { x!: number; #y!: string; }'),
    gRefuse('class C { x!: number = 1; }'),
    gRefuse('class C { x!; }'),
    gRefuse('class C { static y!: number; }'),
    gRefuse('class C { declare x!: number; }'),
    gRefuse('abstract class C { abstract x!: number; }'),
    gRefuse('declare class C { x!: number; }'),
  ],
  'initializers in ambient code': [
    gAccept('declare const a = 1, b = "s", c = -1, d = `t`, e = 1n;'),
    gAccept('declare class C { readonly x = 1; static readonly y = "s"; }'),
    gRefuse('declare let x = 1;'),
    gRefuse('declare var x = 1;'),
    gRefuse('declare const x: number = 1;'),
    gRefuse('declare const x = {};'),
    gRefuse('declare const x = f();'),
    gRefuse('declare namespace N { let x = 1; }'),
    gRefuse('declare module "m" { export const x: number = 1; }'),
    gRefuse('declare class C { x = 1; }'),
    gRefuse('class C { declare x = 1; }'),
    gRefuse('declare using x: T;'),
  ],
  'abstract members': [
    gAccept('abstract class C { abstract m(): void; abstract x: number; abstract get y(): number; }'),
    gRefuse('abstract class C { abstract m() {} }'),
    gRefuse('abstract class C { abstract x = 1; }'),
  ],
  'modifiers on type members and index signatures': [
    gAccept('interface I { readonly x: number; readonly [k: string]: any; m(): void; }'),
    gAccept('class C { static [k: string]: any; readonly [n: number]: string; }'),
    gAccept('type T = { readonly x: number; readonly [k: string]: any };'),
    gAccept('interface I { private: number; static(): void; readonly: string; public?: 1 }'),
    gRefuse('interface I { private m(): void }'),
    gRefuse('interface I { public x: number }'),
    gRefuse('interface I { static x: number }'),
    gRefuse('type T = { protected x: number };'),
    gRefuse('interface I { readonly m(): void }'),
    gRefuse('interface I { readonly get x(): number }'),
    gRefuse('interface I { public [k: string]: any }'),
    gRefuse('class C { private [k: string]: any }'),
  ],
  'parameter properties': [
    gAccept('class C { constructor(private a: number, public readonly b = 1, override c?: string) {} }'),
    gRefuse('class C { constructor(private ...r: any[]) {} }'),
    gRefuse('class C { constructor(private [a]: any) {} }'),
    gRefuse('class C { constructor(readonly { b }: any = {}) {} }'),
  ],
  'ambient functions and overloads': [
    gAccept('declare function f(): void; async function g(): Promise<void>; async function g() {}'),
    gAccept('declare namespace N { function f(): void; }'),
    gRefuse('declare async function f(): Promise<void>;'),
    gRefuse('declare function* g(): any;'),
    gRefuse('declare namespace N { function* g(): any; }'),
    gRefuse('declare function f() {}'),
    gRefuse('function* g(): any; function* g() {}'),
  ],
  'enum member names': [
    gAccept('enum E { A, "b c" = 1 }'),
    gRefuse('enum E { ["d"] = 2 }'),
    gRefuse('enum E { [`e`] = 3 }'),
    gRefuse('enum E { [x] = 1 }'),
    gRefuse('enum E { [`a${b}`] = 1 }'),
    gRefuse('enum E { ["a" + "b"] = 1 }'),
  ],
  'import aliases': [
    gAccept('import type F = require("m"); import G = N.T;'),
    gRefuse('import type F = T;'),
    gRefuse('import type F = N.T;'),
  ],
  'form errors': [
    gRefuse('for (const x: T of y);'),
    gRefuse('for (let x: T in y);'),
    gAccept('for (const x of y); for (let x in y);'),
    accept('ts', '(a as B) = c; (a satisfies B) = c; a! = c;'),
    refuse('ts', 'a as B = c;'),
    refuse('ts', 'a satisfies B = c;'),
    refuse('ts', 'a as B += c;'),
    refuse('ts', '<B>a = c;'),
  ],
  // TypeScript's checker: an export list without "from" names the file's own declarations, of
  // values or types; anything else is "Cannot find name" (TS2304) or, for a global, TS2661.
  'exports of names the file does not declare': [
    gRefuse('export { X };'),
    gRefuse('export { X as default };'),
    gRefuse('export type { X };'),
    gRefuse('export { type X as Y };'),
    gRefuse('export { default };'),
    gRefuse('export { if };'),
    gRefuse('export { undefined };'),
    gRefuse('const a = 1; export { a, b };'),
    gAccept('export { X } from "m"; export { Y as Z } from "n"; export * from "o"; export {};'),
    gAccept('interface X {} export { X };'),
    gAccept('interface X {} const X = 1; export { X, X as default };'),
    gAccept('export { A, B, C, D, E, F, G }; type A = 1; enum B {} const enum C {} namespace D {} declare namespace E {} declare module F {} namespace G.H {}'),
    gAccept('export { A, B, C, D, E }; declare var A: number; declare function B(): void; function C(): void; function C() {} declare class D {} abstract class E {}'),
    gAccept('import type { A } from "m"; import type B from "n"; import type * as C from "o"; import type D = require("p"); import E, { F } from "q"; export { A, B, C, D, E, F };'),
    gAccept('namespace N { export const a = 1; } import X = N.a; export { X };'),
    gAccept('export default function X() {} export { X as A };'),
    gAccept('export default interface Y {} export { Y as B };'),
    gAccept('{ var X = 1; } for (var Y of []); export { X, Y };'),
    gAccept('export { \\u0058 }; const X = 1;'),
    gAccept('export { G, H, I }; declare global { var G: number; interface H {} namespace I {} }'),
    gRefuse('declare global { namespace M { var G: number } } export { G };'),
    gRefuse('{ function X() {} } export { X };'),
    gRefuse('{ interface X {} } export { X };'),
    gRefuse('namespace N { var X = 1; } export { X };'),
    gRefuse('namespace N { export const X = 1; } export { X };'),
    gRefuse('namespace A.B {} export { B };'),
    gRefuse('try {} catch (X) {} export { X };'),
    gRefuse('function f(X) { var Y; } export { X };'),
    gRefuse('function f(X) { var Y; } export { Y };'),
    gRefuse('export { X }; for (let X;;);'),
    gRefuse('export { X }; const f = class X {};'),
    gAccept('declare module "m" { const Y: number; export { Y }; }'),
    gAccept('declare namespace N { const a: 1; export { a }; namespace M { const b: 1; export { b }; } }'),
    gAccept('declare namespace N { export { a }; } export {}; declare const a: 1;'),
    gRefuse('declare module "m" { export { Y }; }'),
    gRefuse('declare module "m" { namespace Q { export { Z }; } }'),
    gRefuse('declare namespace N { export { a, default }; const a: 1; }'),
    gRefuse('declare module "m" { export { Y }; }', { lang: 'dts' }),
    gRefuse('export { X };', { lang: 'dts' }),
    gAccept('declare const X: number; interface Y {} export { X, Y };', { lang: 'dts' }),
    gRefuse('export { X };', { lang: 'tsx' }),
  ],
  'export forms in a namespace body': [
    gRefuse('namespace N { export {} }'),
    gRefuse('namespace N { const a = 1; export { a }; }'),
    gRefuse('namespace N { export { a } from "m"; }'),
    gRefuse('namespace N { export * from "m"; }'),
    gRefuse('declare namespace N { export * as b from "m"; }'),
    gRefuse('declare namespace N { export { a } from "m"; }'),
    gRefuse('namespace N { export default 1; }'),
    gRefuse('declare namespace N { export default function f(): void; }'),
    gRefuse('namespace N { export = 1; }'),
    gRefuse('namespace N { export as namespace Q; }'),
    gAccept('declare module "m" { export default function f(): void; export { a } from "n"; export * from "o"; export * as p from "q"; }'),
    gAccept('declare module "m" { namespace N { const a: 1; export { a }; } }'),
  ],
  // Early errors: TypeScript reports these from its binder.
  'a lexical declaration of a parameter\'s name': [
    gAccept('function f(a) { var a; { let a; } } const g = (b: number) => { { const b = 1; } };'),
    gRefuse('function f(a) { let a = 1; }'),
    gRefuse('const g = (a: number) => { const a = 1; };'),
    gRefuse('class C { constructor(private a) { let a; } }'),
    gRefuse('class C { m({ b }, ...c) { class b {} } }'),
  ],
  // TypeScript binds a function declaration in its block in strict code, else in its function; a
  // parameter of that name there is a duplicate (TS2300). JavaScript lets a function redeclare it.
  // (A .ts file is a module here, strict throughout; TypeScript reads a file without imports or
  // exports as a script, where "{ function a() {} }" binds in the function too: that one is let
  // through.)
  'a function declaration of a parameter\'s name': [
    gRefuse('function f(a = 1) { function a() {} }'),
    gRefuse('function f(a) { function a(): void; function a() {} }'),
    gRefuse('const g = ({ a }, ...b) => { function b() {} };'),
    gRefuse('class C { constructor(private a) { function a() {} } }'),
    gRefuse('function f(a) { if (x) function a() {} }'),
    gRefuse('export {}; function f(a) { function a() {} }'),
    gAccept('export {}; function f(a) { { function a() {} } { async function a() {} } switch (x) { case 1: function a() {} } }'),
    gAccept('function f(a) { "use strict"; { function a() {} } }'),
    gAccept('function f(a) { function g() { function a() {} } var a; }'),
    gAccept('function f(a) { const g = function a() {}; }'),
    accept('js', 'function f(a = 1) { function a() {} }'),
    accept('js', 'function f(a) { function a() {} }', { sourceType: 'script' }),
    accept('jsx', 'const g = (a) => { function a() {} };'),
  ],
};

// "export { 'a' }" without "from" names no local binding: TypeScript's parser lets it through, and
// the JavaScript that it leaves is refused by every JavaScript parser (acorn here).
test('a string export name without "from" is refused, as the JavaScript it would print is', async () => {
  const problems = await checkCases([refuse('js', 'export { "a" };'), refuse('js', 'const a = 1; export { "a" as b };')]);
  assert.deepStrictEqual(problems, []);
  for (const code of ['export { "a" };', 'const a = 1; export { "a" as b };'])
    assert.throws(() => transform(code, { filename: 'case.ts', generate: 'dom', moduleName: 'r' }), /string export name/, code);
  assert.doesNotThrow(() => transform('export { "a" } from "m"; const b = 1; export { b as "c" };', { filename: 'case.ts', generate: 'dom', moduleName: 'r' }));
});

test('valid code that was refused is read as TypeScript and acorn read it', () => assertCases(REFUSED_VALID));
test('TypeScript forms: assert attributes, deferred imports, directives, parameter decorators', () => assertCases(TYPESCRIPT_FORMS));
for (const [family, cases] of Object.entries(GRAMMAR)) {
  test(`TypeScript grammar: ${family}`, () => assertCases(cases));
}
for (const [family, cases] of Object.entries(ROUND_TRIP_FAMILIES)) {
  test(`round trips: ${family}`, () => assertCases(cases));
}
test('code that was misread is read as TypeScript reads it', () => assertCases(MISREAD));

// typescript-estree's tree without its undefined fields, to compare two of its trees.
const referenceTree = (code, name) => JSON.parse(JSON.stringify(parseReference(code, name)));

// The transform of each accepted case: its output parses, and (the cases hold no JSX) it is the
// input's own program.
test('the transform keeps the meaning of each of these forms', () => {
  for (const c of [...REFUSED_VALID, ...MISREAD].filter((c) => c.ok && !c.jsx)) {
    const filename = `case.${c.lang}`;
    const { code } = transform(c.code, { filename, generate: 'dom', moduleName: 'r' });
    if (c.lang === 'js' || c.lang === 'jsx') {
      assert.doesNotThrow(() => parseJavaScript(code, 'js', 'module'), c.code);
      continue;
    }
    assert.deepStrictEqual(typescriptParseErrors(code, 'ts'), [], `${c.code} -> ${code}`);
    const difference = compareTypeScriptTrees(referenceTree(code, 'case.ts'), referenceTree(c.code, filename));
    assert.strictEqual(difference, null, `${c.code} -> ${code}`);
  }
});

// Run with the types stripped by TypeScript: the transformed program computes what the input does.
test('shift and comparison operators after a "<" compute what they say', () => {
  const programs = [
    ['let i = 5, n = 20; result = i < n >>> 1;', true],
    ['let i = 12, n = 20; result = i < n >>> 1;', false],
    ['let a = 1, b = 2, c = 1; result = [a < b >= c, a < b > c];', [true, false]],
    ['const f = <T,>(x: T) => x; const a = 8; result = f<number>(a) / 2 / 2;', 2],
    ['const n = 3; result = (n as number) ** 2;', 9],
  ];
  for (const [source, expected] of programs) {
    const { code } = transform(source, { filename: 'case.ts', generate: 'dom', moduleName: 'r' });
    const js = ts.transpileModule(code, { compilerOptions: { target: ts.ScriptTarget.ES2022 } }).outputText;
    const context = { result: undefined };
    vm.runInNewContext(js, context);
    assert.deepStrictEqual(JSON.parse(JSON.stringify(context.result)), expected, `${source} -> ${code}`);
  }
});

test('an arrow with a return type inside the consequent of "?:" keeps its place in the JSX it sits in', () => {
  const { code } = transform('v = open ? <A onClick={(e): void => f(e)}/> : null;', { filename: 'case.tsx', generate: 'dom', moduleName: 'r' });
  const expected = 'import { createComponent as _$createComponent } from "r";\n' +
    'v = open ? _$createComponent(A, { onClick: (e): void => f(e) }) : null;';
  assert.strictEqual(compareTypeScriptTrees(referenceTree(code, 'a.ts'), referenceTree(expected, 'a.ts')), null, code);
});

test('a numeric character reference past U+FFFF is the whole code point in the markup a server sends', () => {
  const { code } = transform('const a = <a title="&#x1F600;">&#128512;</a>;', { filename: 'case.jsx', generate: 'ssr', moduleName: 'r' });
  const html = [...code.matchAll(/"((?:[^"\\]|\\.)*)"/g)].map((m) => JSON.parse(`"${m[1]}"`)).find((t) => t.startsWith('<a'));
  assert.ok(html.includes('title="\u{1F600}"'), code);
});
