// Deep clone, derived from nodes.def: child nodes and lists are copied, texts are shared.
#include "syntax/ast/ast.h"
#include "syntax/ast/copy_fields.h"

namespace jsxc::syntax {

namespace {

Node* clone_node(Arena& arena, const Node* node, uint32_t depth);

// Every child of a copied node cloned in turn.
struct CloneChildren {
  Arena& arena;
  uint32_t depth;

  void field(Node*& slot) { slot = clone_node(arena, slot, depth + 1); }
  void field_list(NodeList& list) {
    NodeList copy;
    copy.reserve(arena, list.size());
    for (Node* item : list) copy.push_back(arena, clone_node(arena, item, depth + 1));
    list = copy;
  }
  void internal(Node*& slot) { field(slot); }
  void internal_list(NodeList& list) { field_list(list); }
};

Node* clone_node(Arena& arena, const Node* node, uint32_t depth) {
  if (!node) return nullptr;
  CloneChildren children{arena, depth};
  return copy_node_fields(arena, node, children);
}

}  // namespace

Node* clone_tree(Arena& arena, const Node* node) { return clone_node(arena, node, 0); }

}  // namespace jsxc::syntax
