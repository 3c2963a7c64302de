#include "dom/condition.h"

namespace jsxc::dom {

using namespace syntax;

bool is_dynamic_expression(const Node* e) {
  // Loops down the right-hand chains so that long `a ? b : c ? ...` ladders need no deep recursion.
  while (e) {
    switch (e->kind) {
      case NodeKind::CallExpression:
      case NodeKind::ChainExpression:
        return true;
      case NodeKind::MemberExpression:  // `this.#count` is a private field access, not dynamic
        return !e->as<MemberExpression>()->property->is<PrivateIdentifier>();
      case NodeKind::ConditionalExpression: {
        auto* c = e->as<ConditionalExpression>();
        if (is_dynamic_expression(c->test) || is_dynamic_expression(c->consequent)) return true;
        e = c->alternate;
        break;
      }
      case NodeKind::LogicalExpression: {
        auto* l = e->as<LogicalExpression>();
        if (is_dynamic_expression(l->left)) return true;
        e = l->right;
        break;
      }
      default:
        return false;
    }
  }
  return false;
}

Node* memoized_dynamic_expression(AstDomTransform& t, Node* e) {
  Arena& arena = t.arena();
  Span span = e->span();
  Node* value = e;
  if (auto* call = e->as<CallExpression>(); call && call->arguments.empty() && call->callee->is<Identifier>())
    value = call->callee;
  else
    value = shared::arrow_return_expression(arena, span, e);
  if (!t.flags().memo_wrapper) return value;
  t.use(Helper::Memo);
  return call_identifier(arena, span, helper_local(Helper::Memo), shared::make_list(arena, {value}));
}

}  // namespace jsxc::dom
