// A reader for the small JavaScript-with-JSX subset that the DOM lowering tests are written in,
// building the same tree (kinds, fields, spans, raw texts) that the real parser builds. It stands
// in for the parser in tests of the lowering, which the parser's own progress must not hold up.
//
// Statements: `function f() { ... }`, `class C { field = e; }`, `const|let|var x = e, y = e;`, `return e;`, `e;`.
// Expressions: identifiers, `this`, numbers, strings, true/false/null, parentheses, object literals,
// calls, `.`/`?.` members, unary `!`/`-`, binary `+ - * > <`, `&&`/`||`/`??`, `?:`, `() => e` and JSX
// (elements, fragments, attributes of every kind, text, containers, comments, spread children).
#pragma once

#include <string>
#include <string_view>

#include "syntax/ast/ast.h"

namespace jsxc::test {

struct MiniParse {
  syntax::Program* program = nullptr;  // null on a syntax error in the test input
  std::string error;
};

MiniParse parse_mini_jsx(syntax::Arena& arena, std::string_view source);

}  // namespace jsxc::test
