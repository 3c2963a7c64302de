// The printer on parsed source: exact output for each construct, and round trips (the printed code
// parses to the same tree, and printing that tree again gives the same text).
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "syntax/ast/estree_json.h"
#include "syntax/parser.h"
#include "syntax/printer.h"

using namespace jsxc::syntax;

namespace {

// Result of one parse and print. `ok` turns true only at the end of `parse_and_print`, so after a
// failure `code` and `tree` are empty and must not be compared. Both strings own their text and
// outlive the arena that held the tree.
struct Printed {
  bool ok = false;
  std::string code;
  std::string tree;  // ESTree JSON without offsets
};

// Parses `src` into an arena that lives only for this call, so everything the caller needs is
// turned into strings before returning. A parse or print error is recorded as a test failure here
// and reported through `ok`; callers only have to stop.
Printed parse_and_print(std::string_view src, SourceType type) {
  Printed out;
  Arena arena;
  ParseResult parsed = parse(arena, src, type);
  if (!parsed.ok) {
    // `ADD_FAILURE` records the error and continues. The `ASSERT_*` macros return without a value,
    // so they cannot be used in a function that returns `Printed`.
    ADD_FAILURE() << "parse error: " << parsed.diagnostic.message << " in: " << src;
    return out;
  }
  PrintResult printed = print_program(*parsed.program, parsed.comments, src);
  if (!printed.ok) {
    ADD_FAILURE() << "print error: " << printed.error;
    return out;
  }
  std::string json;
  // The dump describes the tree parsed from `src`, not the text just printed. The tree of the
  // printed text comes from a second call that takes that text as its source.
  dump_estree_json(json, parsed.program, src);
  // Offsets shift whenever spacing changes, so they are cut before trees are compared:
  // `"start":0,"end":4,` disappears whole. The pattern needs the two members side by side in this
  // order. The last comma is optional, for a pair that closes its object. The regex is static so
  // that it is compiled once for all cases.
  static const std::regex kOffsets("\"start\":[0-9]+,\"end\":[0-9]+,?");
  out.tree = std::regex_replace(json, kOffsets, "");
  out.code = std::move(printed.code);
  out.ok = true;
  return out;
}

// Printing `src` gives `expected`; `expected` parses to the tree of `src` (unless the printer had
// to add parentheses or braces, `same_tree` false) and prints as itself.
void expect_printed(std::string_view src, std::string_view expected, SourceType type = SourceType::tsx(),
                    bool same_tree = true) {
  // Adds the input to every failure reported below, including those raised inside
  // `parse_and_print`, which is what identifies the case among the many calls in one test.
  SCOPED_TRACE(std::string(src));
  Printed first = parse_and_print(src, type);
  if (!first.ok) return;
  // A mismatch does not stop the case, so the stability and tree checks still run and show whether
  // the unexpected text is at least valid.
  EXPECT_EQ(first.code, expected);
  // The second pass reads the text the printer really produced, not `expected`, so its checks hold
  // for actual output even when the comparison above failed.
  Printed second = parse_and_print(first.code, type);
  if (!second.ok) return;
  EXPECT_EQ(second.code, first.code) << "printing is not stable";
  // Parentheses are part of the tree, so a case where the printer adds them has to pass
  // `same_tree` false. Such a case is still held to the exact text and to stable reprinting.
  if (same_tree) {
    EXPECT_EQ(second.tree, first.tree) << "the printed code parses to another tree";
  }
}

// `src` is already in printed form (statements end with "\n").
void expect_round_trip(std::string_view src, SourceType type = SourceType::tsx()) {
  // With one text as both input and expectation, the case fails if the printer changes even a
  // space.
  expect_printed(src, src, type);
}

}  // namespace

