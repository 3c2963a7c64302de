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

namespace jsxc::shared {

using syntax::MarkIndex;

// True when a walk finds nothing below `node`: a kind without children (literals, `this`, JSX
// text, ...), or a name without decorators and annotation.
inline bool is_walk_leaf(const syntax::Node* node) {
  using namespace syntax;
  static constexpr bool kChildless[] = {
#define JSXC_LEAF_Node 1
#define JSXC_LEAF_Opt 1
#define JSXC_LEAF_List 1
#define JSXC_LEAF_Stmts 1
#define JSXC_LEAF_Members 1
#define JSXC_LEAF_Str 0
#define JSXC_LEAF_OptStr 0
#define JSXC_LEAF_Bool 0
#define JSXC_LEAF_Num 0
#define JSXC_LEAF_Null 0
#define JSXC_LEAF_Regex 0
#define JSXC_LEAF_TplValue 0
#define JSXC_LEAF_Op 0
#define JSXC_LEAF_VarKind 0
#define JSXC_LEAF_PropKind 0
#define JSXC_LEAF_MethodKind 0
#define JSXC_LEAF_Access 0
#define JSXC_LEAF_ValueKind 0
#define JSXC_LEAF_SourceKind 0
#define JSXC_LEAF_ModuleDeclKind 0
#define JSXC_LEAF_TypeOp 0
#define JSXC_LEAF_MappedMod 0
#define NODE(K, T, C) (0
#define FIELD(T, N, J) +JSXC_LEAF_##T
#define INTERNAL(T, N)
#define END(K) ) == 0,
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
#undef JSXC_LEAF_Node
#undef JSXC_LEAF_Opt
#undef JSXC_LEAF_List
#undef JSXC_LEAF_Stmts
#undef JSXC_LEAF_Members
#undef JSXC_LEAF_Str
#undef JSXC_LEAF_OptStr
#undef JSXC_LEAF_Bool
#undef JSXC_LEAF_Num
#undef JSXC_LEAF_Null
#undef JSXC_LEAF_Regex
#undef JSXC_LEAF_TplValue
#undef JSXC_LEAF_Op
#undef JSXC_LEAF_VarKind
#undef JSXC_LEAF_PropKind
#undef JSXC_LEAF_MethodKind
#undef JSXC_LEAF_Access
#undef JSXC_LEAF_ValueKind
#undef JSXC_LEAF_SourceKind
#undef JSXC_LEAF_ModuleDeclKind
#undef JSXC_LEAF_TypeOp
#undef JSXC_LEAF_MappedMod
  };
  if (kChildless[static_cast<int>(node->kind)]) return true;
  if (auto* id = node->as<Identifier>()) return id->decorators.empty() && !id->typeAnnotation;
  return false;
}

}  // namespace jsxc::shared
