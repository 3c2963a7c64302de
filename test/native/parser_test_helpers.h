// Helpers for the parser tests: a compact S-expression form of the tree, and error strings.
//
//   a + b * 2        -> (BinaryExpression a + (BinaryExpression b * 2))
//   Identifiers print as their name, string literals quoted, other literals as written. Other
//   nodes print as "(Kind fields...)" in nodes.def order: children (or _ for null), lists as
//   [...], true booleans as :name, texts as name="...", enums as their text. Empty TypeScript-only
//   lists (decorators, implements) and false booleans are left out. TypeScript: an identifier with
//   a type, "?" or decorators prints in full; accessibility as its word, a type-only import or
//   export as importKind=type / exportKind=type, mapped type modifiers as optional=+ / readonly=-.
#pragma once

#include <string>
#include <string_view>

#include "syntax/ast/ast.h"
#include "syntax/parser.h"

namespace jsxc::syntax::test {

std::string sexpr(const Node* node);

// The statements of the program, separated by spaces; or "error: <message>".
std::string program(std::string_view source, SourceType type = SourceType::js_module());
// The expression of the first statement (an ExpressionStatement); or "error: <message>".
std::string expression(std::string_view source, SourceType type = SourceType::js_module());
// "<message> @<start>-<end>", or "ok" when the source parses.
std::string error(std::string_view source, SourceType type = SourceType::js_module());

}  // namespace jsxc::syntax::test
