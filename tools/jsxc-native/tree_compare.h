// Structural comparison of two syntax trees, derived from nodes.def.
//
// Two trees are the same when every node has the same kind and every field (including the INTERNAL
// ones, such as the pure flag and the hashbang) has the same value; spans are not compared. This is
// what the round trip needs: "print(parse(x))" must parse to the tree of "x", wherever its nodes are.
#pragma once

#include <string>

#include "syntax/ast/ast.h"

namespace jsxc::tool {

struct TreeCompareOptions {
  // Look through ParenthesizedExpression on both sides: "(a)" and "a" compare equal.
  bool ignore_parens = false;
};

struct TreeDifference {
  bool same = true;
  bool too_deep = false;  // the trees nest deeper than kMaxWalkDepth; nothing was decided
  // Where and how the first difference shows, for example
  // "body[2].expression.callee: type MemberExpression vs Identifier".
  std::string where;
};

// Recurses over both trees; call it on a large stack for deep inputs.
TreeDifference compare_trees(const syntax::Node* a, const syntax::Node* b, const TreeCompareOptions& options = {});

}  // namespace jsxc::tool
