/*
 * Makes a shallow copy of a node as its concrete type, then hands the copy's child slots to a
 * policy object that decides what they hold. The switch has one case per kind, and each field's
 * declared type selects, by token pasting, a macro that either calls the policy or does nothing.
 * There is no recursion here: clone.cc gets a deep copy because its policy calls back into this
 * function for each child.
 */
#pragma once
// One node copied into the arena, derived from nodes.def: the copy has the node's texts, flags and
// values, and each of its children goes through `to`: `to.field(slot)` and `to.field_list(list)`
// for the children a walk visits (FIELD), `to.internal(slot)` and `to.internal_list(list)` for the
// others (INTERNAL). Each sets the slot or list to what the copy holds instead.
#include "syntax/ast/ast.h"

namespace jsxc::syntax {

// `node` must not be null, since its kind is read at once; clone_node tests for null before
// calling. `to` is taken by mutable reference, so a policy can carry state between fields.
template <class To>
Node* copy_node_fields(Arena& arena, const Node* node, To& to) {
  switch (node->kind) {
#define JSXC_FIELD_Node(x) to.field(x);
// Optional slots are passed on even when null, so the policy has to accept null.
#define JSXC_FIELD_Opt(x) to.field(x);
// At this point the copied list still points at the source node's array. The policy must install a
// new array, as CloneChildren does, because writing items in place would change the source tree.
#define JSXC_FIELD_List(x) to.field_list(x);
#define JSXC_FIELD_Stmts(x) to.field_list(x);
#define JSXC_FIELD_Members(x) to.field_list(x);
#define JSXC_INTERNAL_Node(x) to.internal(x);
#define JSXC_INTERNAL_Opt(x) to.internal(x);
#define JSXC_INTERNAL_List(x) to.internal_list(x);
#define JSXC_INTERNAL_Stmts(x) to.internal_list(x);
#define JSXC_INTERNAL_Members(x) to.internal_list(x);
// Nothing is left to do for these types, as the struct copy already carried the value. Copied
// string views share their bytes with the source node, so those bytes must outlive the copy.
#define JSXC_KEEP(x)
#define JSXC_FIELD_Str JSXC_KEEP
#define JSXC_FIELD_OptStr JSXC_KEEP
#define JSXC_FIELD_Bool JSXC_KEEP
#define JSXC_FIELD_Num JSXC_KEEP
#define JSXC_FIELD_Null JSXC_KEEP
#define JSXC_FIELD_Regex JSXC_KEEP
#define JSXC_FIELD_TplValue JSXC_KEEP
#define JSXC_FIELD_Op JSXC_KEEP
#define JSXC_FIELD_VarKind JSXC_KEEP
#define JSXC_FIELD_PropKind JSXC_KEEP
#define JSXC_FIELD_MethodKind JSXC_KEEP
#define JSXC_FIELD_Access JSXC_KEEP
#define JSXC_FIELD_ValueKind JSXC_KEEP
#define JSXC_FIELD_SourceKind JSXC_KEEP
#define JSXC_FIELD_ModuleDeclKind JSXC_KEEP
#define JSXC_FIELD_TypeOp JSXC_KEEP
#define JSXC_FIELD_MappedMod JSXC_KEEP
#define JSXC_INTERNAL_Str JSXC_KEEP
#define JSXC_INTERNAL_OptStr JSXC_KEEP
#define JSXC_INTERNAL_Bool JSXC_KEEP
#define JSXC_INTERNAL_Num JSXC_KEEP
#define JSXC_INTERNAL_Null JSXC_KEEP
#define JSXC_INTERNAL_Regex JSXC_KEEP
#define JSXC_INTERNAL_TplValue JSXC_KEEP
#define JSXC_INTERNAL_Op JSXC_KEEP
#define JSXC_INTERNAL_VarKind JSXC_KEEP
#define JSXC_INTERNAL_PropKind JSXC_KEEP
#define JSXC_INTERNAL_MethodKind JSXC_KEEP
#define JSXC_INTERNAL_Access JSXC_KEEP
#define JSXC_INTERNAL_ValueKind JSXC_KEEP
#define JSXC_INTERNAL_SourceKind JSXC_KEEP
#define JSXC_INTERNAL_ModuleDeclKind JSXC_KEEP
#define JSXC_INTERNAL_TypeOp JSXC_KEEP
#define JSXC_INTERNAL_MappedMod JSXC_KEEP
// Copy construction also brings over the header: kind, flags, start and end. The cast is valid
// only while `kind` matches the struct the node was created as.
#define NODE(K, T, C)   \
  case NodeKind::K: {   \
    auto* n = arena.make<K>(*static_cast<const K*>(node));
// For example, FIELD(Opt, x, j) becomes to.field(n->x); with `n` the copy, not the source.
#define FIELD(T, N, J) JSXC_FIELD_##T(n->N)
#define INTERNAL(T, N) JSXC_INTERNAL_##T(n->N)
#define END(K) \
  return n;    \
  }
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
#undef JSXC_KEEP
#undef JSXC_FIELD_Node
#undef JSXC_FIELD_Opt
#undef JSXC_FIELD_List
#undef JSXC_FIELD_Stmts
#undef JSXC_FIELD_Members
#undef JSXC_INTERNAL_Node
#undef JSXC_INTERNAL_Opt
#undef JSXC_INTERNAL_List
#undef JSXC_INTERNAL_Stmts
#undef JSXC_INTERNAL_Members
#undef JSXC_FIELD_Str
#undef JSXC_FIELD_OptStr
#undef JSXC_FIELD_Bool
#undef JSXC_FIELD_Num
#undef JSXC_FIELD_Null
#undef JSXC_FIELD_Regex
#undef JSXC_FIELD_TplValue
#undef JSXC_FIELD_Op
#undef JSXC_FIELD_VarKind
#undef JSXC_FIELD_PropKind
#undef JSXC_FIELD_MethodKind
#undef JSXC_FIELD_Access
#undef JSXC_FIELD_ValueKind
#undef JSXC_FIELD_SourceKind
#undef JSXC_FIELD_ModuleDeclKind
#undef JSXC_FIELD_TypeOp
#undef JSXC_FIELD_MappedMod
#undef JSXC_INTERNAL_Str
#undef JSXC_INTERNAL_OptStr
#undef JSXC_INTERNAL_Bool
#undef JSXC_INTERNAL_Num
#undef JSXC_INTERNAL_Null
#undef JSXC_INTERNAL_Regex
#undef JSXC_INTERNAL_TplValue
#undef JSXC_INTERNAL_Op
#undef JSXC_INTERNAL_VarKind
#undef JSXC_INTERNAL_PropKind
#undef JSXC_INTERNAL_MethodKind
#undef JSXC_INTERNAL_Access
#undef JSXC_INTERNAL_ValueKind
#undef JSXC_INTERNAL_SourceKind
#undef JSXC_INTERNAL_ModuleDeclKind
#undef JSXC_INTERNAL_TypeOp
#undef JSXC_INTERNAL_MappedMod
  }
  // Reached only if `kind` holds a value that is no enumerator, since each case above returns.
  return nullptr;
}

}  // namespace jsxc::syntax
