#include "shared/dynamic.h"

#include "shared/evaluated_nodes.h"

namespace jsxc::shared {

using namespace syntax;

bool is_dynamic_expression(const Node* expression) {
  switch (expression->kind) {  // the common roots, without setting up the walk
    case NodeKind::Identifier:  // in an expression, a name has no decorators; a type is not evaluated
      if (!expression->as<Identifier>()->decorators.empty()) break;
      return false;
    case NodeKind::StringLiteral:
    case NodeKind::NumericLiteral:
    case NodeKind::BooleanLiteral:
    case NodeKind::NullLiteral:
    case NodeKind::ArrowFunctionExpression:
    case NodeKind::FunctionExpression:
      return false;
    case NodeKind::CallExpression:
    case NodeKind::JSXElement:
      return true;
    default:
      break;
  }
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
