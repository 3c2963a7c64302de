// The subtrees a lowering pass may leave as they are: those the parser marked nothing in.
//
// The parser records the offset of every construct a renderer rewrites or reads specially (JSX,
// parenthesized return arguments and initializers, arrow values of class fields; see
// syntax::ParseResult::marks). A node from the source whose span holds no mark has none of them
// below it, so the passes that only act on those constructs need not descend into it. Nodes the
// compiler made are always descended into (their spans say nothing about what they hold), and so is
// a binding whose decorators stand before its own span (`m(@d(<a/>) x)`).
//
// The lookup is syntax::MarkIndex.
#pragma once

#include <algorithm>
#include <cstdint>

#include "syntax/ast/ast.h"
#include "syntax/ast/mark_index.h"
#include "syntax/ast/visitor.h"

namespace jsxc::shared {

using syntax::MarkIndex;
using syntax::is_childless;

// True when a walk finds nothing below `node`: a kind without children (literals, `this`, JSX
// text, ...), or a name without decorators and annotation.
inline bool is_walk_leaf(const syntax::Node* node) {
  using namespace syntax;
  if (is_childless(node->kind)) return true;
  if (auto* id = node->as<Identifier>()) return id->decorators.empty() && !id->typeAnnotation;
  return false;
}

}  // namespace jsxc::shared