// Most inputs are written tightly and without final semicolons, so the expectations show what the
// printer supplies: semicolons, spaces, line breaks and one tab per nesting level. Cases parse as
// TSX unless they name another source type.
TEST(PrinterSource, Statements) {
  // An empty program prints as an empty string, without a newline.
  expect_round_trip("");
  expect_round_trip("a;\nb;\n");
  expect_printed("a;b", "a;\nb;\n");
  expect_printed("{}", "{}\n");
  expect_printed("{a;{b}}", "{\n\ta;\n\t{\n\t\tb;\n\t}\n}\n");
  expect_printed(";", ";\n");
  expect_round_trip("debugger;\n");
  // A body without braces moves to its own line, one tab deeper, and `else` returns to the column
  // of its `if`. No braces are added.
  expect_printed("if(a)b;else c", "if (a)\n\tb;\nelse\n\tc;\n");
  // An `if` directly under `else` continues on the same line, so a long chain does not drift to
  // the right.
  expect_printed("if (a) {b} else if (c) {d} else {e}", "if (a) {\n\tb;\n} else if (c) {\n\td;\n} else {\n\te;\n}\n");
  expect_printed("if (a) {} else b", "if (a) {} else\n\tb;\n");
  // The `else` belongs to the nearest `if`, so it is printed at the inner level. Indentation alone
  // shows this; the tree comparison proves that the binding is unchanged.
  expect_printed("if (a) if (b) c; else d", "if (a)\n\tif (b)\n\t\tc;\n\telse\n\t\td;\n");
  expect_printed("while(a)b()", "while (a)\n\tb();\n");
  // An empty statement as a body stays on the line of its head instead of taking an indented line
  // of its own.
  expect_printed("while (a);", "while (a);\n");
  expect_printed("do{a}while(b)", "do {\n\ta;\n} while (b);\n");
  expect_printed("do a; while (b)", "do\n\ta;\nwhile (b);\n");
  expect_printed("for(;;){}", "for (; ;) {}\n");
  expect_printed("for (let i = 0, j; i < n; i++, j--) {}", "for (let i = 0, j; i < n; i++, j--) {}\n");
  // The parentheses must survive: a bare `in` inside a `for` initializer would be read as the head
  // of a `for...in` loop.
  expect_printed("for (var x = (a in b);;);", "for (var x = (a in b); ;);\n");
  expect_printed("for (const [k, v] of m) f(k)", "for (const [k, v] of m)\n\tf(k);\n");
  expect_round_trip("for (x in y) {}\n");
  expect_round_trip("async function f() {\n\tfor await (const x of y) {}\n}\n");
  expect_printed("a: for (;;) { break a; continue a }", "a: for (; ;) {\n\tbreak a;\n\tcontinue a;\n}\n");
  expect_printed("a:;", "a:;\n");
  // `case 1:` has no statements and so prints as a label alone, falling through to `case 2:`.
  // Statements sit one tab deeper than their label.
  expect_printed("switch (x) { case 1: case 2: a(); break; default: b() }",
                 "switch (x) {\n\tcase 1:\n\tcase 2:\n\t\ta();\n\t\tbreak;\n\tdefault:\n\t\tb();\n}\n");
  expect_printed("switch (x) {}", "switch (x) {}\n");
  expect_printed("try { a } catch (e) { b } finally { c }", "try {\n\ta;\n} catch (e) {\n\tb;\n} finally {\n\tc;\n}\n");
  expect_printed("try {} catch {}", "try {} catch {}\n");
  expect_printed("throw new Error(\"x\")", "throw new Error(\"x\");\n");
  expect_printed("function f() { return }", "function f() {\n\treturn;\n}\n");
  // `with` is a syntax error in strict code, and modules are strict, so this case has to parse as
  // a script.
  expect_printed("with (a) b", "with (a)\n\tb;\n", SourceType::js_script());
  expect_printed("'use strict'; a", "'use strict';\na;\n");
  // `('not')` is an ordinary expression only because of its parentheses. Without them it would
  // directly follow `'use strict'` and become another directive.
  expect_printed("function f() { 'use strict'; ('not'); }", "function f() {\n\t'use strict';\n\t('not');\n}\n");
  expect_printed("var a = 1, b; let c; const d = 2;", "var a = 1, b;\nlet c;\nconst d = 2;\n");
  expect_round_trip("using a = b;\n");
}

