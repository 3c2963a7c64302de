// The code printer and its source map.
//
// One pass over the tree into one growing buffer: tabs for indentation, double quotes for strings
// the printer creates (string literals from the source keep their own text), comments kept in place,
// `/* @__PURE__ */` written before calls and `new` expressions that carry the pure flag, and
// parentheses added wherever precedence needs them (a generated tree needs no
// ParenthesizedExpression nodes). With a source map, every printed node that has a span adds a
// mapping from its first printed character to its start in the source; columns are UTF-16 units.
#pragma once

#include <string>
#include <string_view>

#include "syntax/ast/ast.h"
#include "syntax/parser.h"

namespace jsxc::syntax {

struct PrintOptions {
  bool source_map = false;
  std::string_view source_name = "input.jsx";  // the map's single source
};

struct PrintResult {
  bool ok = true;
  std::string_view error;  // static text, set when `ok` is false (for example "too deeply nested")
  std::string code;
  std::string map;  // Source Map revision 3 JSON, when requested
};

// `source` is the text the tree was parsed from (comments and the map's content come from it).
PrintResult print_program(const Program& program, const ArenaVec<Comment>& comments, std::string_view source, const PrintOptions& options = {});

}  // namespace jsxc::syntax
