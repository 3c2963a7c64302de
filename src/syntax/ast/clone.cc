// Deep clone, derived from nodes.def: child nodes and lists are copied, texts are shared.
#include "syntax/ast/ast.h"

namespace jsxc::syntax {

namespace {

Node* clone_node(Arena& arena, const Node* node, uint32_t depth);

void clone_list(Arena& arena, NodeList& list, uint32_t depth) {
  NodeList copy;
  copy.reserve(arena, list.size());
  for (Node* item : list) copy.push_back(arena, clone_node(arena, item, depth));
  list = copy;
}

Node* clone_node(Arena& arena, const Node* node, uint32_t depth) {
  if (!node) return nullptr;
  switch (node->kind) {
#define JSXC_CLONE_Node(x) x = clone_node(arena, x, depth + 1);
#define JSXC_CLONE_Opt(x) x = clone_node(arena, x, depth + 1);
#define JSXC_CLONE_List(x) clone_list(arena, x, depth + 1);
#define JSXC_CLONE_Stmts(x) clone_list(arena, x, depth + 1);
#define JSXC_CLONE_Members(x) clone_list(arena, x, depth + 1);
#define JSXC_CLONE_Str(x)
#define JSXC_CLONE_OptStr(x)
#define JSXC_CLONE_Bool(x)
#define JSXC_CLONE_Num(x)
#define JSXC_CLONE_Null(x)
#define JSXC_CLONE_Regex(x)
#define JSXC_CLONE_TplValue(x)
#define JSXC_CLONE_Op(x)
#define JSXC_CLONE_VarKind(x)
#define JSXC_CLONE_PropKind(x)
#define JSXC_CLONE_MethodKind(x)
#define JSXC_CLONE_Access(x)
#define JSXC_CLONE_ValueKind(x)
#define JSXC_CLONE_SourceKind(x)
#define JSXC_CLONE_ModuleDeclKind(x)
#define JSXC_CLONE_TypeOp(x)
#define JSXC_CLONE_MappedMod(x)
#define NODE(K, T, C)                                      \
  case NodeKind::K: {                                      \
    auto* n = arena.make<K>(*static_cast<const K*>(node));
#define FIELD(T, N, J) JSXC_CLONE_##T(n->N)
#define INTERNAL(T, N) JSXC_CLONE_##T(n->N)
#define END(K) \
  return n;    \
  }
#include "syntax/ast/nodes.def"
#undef NODE
#undef FIELD
#undef INTERNAL
#undef END
  }
  return nullptr;
}

}  // namespace

Node* clone_tree(Arena& arena, const Node* node) { return clone_node(arena, node, 0); }

}  // namespace jsxc::syntax