// Covers parameter lists, function and arrow forms, class members and decorators. A class with
// members puts each on its own line, while an empty class or body stays as `{}`.
TEST(PrinterSource, FunctionsAndClasses) {
  expect_printed("function f(a, b = 1, ...c) {}", "function f(a, b = 1, ...c) {}\n");
  expect_printed("async function* g() { yield* a; yield; await b }",
                 "async function* g() {\n\tyield* a;\n\tyield;\n\tawait b;\n}\n");
  expect_printed("x = function () {}", "x = function() {};\n");
  expect_printed("x = function* named() {}", "x = function* named() {};\n");
  // A lone arrow parameter gains parentheses, yet the tree check stays on: parentheses around a
  // parameter list are not recorded as a node, unlike those around an expression.
  expect_printed("x = async a => a", "x = async (a) => a;\n");
  // Without the parentheses, the `{` after `=>` would open a function body and the arrow would
  // return undefined.
  expect_printed("x = () => ({})", "x = () => ({});\n");
  expect_printed("x = () => { return 1 }", "x = () => {\n\treturn 1;\n};\n");
  expect_printed("x = ({a, b: [c] = d}, ...e) => 0", "x = ({ a, b: [c] = d }, ...e) => 0;\n");
  expect_printed("class A extends B { constructor() { super() } static x = 1; #y; get z() { return this.#y } static { a } }",
                 "class A extends B {\n\tconstructor() {\n\t\tsuper();\n\t}\n\tstatic x = 1;\n\t#y;\n\tget z() {\n"
                 "\t\treturn this.#y;\n\t}\n\tstatic {\n\t\ta;\n\t}\n}\n");
  expect_printed("class A {}", "class A {}\n");
  expect_printed("class A { async *m() {} set [k](v) {} accessor a = 1; 'quoted'() {} 1() {} }",
                 "class A {\n\tasync *m() {}\n\tset [k](v) {}\n\taccessor a = 1;\n\t'quoted'() {}\n\t1() {}\n}\n");
  // `extends` accepts no bare comma expression, so these parentheses are required.
  expect_printed("x = class extends (a, b) {}", "x = class extends (a, b) {};\n");
  expect_printed("@dec class A { @dec() m() {} }", "@dec class A {\n\t@dec() m() {}\n}\n");
}

