'use strict';
// Generated TypeScript for a differential run against TypeScript's parser: every modifier on every
// class and type member kind, with and without bodies, initializers, "?" and "!", and sequences of
// "<" / ">" operators around type arguments. Deterministic: `sample(n)` takes every k-th program.

const MODIFIERS = ['public', 'private', 'protected', 'static', 'readonly', 'abstract', 'override', 'declare', 'async', 'accessor'];

// Class members: [text with a $M slot for the modifiers].
const CLASS_MEMBERS = [
  '$M x;', '$M x = 1;', '$M x: number;', '$M x?: number;', '$M x!: number;', '$M x: number = 1;', '$M #p = 1;',
  '$M m() {}', '$M m(): void;', '$M m?(): void;', '$M *g() {}', '$M get a() { return 1; }', '$M set a(v) {}',
  '$M get a(): number;', '$M [k: string]: any;', '$M constructor() {}', '$M ["c"]() {}', '$M [k]: number;',
];
const TYPE_MEMBERS = ['$M x: number;', '$M x?: number;', '$M m(): void;', '$M [k: string]: any;', '$M get a(): number;', '$M (): void;', '$M new (): T;'];
const CONTAINERS = [
  (body) => `class C { ${body} }`,
  (body) => `abstract class C { ${body} }`,
  (body) => `declare class C { ${body} }`,
  (body) => `class C extends B { ${body} }`,
];
const TYPE_CONTAINERS = [(body) => `interface I { ${body} }`, (body) => `type T = { ${body} };`];

// Zero, one or two modifiers (every ordered pair).
function* modifierLists() {
  yield '';
  for (const a of MODIFIERS) {
    yield a;
    for (const b of MODIFIERS) if (a !== b) yield `${a} ${b}`;
  }
}

// "<" / ">" sequences: an operand, then operators and operands, with a call or a template after.
const OPERATORS = ['<', '>', '>>', '>>>', '>=', '<=', '<<', ','];
const OPERANDS = ['a', 'b', 'T', 'c[0]', '(d)', '1'];
const TAILS = ['', '(x)', '`t`', ' / y', '\n/ y', '\n(z)', ' as U', ' satisfies U'];

function* operatorPrograms() {
  for (const o1 of OPERATORS) {
    for (const o2 of OPERATORS) {
      for (const tail of TAILS) yield `f(a ${o1} b ${o2} c${tail});`;
      for (const operand of OPERANDS) yield `x = ${operand} ${o1} T ${o2} ${operand};`;
    }
    for (const tail of TAILS) {
      yield `x = f<T>${tail};`;
      yield `x = new C<T ${o1} U>${tail};`;
      yield `x = a?.b<T>${tail};`;
    }
  }
}

function* programs() {
  for (const mods of modifierLists()) {
    for (const member of CLASS_MEMBERS) {
      const body = member.replace('$M', mods).trim();
      for (const container of CONTAINERS) yield container(body);
    }
    for (const member of TYPE_MEMBERS) {
      const body = member.replace('$M', mods).trim();
      for (const container of TYPE_CONTAINERS) yield container(body);
    }
    yield `class C { constructor(${mods} p: number) {} }`.replace('( ', '(');
    yield `class C { constructor(${mods} p = 1) {} }`.replace('( ', '(');
    yield `${mods} function f(): void;`.trim();
    yield `${mods} function f() {}`.trim();
  }
  yield* operatorPrograms();
}

// Every program, or an evenly spread sample of about `n`.
function sample(n) {
  const all = [...programs()];
  if (!n || n >= all.length) return all;
  const step = all.length / n;
  const out = [];
  for (let i = 0; i < n; i++) out.push(all[Math.floor(i * step)]);
  return out;
}

module.exports = { programs, sample };
