// A mutable visitor over the syntax tree.
//
// The default walk visits every child in source order (the field order of nodes.def). A derived
// class (CRTP) overrides any of the visiting points; each receives the slot that holds the node, so
// it can replace the node in place:
//   visit_expression(Node*&)     every expression (JSX elements and fragments included)
//   visit_class_element(Node*&)  every class member
//   visit_statement_list(NodeList&)  every statement list: program, block and function bodies,
//                                    switch-case consequents, static blocks, namespace bodies
//   visit_other(Node*&)          every other node (statements, patterns, types, ...)
// Call `walk_children(node)` from an override to continue with the default walk below it. A
// derived `visit(Node*&)` sees every child before the dispatch above (to leave a node alone, say).
//
// Recursion is bounded: past kMaxWalkDepth nested nodes the walk stops descending and
// `too_deep()` becomes true; the caller reports it.
#pragma once

#include "syntax/ast/ast.h"

namespace jsxc::syntax {

inline constexpr uint32_t kMaxWalkDepth = 20000;

// Kinds without a child node or list (literals, `this`, JSX text, ...): a walk finds nothing below.
namespace detail {
inline constexpr bool kChildless[] = {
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
}  // namespace detail
inline bool is_childless(NodeKind kind) { return detail::kChildless[static_cast<int>(kind)]; }

template <class Derived>
class MutableVisitor {
 public:
  void visit(Node*& slot) {
    if (!slot) return;
    Derived& d = static_cast<Derived&>(*this);
    switch (category(slot->kind)) {
      case Category::Expression:
        d.visit_expression(slot);
        break;
      case Category::ClassElement:
        d.visit_class_element(slot);
        break;
      default:
        d.visit_other(slot);
        break;
    }
  }

  void visit_expression(Node*& slot) { walk_children(slot); }
  void visit_class_element(Node*& slot) { walk_children(slot); }
  void visit_other(Node*& slot) { walk_children(slot); }

  void visit_list(NodeList& list) {
    // Indexing, not iterators: an override may grow the list (and so move its storage).
    Derived& d = static_cast<Derived&>(*this);
    for (uint32_t i = 0; i < list.size(); ++i) d.visit(list[i]);
  }
  void visit_statement_list(NodeList& list) { visit_list(list); }
  void visit_class_members(NodeList& list) { visit_list(list); }

  bool too_deep() const { return too_deep_; }

  // Visits every child of `node` in source order.
  void walk_children(Node* node) {
    if (!node) return;
    if (depth_ >= kMaxWalkDepth) {
      too_deep_ = true;
      return;
    }
    ++depth_;
    Derived& d = static_cast<Derived&>(*this);
    switch (node->kind) {
#define JSXC_WALK_Node(x) d.visit(x);
#define JSXC_WALK_Opt(x) d.visit(x);
#define JSXC_WALK_List(x) d.visit_list(x);
#define JSXC_WALK_Stmts(x) d.visit_statement_list(x);
#define JSXC_WALK_Members(x) d.visit_class_members(x);
#define JSXC_WALK_Str(x)
#define JSXC_WALK_OptStr(x)
#define JSXC_WALK_Bool(x)
#define JSXC_WALK_Num(x)
#define JSXC_WALK_Null(x)
#define JSXC_WALK_Regex(x)
#define JSXC_WALK_TplValue(x)
#define JSXC_WALK_Op(x)
#define JSXC_WALK_VarKind(x)
#define JSXC_WALK_PropKind(x)
#define JSXC_WALK_MethodKind(x)
#define JSXC_WALK_Access(x)
#define JSXC_WALK_ValueKind(x)
#define JSXC_WALK_SourceKind(x)
#define JSXC_WALK_ModuleDeclKind(x)
#define JSXC_WALK_TypeOp(x)
#define JSXC_WALK_MappedMod(x)
#define NODE(K, T, C)               \
  case NodeKind::K: {               \
    [[maybe_unused]] auto* n = static_cast<K*>(node);
#define FIELD(T, N, J) JSXC_WALK_##T(n->N)
#define INTERNAL(T, N)
#define END(K) \
  break;       \
  }
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
    }
    --depth_;
  }

 private:
  uint32_t depth_ = 0;
  bool too_deep_ = false;
};

}  // namespace jsxc::syntax