// Many inputs here would change meaning or stop parsing if a parenthesis or space were lost. The
// round trips guard such spots, because both the text and the reparsed tree have to match.
TEST(PrinterSource, Expressions) {
  expect_printed("a+b*c", "a + b * c;\n");
  expect_round_trip("(a + b) * c;\n");
  expect_round_trip("a ?? (b || c);\n");
  expect_round_trip("(a ?? b) || c;\n");
  expect_printed("x=a?b:c", "x = a ? b : c;\n");
  expect_round_trip("a, b;\n");
  expect_round_trip("f((a, b));\n");
  expect_round_trip("x = (a, b);\n");
  // Without the parentheses, `new f()()` would construct `f` and then call the result, instead of
  // constructing what `f()` returns.
  expect_round_trip("new (f())();\n");
  expect_round_trip("new (a.b())();\n");
  expect_printed("new A", "new A();\n");
  expect_printed("new A.B(c)", "new A.B(c);\n");
  // A statement that begins with `function`, `{` or `class` is read as a declaration or a block,
  // so here and in the next cases the opening parenthesis is what keeps it an expression.
  expect_round_trip("(function() {})();\n");
  expect_round_trip("({});\n");
  expect_round_trip("({} = x);\n");
  expect_round_trip("(class {});\n");
  // An expression statement may not start with `let[`, which would read as a declaration. `let` is
  // an identifier only in sloppy code, hence the script source type.
  expect_round_trip("(let[x] = 1);\n", SourceType::js_script());
  // The parentheses end the optional chain. When `a` is null, `(a?.b).c` throws, whereas `a?.b.c`
  // gives undefined.
  expect_round_trip("(a?.b).c;\n");
  expect_round_trip("a?.b.c?.[d]?.(e);\n");
  expect_round_trip("(await x) ** 2;\n", SourceType::tsx());
  expect_round_trip("(-x) ** 2;\n");
  expect_round_trip("-(-x);\n");
  // The space between the signs is significant: `++x` would be an increment. The cases below check
  // the same for `a - -b`, `a + +b` and `- --x`.
  expect_printed("+ +x", "+ +x;\n");
  expect_printed("a - -b", "a - -b;\n");
  expect_printed("a+ +b", "a + +b;\n");
  expect_printed("- --x", "- --x;\n");
  expect_printed("typeof a; void 0; delete a.b; !a; ~a", "typeof a;\nvoid 0;\ndelete a.b;\n!a;\n~a;\n");
  expect_printed("a++; --b", "a++;\n--b;\n");
  // A dot right after a plain integer belongs to the number, so `1` needs a second dot or a space
  // before a member name. `1.5` and `0x1` cannot take another dot and need neither.
  expect_printed("x = 1..toString() + 1 .x + 1.5.y + 0x1.z", "x = 1..toString() + 1 .x + 1.5.y + 0x1.z;\n");
  expect_printed("a = b += c ||= d", "a = b += c ||= d;\n");
  // The final comma adds no element and is dropped, while the empty slot between `a` and `b` is a
  // hole and stays.
  expect_printed("x = [a,,b,]", "x = [a, , b];\n");
  // This array holds a single hole, so its length is 1. The comma has to be printed, since `[]`
  // would have length 0.
  expect_printed("x = [,]", "x = [,];\n");
  expect_printed("x = {a, b: 1, [c]: 2, 'd': 3, 4: 5, ...e}", "x = { a, b: 1, [c]: 2, 'd': 3, 4: 5, ...e };\n");
  // A getter, method or function value spreads the object over several lines, even when it is the
  // only property, as with `f: () => 1` below. The simple values in the previous case stay on one
  // line.
  expect_printed("x = {a: 1, get b() { return 1 }}", "x = {\n\ta: 1,\n\tget b() {\n\t\treturn 1;\n\t}\n};\n");
  expect_printed("x = {m() {}, async *n() {}, set o(v) {}}",
                 "x = {\n\tm() {},\n\tasync *n() {},\n\tset o(v) {}\n};\n");
  expect_printed("x = {f: () => 1}", "x = {\n\tf: () => 1\n};\n");
  expect_printed("x = {}", "x = {};\n");
  expect_printed("x = `a${b}c${d}`", "x = `a${b}c${d}`;\n");
  expect_printed("x = tag`a${b}`", "x = tag`a${b}`;\n");
  expect_printed("x = /a[/]b/gu", "x = /a[/]b/gu;\n");
  expect_printed("x = 'single' + \"double\"", "x = 'single' + \"double\";\n");
  expect_printed("x = 1_000 + 0b11 + 1e3 + .5 + 10n", "x = 1_000 + 0b11 + 1e3 + .5 + 10n;\n");
  expect_printed("function f() { x = import.meta; y = import('m', { with: {} }); z = new.target }",
                 "function f() {\n\tx = import.meta;\n\ty = import('m', { with: {} });\n\tz = new.target;\n}\n");
  expect_printed("x = a ? b : c ? d : e", "x = a ? b : c ? d : e;\n");
  // A conditional used as the test of another needs parentheses. One in the last branch, as in the
  // case above, does not, because the operator groups to the right.
  expect_round_trip("x = (a ? b : c) ? d : e;\n");
  expect_round_trip("x = (a, b) => (c, d);\n");
  expect_round_trip("x = a || (() => b);\n");
  // The grammar would accept a bare `a, b` inside `${}`. The parentheses stay because the source
  // has them and the tree records them.
  expect_round_trip("x = `${(a, b)}`;\n");
  // `yield` binds more loosely than `+`, so `yield b + 1` would yield the sum. After `=` it needs
  // no parentheses.
  expect_printed("function* g() { x = yield a; (yield b) + 1 }", "function* g() {\n\tx = yield a;\n\t(yield b) + 1;\n}\n");
  expect_round_trip("x = { [(a, b)]: 1 };\n");
  expect_round_trip("(a = b).c;\n");
  expect_round_trip("[a = b] = c;\n");
}

