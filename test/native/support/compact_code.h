// A one-line rendering of the JavaScript that the lowering generates, for test expectations:
// statements separated by single blanks, blocks as `{ ... }`, strings in double quotes, a pure call
// as `/* @__PURE__ */ f()`, template literals as written. It shows the tree's shape and nothing of
// the real printer's layout (which its own tests cover), and it writes parentheses only where the
// generated shapes need them (an immediately invoked arrow, a parenthesized expression node).
#pragma once

#include <string>

#include "syntax/ast/ast.h"

namespace jsxc::test {

std::string compact_code(const syntax::Node* node);
std::string compact_code(const syntax::NodeList& statements);

}  // namespace jsxc::test
