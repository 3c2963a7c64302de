#include "shared/dynamic.h"

#include "shared/evaluated_nodes.h"

namespace jsxc::shared {

using namespace syntax;

bool is_dynamic_expression(const Node* expression) {
  EvaluatedNodes walk(expression);
  while (const Node* e = walk.next()) {
    switch (e->kind) {
      case NodeKind::CallExpression:
      case NodeKind::NewExpression:
      case NodeKind::TaggedTemplateExpression:
      case NodeKind::ChainExpression:
      case NodeKind::ImportExpression:
      case NodeKind::JSXElement:
        return true;
      case NodeKind::MemberExpression:
        if (!e->as<MemberExpression>()->property->is<PrivateIdentifier>()) return true;
        walk.push_children(e);  // `this.#n` reads what only this class writes: its object decides
        break;
      default:
        walk.push_children(e);
        break;
    }
  }
  return false;
}

}  // namespace jsxc::shared