// Import and export lists get spaces inside their braces, and quotes are printed as they were
// written.
TEST(PrinterSource, Modules) {
  expect_printed("import a, {b, c as d} from 'm'", "import a, { b, c as d } from 'm';\n");
  expect_printed("import * as ns from 'm'", "import * as ns from 'm';\n");
  expect_printed("import a, * as ns from 'm'", "import a, * as ns from 'm';\n");
  expect_printed("import 'm'", "import 'm';\n");
  expect_printed("import j from './a.json' with { type: 'json' }", "import j from './a.json' with { type: 'json' };\n");
  expect_printed("let a, b; export {a, b as c, a as 'd e'}", "let a, b;\nexport { a, b as c, a as 'd e' };\n");
  expect_printed("export {a as default} from 'm'", "export { a as default } from 'm';\n");
  expect_printed("export * from 'm'; export * as ns from 'm'", "export * from 'm';\nexport * as ns from 'm';\n");
  expect_printed("export const a = 1", "export const a = 1;\n");
  expect_printed("export function f() {}", "export function f() {}\n");
  expect_printed("export default function () {}", "export default function() {}\n");
  expect_printed("export default class {}", "export default class {}\n");
  expect_printed("export default a + b", "export default a + b;\n");
  // The parentheses make this a function expression. Without them it would be the declaration form
  // tested above, which prints without a semicolon.
  expect_round_trip("export default (function() {});\n");
  expect_round_trip("export default (a, b);\n");
}

// JSX text is content, so it must come out character for character. The multi-line case keeps its
// line break, its indentation and `&amp;` undecoded.
TEST(PrinterSource, Jsx) {
  expect_printed("x = <div a=\"1\" b={c} {...d}>text {e} <br /></div>", "x = <div a=\"1\" b={c} {...d}>text {e} <br /></div>;\n");
  expect_printed("x = <></>", "x = <></>;\n");
  expect_printed("x = <a.b.c />", "x = <a.b.c />;\n");
  expect_printed("x = <svg:rect xlink:href=\"#\" />", "x = <svg:rect xlink:href=\"#\" />;\n");
  expect_printed("x = <div>\n  line &amp; more\n</div>", "x = <div>\n  line &amp; more\n</div>;\n");
  expect_printed("x = <div>{/* note */}</div>", "x = <div>{/* note */}</div>;\n");
  // The closing brace is printed on the same line as the note, so a `//` comment would swallow it.
  // The printer rewrites it as a block comment.
  expect_printed("x = <div>{// note\n}</div>", "x = <div>{/* note */}</div>;\n", SourceType::tsx(), false);
  expect_printed("x = <A b=<c /> />", "x = <A b=<c /> />;\n");
  expect_printed("x = <div>{...children}</div>", "x = <div>{...children}</div>;\n");
}

