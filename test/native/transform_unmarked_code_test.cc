// Code the lowering does not walk (subtrees in which the parser marked no JSX and no construct a
// renderer rewrites) comes out as if it had been walked: the statement rules of each mode apply at
// every depth, JSX in places whose span is not their parent's is still lowered, and the "dom"
// static bindings declared in such code are seen by the JSX after it, not by the JSX before it.
#include <gtest/gtest.h>

#include <string>

#include "transform.h"

namespace {

using jsxc::config::TransformOptions;

std::string compile(std::string_view source, const char* mode, const char* filename = "App.tsx") {
  TransformOptions options;
  options.module_name = "r-dom";
  options.generate = mode;
  options.filename = filename;
  auto result = jsxc::transform(source, options);
  if (!result.ok()) return "error: " + result.error().message;
  return result->code;
}

// Statements nested in functions, blocks and classes without JSX, in a file with JSX after them
// (so that the parser's marks are in use) and in a file without any.
TEST(UnmarkedCode, StatementRulesApplyAtEveryDepth) {
  const char* kBody =
      "function f() {\n"
      "\tif (a) {\n"
      "\t\treturn (b);\n"
      "\t}\n"
      "\tconst c = (d);\n"
      "\tlet e = (g), h = (i);\n"
      "\treturn class {\n"
      "\t\tm = () => 1;\n"
      "\t};\n"
      "}\n";
  struct Case {
    const char* mode;
    const char* output;
  };
  // "dom" drops a return's parentheses in a statement list; "universal" and "dynamic" those around
  // the one initializer of a declaration; "ssr", "universal" and "dynamic" give a class field's
  // concise arrow a block body.
  const Case cases[] = {
      {"dom",
       "function f() {\n\tif (a) {\n\t\treturn b;\n\t}\n\tconst c = (d);\n\tlet e = (g), h = (i);\n\treturn class {\n"
       "\t\tm = () => 1;\n\t};\n}\n"},
      {"ssr",
       "function f() {\n\tif (a) {\n\t\treturn (b);\n\t}\n\tconst c = (d);\n\tlet e = (g), h = (i);\n\treturn class {\n"
       "\t\tm = () => {\n\t\t\treturn 1;\n\t\t};\n\t};\n}\n"},
      {"universal",
       "function f() {\n\tif (a) {\n\t\treturn (b);\n\t}\n\tconst c = d;\n\tlet e = (g), h = (i);\n\treturn class {\n"
       "\t\tm = () => {\n\t\t\treturn 1;\n\t\t};\n\t};\n}\n"},
      {"dynamic",
       "function f() {\n\tif (a) {\n\t\treturn (b);\n\t}\n\tconst c = d;\n\tlet e = (g), h = (i);\n\treturn class {\n"
       "\t\tm = () => {\n\t\t\treturn 1;\n\t\t};\n\t};\n}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(compile(kBody, c.mode), c.output);
    std::string with_jsx = compile(std::string(kBody) + "x = <a/>;\n", c.mode);
    EXPECT_NE(with_jsx.find(c.output), std::string::npos) << with_jsx;
  }
}

// A decorated parameter's span starts after its decorators; JSX in them is lowered all the same,
// also when the parameter was a parameter property (`private`) before the types were stripped.
TEST(UnmarkedCode, JsxInParameterDecoratorsIsLowered) {
  const char* sources[] = {
      "class A { m(@d(<b/>) x) {} }\n",
      "class A { m(@d(<b/>) { y }) {} }\n",
      "class A { constructor(@d(<b/>) private x) {} }\n",
  };
  for (const char* mode : {"dom", "ssr", "universal"}) {
    for (const char* source : sources) {
      for (bool strip : {false, true}) {
        SCOPED_TRACE(std::string(mode) + " " + source);
        TransformOptions options;
        options.module_name = "r-dom";
        options.generate = mode;
        options.filename = "App.tsx";
        if (strip) options.typescript = "strip";
        auto result = jsxc::transform(source, options);
        ASSERT_TRUE(result.ok()) << result.error().message;
        EXPECT_NE(result->code.find("@d("), std::string::npos) << result->code;
        EXPECT_EQ(result->code.find("@d(<"), std::string::npos) << result->code;  // the element is lowered
      }
    }
  }
}

// A constant declared inside a function without JSX is folded into the markup of JSX after it
// (the bindings are file-wide and grow in source order), not into JSX before it.
TEST(UnmarkedCode, StaticBindingsOfUnwalkedCodeKeepTheirOrder) {
  std::string after = compile("function setup() {\n\tconst label = \"hi\";\n}\nconst el = <div>{label}</div>;\n", "dom");
  EXPECT_NE(after.find("`<div>hi`"), std::string::npos) << after;
  std::string before = compile("const el = <div>{label}</div>;\nfunction setup() {\n\tconst label = \"hi\";\n}\n", "dom");
  EXPECT_EQ(before.find("<div>hi"), std::string::npos) << before;
  EXPECT_NE(before.find("label"), std::string::npos) << before;
  // A later declaration of the same name replaces the value recorded first, whether it is walked
  // (it holds JSX) or not.
  for (const char* second : {"const label = \"ho\", other = <i/>;\n", "const label = \"ho\";\n"}) {
    std::string replaced = compile(std::string("function setup() {\n\tconst label = \"hi\";\n}\n") + second +
                                       "const el = <div>{label}</div>;\n",
                                   "dom");
    EXPECT_NE(replaced.find("`<div>ho`"), std::string::npos) << replaced;
  }
  // A value read from earlier ones sees them, however far back and however deep they were declared.
  std::string chained = compile(
      "function setup() {\n\tconst a = \"x\";\n}\nconst b = a + \"y\";\nfunction more() {\n\tconst c = b + \"z\";\n}\n"
      "const el = <div>{c}</div>;\n",
      "dom");
  EXPECT_NE(chained.find("`<div>xyz`"), std::string::npos) << chained;
}

// A declaration is found wherever it sits in code without JSX: in functions passed as arguments,
// in object methods, static blocks, default values, decorators, loops, switch cases and namespaces
// (also once their types are stripped), and behind a function or class that declares nothing.
TEST(UnmarkedCode, StaticBindingsAreFoundAtEveryDepth) {
  const char* declarations[] = {
      "f(1, g(() => { const v = \"k\"; }));\n",
      "const o = { a: 1, m() { let v = \"k\"; } };\n",
      "class C { x = 1; static { var v = \"k\"; } }\n",
      "function h(p = () => { const v = \"k\"; }) {}\n",
      "class D { m(@dec(() => { const v = \"k\"; }) x) {} }\n",
      "x = [function () { if (y) { const v = \"k\"; } }];\n",
      "for (;;) { const v = \"k\"; break; }\n",
      "switch (s) { case 1: { const v = \"k\"; } }\n",
      "namespace N { export const w = 1; const v = \"k\"; }\n",
      "function none() { return a(b, () => c); }\nclass E { m() { return 1; } }\nconst v = \"k\";\n",
  };
  for (const char* declaration : declarations) {
    for (bool strip : {false, true}) {
      SCOPED_TRACE(std::string(declaration) + (strip ? " stripped" : ""));
      TransformOptions options;
      options.module_name = "r-dom";
      options.generate = "dom";
      options.filename = "App.tsx";
      if (strip) options.typescript = "strip";
      auto result = jsxc::transform(std::string(declaration) + "const el = <div>{v}</div>;\n", options);
      ASSERT_TRUE(result.ok()) << result.error().message;
      EXPECT_NE(result->code.find("`<div>k`"), std::string::npos) << result->code;
    }
  }
}

}  // namespace
