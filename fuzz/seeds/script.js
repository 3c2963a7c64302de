#!/usr/bin/env node
"use strict";
label: for (var i = 0, j = 10; i < j; i++, j--) { if (i % 2) continue label; else break label; }
var re = /[a-z\d]+(?<name>x)\k<name>/giu, div = a / b / c, tpl = tag`a${b}c${`d${e}`}`;
async function* gen() { yield* other(); for await (const x of y) await x; }
class A extends (B, C) { static { this.x = 1; } get [Symbol.iterator]() { return super.x?.[0]?.(1); } }
switch (x) { case 1: { break; } default: throw new Error(`bad ${x}`); }
try { a ||= b &&= c ??= d; } catch ({ message }) { } finally { debugger; }
const { a = 1, b: [c, , ...d], ...e } = obj, big = 1_000n ** 2n, num = 0x1F + 0o17 + 0b11 + .5e-3;
new.target; import.meta.url; import("./x.js").then((m) => m?.default);
x = a ? b : c ? d : e, y = -(-x), z = +(+x), w = !(!x), v = typeof void delete a.b;
(function () {})(); (() => ({}))(); ({ a, b } = c); `\u{1F600}\x41\n`;
export { default as y, x as "string name" } from "mod";