// These cases use the plain TypeScript source type because a form such as `<T>y` would be read as
// a JSX tag in TSX.
TEST(PrinterSource, TypeScript) {
  expect_printed("let a: number = 1, b: string", "let a: number = 1, b: string;\n", SourceType::ts());
  expect_round_trip("function f<T extends U = V>(a: T, b?: string, ...c: number[]): void {}\n", SourceType::ts());
  expect_round_trip("type A = string | number;\n", SourceType::ts());
  // `[]` binds tighter than `|`, so without parentheses only `number` would become an array type.
  expect_round_trip("type A = (string | number)[];\n", SourceType::ts());
  // Without the parentheses, `| null` would join the return type of the function.
  expect_round_trip("type A = (() => void) | null;\n", SourceType::ts());
  // A union or intersection of one member (a leading operator) keeps its operator: without it the
  // parentheses of `(() => void)` or `(asserts x)` would be all that is left of it.
  expect_round_trip("type A = | (() => void);\nlet b: & (new () => X);\ntype C = | D;\nfunction f(): & (asserts x) {}\n",
                    SourceType::ts());
  expect_round_trip("function g(): A & (asserts x) {}\n", SourceType::ts());
  expect_round_trip("type A = keyof (B & C);\n", SourceType::ts());
  expect_round_trip("type A<T> = T extends (infer U)[] ? U : never;\n", SourceType::ts());
  expect_round_trip("type A = { a: string; b?(): void; readonly [k: string]: any };\n", SourceType::ts());
  expect_round_trip("type A = { readonly [K in keyof T]?: T[K] };\n", SourceType::ts());
  expect_round_trip("type A = { -readonly [K in T as `get${K}`]-?: 1 };\n", SourceType::ts());
  expect_round_trip("type A = [a: string, b?: number, ...c: boolean[]];\n", SourceType::ts());
  expect_round_trip("type A = typeof import('m').B<C>;\n", SourceType::ts());
  expect_round_trip("type A = new (...args: any[]) => object;\n", SourceType::ts());
  expect_round_trip("type A = unique symbol;\n", SourceType::ts());
  expect_round_trip("type A = -1 | 'a' | true | `x`;\n", SourceType::ts());
  // Type arguments ended by a line break before "/": on one line, "f<T> / x" would be read back as
  // "f < T > /x".
  expect_printed("v<T>\n/ x", "(v<T>) / x;\n", SourceType::ts(), false);
  expect_printed("a + b * f<T>\n/ c", "a + b * (f<T>) / c;\n", SourceType::ts(), false);
  // The added parentheses enclose the whole `**` operand, not just `f<T>`. Grouping stays `(a / (b
  // ** f<T>)) / c`, as in the source.
  expect_printed("a / b ** f<T>\n/ c", "a / (b ** f<T>) / c;\n", SourceType::ts(), false);
  expect_printed("x / f<T>\n/ c", "x / (f<T>) / c;\n", SourceType::ts(), false);
  expect_printed("!f<T>\n/ x", "(!f<T>) / x;\n", SourceType::ts(), false);
  // Before `*` no parentheses are needed: unlike `/`, it cannot begin a regular expression. The
  // operator simply moves up to the same line.
  expect_printed("f<T>\n* x", "f<T> * x;\n", SourceType::ts());
  // A "(" the printer adds after ">", ">>" or ">>>" must not close what reads as type arguments:
  // "<<b>...>" after "a << b", or "<c<d>>" opened by a "<" before.
  expect_printed("t<<i>bv>t<ton>/i", "(t << i) > bv > (t<ton>) / i;\n", SourceType::ts(), false);
  // `|` binds loosest, so the source groups as `((t << i) > a) | (b > t<ton> / i)`. The added
  // parentheses follow that grouping and leave the meaning alone.
  expect_printed("t<<i>a|b>t<ton>/i", "(t << i) > a | (b > (t<ton>) / i);\n", SourceType::ts(), false);
  expect_printed("x>t<<i>bv>t<ton>/i", "(x > t << i) > bv > (t<ton>) / i;\n", SourceType::ts(), false);
  expect_printed("a<c<c <bk|a>>t<ton>/i", "a < c < c < bk | (a >> (t<ton>) / i);\n", SourceType::ts(), false);
  expect_printed("c<d<bk>>>t<ton>/i", "c < d < (bk >>> (t<ton>) / i);\n", SourceType::ts(), false);
  expect_printed("a<<b>>t<ton>/i", "(a << b) >> (t<ton>) / i;\n", SourceType::ts(), false);
  // No `<` stands before the `>>`, so nothing could be mistaken for type arguments and only
  // `t<ton>` is wrapped. In the case above, `a << b` comes first and is wrapped too.
  expect_printed("a>>t<ton>/i", "a >> (t<ton>) / i;\n", SourceType::ts(), false);
  // Guards against wrapping too much: the shifts before `>=` and `>>` have to stay bare.
  expect_round_trip("(a << b) > c > d;\n(a << b + c) > d;\na << b >= c;\na << b >> c;\nx < y >> (z);\n", SourceType::ts());
  // Members take one line each and end with a semicolon, unlike the one-line object types above,
  // which have none after the last member.
  expect_printed("interface A<T> extends B, C<T> { a: T; m(): void; new (x: number): A<T>; (y): void }",
                 "interface A<T> extends B, C<T> {\n\ta: T;\n\tm(): void;\n\tnew (x: number): A<T>;\n\t(y): void;\n}\n",
                 SourceType::ts());
  expect_printed("enum E { A = 1, B, 'c' }", "enum E {\n\tA = 1,\n\tB,\n\t'c'\n}\n", SourceType::ts());
  expect_printed("declare const enum E {}", "declare const enum E {}\n", SourceType::ts());
  expect_printed("namespace A.B { export const x = 1 }", "namespace A.B {\n\texport const x = 1;\n}\n", SourceType::ts());
  expect_printed("declare module 'm' { }", "declare module 'm' {}\n", SourceType::ts());
  expect_printed("declare global { }", "declare global {}\n", SourceType::ts());
  expect_round_trip("import a = require('m');\nimport b = A.B;\nexport = a;\nexport as namespace N;\n", SourceType::ts());
  expect_round_trip("declare function f(a: number): void;\n", SourceType::ts());
  expect_printed("abstract class A<T> extends B implements I { private readonly x: number = 1; abstract m(): void; "
                 "constructor(public a: string) { super() } declare y?: T; z!: number; m2(): void; m2() {} }",
                 "abstract class A<T> extends B implements I {\n\tprivate readonly x: number = 1;\n\tabstract m(): void;\n"
                 "\tconstructor(public a: string) {\n\t\tsuper();\n\t}\n\tdeclare y?: T;\n\tz!: number;\n\tm2(): void;\n"
                 "\tm2() {}\n}\n",
                 SourceType::ts());
  expect_round_trip("x = a as B;\ny = c!;\nz = d satisfies E;\nw = f<G>;\nv = h<I>(j);\n", SourceType::ts());
  expect_round_trip("x = <T>y;\n", SourceType::ts());
  expect_round_trip("x = (a as B).c;\n", SourceType::ts());
  // This one runs as TSX, where the comma in `<T,>` is what tells a type parameter list from a JSX
  // tag.
  expect_round_trip("x = <T,>(a: T): T => a;\n");
  expect_round_trip("function f(this: A, x): x is B {}\nfunction g(x): asserts x {}\n", SourceType::ts());
  expect_round_trip("type A = [any, bigint, boolean, never, null, number, object, string, symbol, undefined, unknown, void];\n",
                    SourceType::ts());
  expect_round_trip("type A = [string?, ...number[]];\n", SourceType::ts());
  expect_round_trip("interface A<in out T> {\n\tget x(): number;\n\tset x(v);\n\tm(this: A): this;\n}\n", SourceType::ts());
  expect_round_trip("function f<const T>(x: T) {}\n", SourceType::ts());
  expect_round_trip("abstract class A {\n\tabstract accessor x: number;\n\tabstract y: string;\n\toverride m?(): void;\n}\n",
                    SourceType::ts());
  expect_round_trip("type A = abstract new () => B;\nlet x = y!.z!;\ndeclare let w: typeof y.z;\n", SourceType::ts());
  expect_round_trip("let x!: number;\nlet y = f<T>;\nlet z = (f<T>).w;\n", SourceType::ts());
}


