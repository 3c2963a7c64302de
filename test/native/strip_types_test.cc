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

struct Stripped {
  bool ok = false;
  std::string code;
  std::string_view message;
  uint32_t start = 0;
};

Stripped strip(std::string_view src) {
  return run_with_large_stack([&] {
    Stripped out;
    Arena arena;
    ParseResult parsed = parse(arena, src, SourceType::ts());
    if (!parsed.ok) {
      ADD_FAILURE() << "parse error: " << parsed.diagnostic.message << " in: " << src;
      return out;
    }
    StripResult s = strip_types(arena, *parsed.program);
    if (!s.ok) {
      out.message = s.message;
      out.start = s.start;
      return out;
    }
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
  for (const Case& c : kCases) {
    Stripped s = strip(c.source);
    ASSERT_TRUE(s.ok) << c.name << ": " << s.message;
    EXPECT_EQ(s.code, c.expected) << c.name;
  }
}

TEST(StripTypes, AnEnumMemberAfterAStringMemberNeedsAnInitializer) {
  std::string_view src = "enum E { A = 'a', B }\n";
  Stripped s = strip(src);
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.message, "Enum member must have initializer.");
  EXPECT_EQ(s.start, src.find("B"));
}

TEST(StripTypes, DeepAndLargeInputsEndCleanly) {
  std::string nested_ns;
  for (int i = 0; i < 1000; ++i) nested_ns += "namespace A { export let v = 1; ";
  for (int i = 0; i < 1000; ++i) nested_ns += "}";
  EXPECT_TRUE(strip(nested_ns).ok);

  std::string deep_init = "enum E { A = ";
  for (int i = 0; i < 3000; ++i) deep_init += "1 + ";
  deep_init += "f() }\n";
  EXPECT_TRUE(strip(deep_init).ok);

  std::string members = "enum Big { ";
  for (int i = 0; i < 20000; ++i) members += "M" + std::to_string(i) + ", ";
  members += "}\n";
  Stripped big = strip(members);
  ASSERT_TRUE(big.ok);
  EXPECT_NE(big.code.find("Big[Big[\"M19999\"] = 19999] = \"M19999\";"), std::string::npos);
}

}  // namespace
