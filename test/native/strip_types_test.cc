// TypeScript stripping on the syntax tree: the printed JavaScript of each construct, derived from
// how TypeScript's own emit reads; refusals with their spans; and deep or large inputs that must
// end in a result or a clean error.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "syntax/parser.h"
#include "syntax/printer.h"
#include "syntax/stack.h"
#include "syntax/strip_types.h"

using namespace jsxc::syntax;

namespace {

// Holds owned text in `code`, because the tree it was printed from is gone once strip() returns.
// Only a run in which parse, strip and print all succeed sets `ok`. After a refusal `message` and
// `start` are filled and `code` stays empty.
struct Stripped {
  bool ok = false;
  std::string code;
  std::string_view message;
  uint32_t start = 0;
};

// `walk`: how the pass finds the TypeScript, by the parse's type marks or by visiting every node.
enum class Walk { Marks, Full };

// Parses, strips and prints one source. The strip edits the parsed program in place, so the
// printer is given the same program afterwards. The arena lives inside the lambda and dies with
// it, so the result must carry nothing that points at a node. All three stages share the large
// stack, which the deeply nested inputs further down rely on.
Stripped strip(std::string_view src, Walk walk = Walk::Full, SourceType type = SourceType::ts()) {
  return run_with_large_stack([&] {
    Stripped out;
    Arena arena;
    ParseResult parsed = parse(arena, src, type);
    // A syntax error means that the test's own source is wrong, not that the strip refused it. It
    // is reported here with the source, and the caller sees `ok` false with an empty message.
    if (!parsed.ok) {
      ADD_FAILURE() << "parse error: " << parsed.diagnostic.message << " in: " << src;
      return out;
    }
    // A null marks pointer selects the full walk. With Walk::Marks the pass gets the marks that
    // the parse of this very source recorded, so marks and tree belong together.
    StripResult s = strip_types(arena, *parsed.program, walk == Walk::Marks ? &parsed.type_marks : nullptr);
    if (!s.ok) {
      out.message = s.message;
      out.start = s.start;
      return out;
    }
    // The printer can still fail after a good strip, so `ok` comes from its result and not from
    // the strip's.
    PrintResult printed = print_program(*parsed.program, parsed.comments, src);
    out.ok = printed.ok;
    out.code = printed.code;
    return out;
  });
}

struct Case {
  const char* name;
  const char* source;
  const char* expected;
};

// The expected text is compared character by character, tabs and line ends included, so a change
// of the printer's layout shows up here too. The enum cases show the numbering: A has no
// initializer and gets 0, B is 4, and C follows with 5. A numeric member is also stored in
// reverse, from value to name, while the string member S gets only the forward entry. In the
// folded case `1 << 3` becomes 8 and `A | 1` becomes 9, but the call `g(A)` stays and its A turns
// into `F.A`.
const Case kCases[] = {
    {"annotations and assertions", "let a: number = (b as any)!.c satisfies X;\nf<T>(<U>g, h!);\n",
     "let a = (b).c;\nf(g, h);\n"},
    {"type-only declarations", "interface I {}\ntype T = 1;\ndeclare const d: number;\ndeclare function g(): void;\ndeclare module 'm' {}\nlet x = 1;\n",
     "let x = 1;\n"},
    {"overloads", "function f(a: string): void;\nfunction f(a: any) {}\n", "function f(a) {}\n"},
    {"numeric and string enum", "enum E { A, B = 4, C, S = 's' }\n",
     "var E;\n(function(E) {\n\tE[E[\"A\"] = 0] = \"A\";\n\tE[E[\"B\"] = 4] = \"B\";\n\tE[E[\"C\"] = 5] = \"C\";\n\tE[\"S\"] = \"s\";\n})(E || (E = {}));\n"},
    {"folded and computed enum members", "enum F { A = 1 << 3, B = A | 1, C = g(A) }\n",
     "var F;\n(function(F) {\n\tF[F[\"A\"] = 8] = \"A\";\n\tF[F[\"B\"] = 9] = \"B\";\n\tF[F[\"C\"] = g(F.A)] = \"C\";\n})(F || (F = {}));\n"},
    {"exported const enum", "export const enum K { X = 2 }\n",
     "export var K;\n(function(K) {\n\tK[K[\"X\"] = 2] = \"X\";\n})(K || (K = {}));\n"},
    {"namespace with an exported variable and function",
     "namespace N { export let n = 1; export function inc() { return ++n; } }\n",
     "var N;\n(function(N) {\n\tN.n = 1;\n\tfunction inc() {\n\t\treturn ++N.n;\n\t}\n\tN.inc = inc;\n})(N || (N = {}));\n"},
    {"a parameter shadows a namespace variable", "namespace N { export const v = 1; export function f(v) { return v; } }\n",
     "var N;\n(function(N) {\n\tN.v = 1;\n\tfunction f(v) {\n\t\treturn v;\n\t}\n\tN.f = f;\n})(N || (N = {}));\n"},
    {"namespace of types only", "namespace T { export interface I {} export type U = 1; }\n", ""},
    {"parameter properties after super", "class A extends B { constructor(private x: number, readonly y = 2) { super(); } }\n",
     "class A extends B {\n\tx;\n\ty;\n\tconstructor(x, y = 2) {\n\t\tsuper();\n\t\tthis.x = x;\n\t\tthis.y = y;\n\t}\n}\n"},
    {"class members", "abstract class C<T> implements I { [k: string]: any; declare d: T; abstract m(): void; private p?: T; q!: number; }\n",
     "class C {\n\tp;\n\tq;\n}\n"},
    {"this parameter and optional parameters", "function f(this: Window, a?: number, ...r: string[]) {}\n", "function f(a, ...r) {}\n"},
    {"import elision", "import A, { b, type C } from 'm';\nimport type D from 'd';\nimport { e } from 'e';\nimport 'side';\nlet x: A = b;\n",
     "import { b } from 'm';\nimport 'side';\nlet x = b;\n"},
    {"type-only exports", "interface I {}\nconst v = 1;\nexport { I, v };\nexport type { I as J };\n", "const v = 1;\nexport { v };\n"},
    {"import aliases and export assignment", "import fs = require('fs');\nimport unused = require('u');\nexport = fs;\n",
     "const fs = require('fs');\nmodule.exports = fs;\n"},
};

TEST(StripTypes, PrintsTheJavaScriptOfEachConstruct) {
  // Both ways of finding the TypeScript must give the same text, so a construct that the parse
  // fails to mark shows up as a difference in the second round only.
  for (Walk walk : {Walk::Full, Walk::Marks}) {
    for (const Case& c : kCases) {
      Stripped s = strip(c.source, walk);
      // ASSERT leaves the whole test at the first refused case, since there is no code to compare.
      // A mere difference in the text uses EXPECT, so the remaining cases still run.
      ASSERT_TRUE(s.ok) << c.name << ": " << s.message;
      EXPECT_EQ(s.code, c.expected) << c.name << (walk == Walk::Marks ? " (by marks)" : "");
    }
  }
}

// The source printed as it is, without a strip (for JavaScript written as the strip should leave it).
std::string print_as_is(std::string_view src, SourceType type) {
  // Takes the same parse and print steps as strip(), so that two results differ only where the
  // trees differ. On a syntax error it records a failure and returns an empty string.
  return run_with_large_stack([&] {
    Arena arena;
    ParseResult parsed = parse(arena, src, type);
    if (!parsed.ok) {
      ADD_FAILURE() << "parse error: " << parsed.diagnostic.message << " in: " << src;
      return std::string();
    }
    return print_program(*parsed.program, parsed.comments, src).code;
  });
}

// TypeScript alone in plain code: the strip that goes by the parse's marks finds it wherever it is
// (names, members, parameters, decorators, bodies, JSX), and leaves the plain code around it as it is.
struct Pair {
  const char* name;
  const char* typescript;
  const char* javascript;  // what the strip leaves, by hand
};

// Each source puts its TypeScript inside a body, a call, an array or a similar plain construct, so
// the pass has to descend to reach it. Parentheses are nodes of their own and survive, so `(f as
// g)()` leaves `(f)()`. A parameter property becomes a field plus an assignment:
// `constructor(private x) {}` gives `x;` and `this.x = x;`. An enum inside a function is declared
// with `let`, where the one at the top level above uses `var`.
const Pair kNestedCases[] = {
    {"method type parameters", "function f() { class A { m<T>() {} } }", "function f() { class A { m() {} } }"},
    {"static method type parameters", "function f() { class A { static s<U>(a) { return a; } } }",
     "function f() { class A { static s(a) { return a; } } }"},
    {"object method type parameters", "x = [{ m<T>(a) { return a; } }];", "x = [{ m(a) { return a; } }];"},
    {"accessor return type", "x = [{ get g(): number { return 1; } }];", "x = [{ get g() { return 1; } }];"},
    {"setter parameter type", "x = [{ set s(v: number) {} }];", "x = [{ set s(v) {} }];"},
    {"generic arrow", "if (a) { f = <T>(x) => x; }", "if (a) { f = (x) => x; }"},
    {"arrow return type", "if (a) { f = (x): number => x; }", "if (a) { f = (x) => x; }"},
    {"this parameter without a type", "while (a) { function f(this) {} }", "while (a) { function f() {} }"},
    {"optional parameter without a type", "while (a) { function f(a?) {} }", "while (a) { function f(a) {} }"},
    {"optional rest without a type", "while (a) { function f(...r?) {} }", "while (a) { function f(...r) {} }"},
    {"definite variable", "{ let x!: number; }", "{ let x; }"},
    {"private field", "function f() { class A { private x; } }", "function f() { class A { x; } }"},
    {"public method", "function f() { class A { public m() {} } }", "function f() { class A { m() {} } }"},
    {"override method", "function f() { class A extends B { override o() {} } }", "function f() { class A extends B { o() {} } }"},
    {"readonly field", "function f() { class A { readonly r = 1; } }", "function f() { class A { r = 1; } }"},
    {"declared field", "function f() { class A { declare d; } }", "function f() { class A {} }"},
    {"optional field", "function f() { class A { static s?; } }", "function f() { class A { static s; } }"},
    {"optional method", "function f() { class A { m?() {} } }", "function f() { class A { m() {} } }"},
    {"parameter property", "function f() { class A { constructor(private x) {} } }",
     "function f() { class A { x; constructor(x) { this.x = x; } } }"},
    {"readonly parameter property with a default", "function f() { class A { constructor(readonly y = 1) {} } }",
     "function f() { class A { y; constructor(y = 1) { this.y = y; } } }"},
    {"abstract class", "function f() { abstract class A {} }", "function f() { class A {} }"},
    {"decorated abstract class", "function f() { @d abstract class A {} }", "function f() { @d class A {} }"},
    {"decorated declared class", "function f() { @d declare class A {} return 1; }", "function f() { return 1; }"},
    {"implements", "function f() { class A implements I {} }", "function f() { class A {} }"},
    {"super type arguments", "function f() { class B extends A<T> {} }", "function f() { class B extends A {} }"},
    {"class type parameters", "function f() { return class<T> {}; }", "function f() { return class {}; }"},
    {"overload in a class", "function f() { class A { m(); m() {} } }", "function f() { class A { m() {} } }"},
    {"overload in a body", "function f() { function g(); function g() {} }", "function f() { function g() {} }"},
    {"interface in a body", "function f() { interface I {} return 1; }", "function f() { return 1; }"},
    {"type alias in a body", "function f() { type T = 1; return 1; }", "function f() { return 1; }"},
    {"enum in a body", "function f() { enum E { A } return E.A; }",
     "function f() { let E; (function(E) { E[E[\"A\"] = 0] = \"A\"; })(E || (E = {})); return E.A; }"},
    {"type arguments of new", "a(() => { new B<T>(); })", "a(() => { new B(); })"},
    {"type arguments of a tag", "a(() => { tag<T>`x`; })", "a(() => { tag`x`; })"},
    {"instantiation expression", "a(() => { c<T>; })", "a(() => { c; })"},
    {"non-null assertion", "a(() => { d!.e; })", "a(() => { d.e; })"},
    {"as", "a(() => { (f as g)(); })", "a(() => { (f)(); })"},
    {"type assertion", "a(() => { (<h>i)(); })", "a(() => { (i)(); })"},
    {"satisfies", "a(() => { j satisfies k; })", "a(() => { j; })"},
    {"in a template", "a(() => `${l!}`)", "a(() => `${l}`)"},
    {"in a default value", "function f(a = b as c) {}", "function f(a = b) {}"},
    {"in a computed key", "x = [{ [k as string]: 1 }];", "x = [{ [k]: 1 }];"},
    {"in a field value", "function f() { class A { g = (y: number) => y; } }", "function f() { class A { g = (y) => y; } }"},
    {"in a class decorator", "function f() { @d<T>() class A {} }", "function f() { @d() class A {} }"},
    {"in a parameter decorator", "function f() { class A { m(@e<U>() x) {} } }", "function f() { class A { m(@e() x) {} } }"},
};

TEST(StripTypes, FindsTypeScriptInsidePlainCode) {
  // The marks go first here because they are what these cases are about. The full walk then
  // confirms that the expected text does not depend on how the construct was found.
  for (Walk walk : {Walk::Marks, Walk::Full}) {
    for (const Pair& c : kNestedCases) {
      Stripped s = strip(c.typescript, walk);
      ASSERT_TRUE(s.ok) << c.name << ": " << s.message;
      // The handwritten JavaScript goes through the same printer before the comparison, so it can
      // be written on one line and only its structure counts.
      EXPECT_EQ(s.code, print_as_is(c.javascript, SourceType::ts())) << c.name << (walk == Walk::Marks ? " (by marks)" : "");
    }
  }
  // Type arguments of a JSX element, and a generic call in its attribute.
  const char* tsx = "function f() { return <A<T> b={g<U>()}>{h!}</A>; }";
  // The source type has to be tsx, because in a plain ts source `<A` at the start of an expression
  // opens a type assertion and not an element. The expected text is parsed as tsx for the same
  // reason. Three things must go: the `<T>` of the element, the `<U>` of the call and the `!`
  // after h.
  Stripped s = strip(tsx, Walk::Marks, SourceType::tsx());
  ASSERT_TRUE(s.ok) << s.message;
  EXPECT_EQ(s.code, print_as_is("function f() { return <A b={g()}>{h}</A>; }", SourceType::tsx()));
}

// A member without an initializer takes the previous number plus one. After the string 'a' there
// is no number to count from, so the pass must refuse B and not invent a value.
TEST(StripTypes, AnEnumMemberAfterAStringMemberNeedsAnInitializer) {
  std::string_view src = "enum E { A = 'a', B }\n";
  Stripped s = strip(src);
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.message, "Enum member must have initializer.");
  // The reported position is that of the member which lacks the initializer, not of the enum. B
  // occurs once in the source, at offset 18, so find() gives exactly that spot.
  EXPECT_EQ(s.start, src.find("B"));
}