TEST(PrinterSource, TypeScriptModules) {
  expect_printed("import {type A, b} from 'm'; import type B from 'm'; export type {B}",
                 "import { type A, b } from 'm';\nimport type B from 'm';\nexport type { B };\n", SourceType::ts());
  // An empty list: `import {} from 'm'` runs the module as `import 'm'` does; a type-only one keeps
  // its braces (`import type 'm'` does not parse).
  expect_printed("import type { } from 'm'; import {} from 'n'", "import type {} from 'm';\nimport 'n';\n", SourceType::ts(), false);
}

// Inputs are parsed here, so the comments come from the parser's own list. The second print also
// has to put each comment back in the same place.
TEST(PrinterSource, Comments) {
  expect_printed("// lead\na(); // trail\n/* own */\nb();\n// end", "// lead\na(); // trail\n/* own */\nb();\n// end\n");
  // A line break after `return` ends the statement, so `x` becomes a separate statement and the
  // comment trails `return;`. In the parenthesized case below, `x` is still the returned value and
  // the comment turns into a block.
  expect_printed("function f() {\n  return // c\n  x;\n}", "function f() {\n\treturn; // c\n\tx;\n}\n");
  expect_printed("function f() {\n  return /* c */ x;\n}", "function f() {\n\treturn /* c */ x;\n}\n");
  expect_printed("function f() {\n  return ( // c\n  x);\n}", "function f() {\n\treturn (/* c */ x);\n}\n",
                 SourceType::tsx(), false);
  expect_printed("f(a, // c\n b)", "f(a, /* c */ b);\n", SourceType::tsx(), false);
  expect_printed("f(/* only */)", "f(/* only */);\n");
  expect_printed("x = 16 /* A */ | 32 /* B */;", "x = 16 /* A */ | 32 /* B */;\n");
  expect_printed("function f(a = 0 /* none */, b) {}", "function f(a = 0 /* none */, b) {}\n");
  expect_printed("x = `${a /* c */}`", "x = `${a /* c */}`;\n");
  expect_printed("x = `${a // c\n}b`", "x = `${a /* c */}b`;\n", SourceType::tsx(), false);
  // The arrow value spreads the object over lines, which leaves room for both `//` comments to
  // stay at the ends of their properties.
  expect_printed("x = { a: 1, // one\n b: () => 2 // two\n}", "x = {\n\ta: 1, // one\n\tb: () => 2 // two\n};\n");
  expect_printed("class A {\n  // head\n  m() {} // tail\n  // end\n}", "class A {\n\t// head\n\tm() {} // tail\n\t// end\n}\n");
  expect_printed("if (a) {\n  // nothing\n} else {\n  b;\n}", "if (a) {\n\t// nothing\n} else {\n\tb;\n}\n");
  expect_printed("x = /* @__PURE__ */ f();", "x = /* @__PURE__ */ f();\n");
  expect_printed("x = /*#__PURE__*/ new A(); y = /* @__PURE__ */ a.b();", "x = /* @__PURE__ */ new A();\ny = /* @__PURE__ */ a.b();\n");
  expect_printed("x = /*@__PURE__*/ new A().b(); y = /*@__PURE__*/ (new A()).b();",
                 "x = /* @__PURE__ */ new A().b();\ny = /* @__PURE__ */ (new A()).b();\n");
  // The annotation belongs to the outermost call only, so reprinting never adds one; before a
  // member access it is a plain comment.
  expect_printed("x = /*@__PURE__*/ new A().b(1)(2);", "x = /* @__PURE__ */ new A().b(1)(2);\n");
  // The annotation keeps its unspaced source spelling here, which shows that it was copied as an
  // ordinary comment.
  expect_printed("x = /*@__PURE__*/ new A().b(1).c;", "x = /*@__PURE__*/ new A().b(1).c;\n");
  expect_printed("#!/usr/bin/env node\n// c\na;", "#!/usr/bin/env node\n// c\na;\n");
  expect_printed("/* a */ /* b */\nx;", "/* a */ /* b */\nx;\n");
  expect_printed("switch (a) {\n  // c\n  case 1:\n}", "switch (a) {\n\t// c\n\tcase 1:\n}\n");
}

// Where a comment stands relative to the code before it decides where it goes: right after an
// expression when only blanks separate them, at the end of a statement's or member's line when
// only blanks and one separator do, else before what follows.
TEST(PrinterSource, CommentsNextToTheCodeBeforeThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"x = 16\t/* A */ | 32;", "x = 16 /* A */ | 32;\n"},
      {"x = 16 + /* A */ 32;", "x = 16 + /* A */ 32;\n"},
      {"x = f(16\n/* A */, 32);", "x = f(16, /* A */ 32);\n"},
      {"a(); /* one */ /* two */\nb();", "a(); /* one */ /* two */\nb();\n"},
      {"a();\n/* b */ c();", "a();\n/* b */ c();\n"},
      {"a()\t; // c\nb();", "a(); // c\nb();\n"},
      {"x = { a: 1 , // one\n b: () => 2\n};", "x = {\n\ta: 1, // one\n\tb: () => 2\n};\n"},
      {"x = { a: 1\n, // one\n b: () => 2\n};", "x = {\n\ta: 1,\n\t// one\n\tb: () => 2\n};\n"},
      {"interface I {\n  m(): void; // note\n  n: 1;\n}", "interface I {\n\tm(): void; // note\n\tn: 1;\n}\n"},
  };
  // Tree comparison is off for the whole table, so these cases check only the exact text and
  // stable reprinting.
  for (const auto& [src, expected] : cases) expect_printed(src, expected, SourceType::tsx(), false);
}

// Exercises parser, printer and tree dump on 1500 levels of nesting, in two shapes.
TEST(PrinterSource, DeepNestingWithinTheParsersBound) {
  std::string nested = "x = " + std::string(1500, '[') + std::string(1500, ']') + ";\n";
  expect_round_trip(nested);
  // Despite the variable's name, this is `a` inside 1500 pairs of parentheses, with no call. Every
  // pair has to be printed again for the text to match.
  std::string calls = "x = " + std::string(1500, '(') + "a" + std::string(1500, ')') + ";\n";
  expect_round_trip(calls);
}