TEST(StripTypes, DeepAndLargeInputsEndCleanly) {
  std::string nested_ns;
  // Opens 1000 namespaces inside one another, and the next loop closes them with as many braces.
  // Every level exports its own `v`, so each one has to be rewritten in its own scope while the
  // recursion is up to 1000 levels deep.
  for (int i = 0; i < 1000; ++i) nested_ns += "namespace A { export let v = 1; ";
  for (int i = 0; i < 1000; ++i) nested_ns += "}";
  EXPECT_TRUE(strip(nested_ns).ok);

  // Addition groups to the left, so 3000 times `1 + ` gives a tree of 3000 nested additions with
  // f() as the right operand of the outermost. The call keeps the whole initializer from being a
  // constant.
  std::string deep_init = "enum E { A = ";
  for (int i = 0; i < 3000; ++i) deep_init += "1 + ";
  deep_init += "f() }\n";
  EXPECT_TRUE(strip(deep_init).ok);

  // Width instead of depth: 20000 members, M0 to M19999, none with an initializer. The trailing
  // comma left by the loop is valid in an enum.
  std::string members = "enum Big { ";
  for (int i = 0; i < 20000; ++i) members += "M" + std::to_string(i) + ", ";
  members += "}\n";
  Stripped big = strip(members);
  ASSERT_TRUE(big.ok);
  // Checking the last member is enough to catch a slip in the numbering, because counting starts
  // at 0 and an error anywhere before it would shift its value away from 19999.
  EXPECT_NE(big.code.find("Big[Big[\"M19999\"] = 19999] = \"M19999\";"), std::string::npos);
}

}  // namespace
