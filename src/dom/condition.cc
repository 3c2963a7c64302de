/*
 * Rewrites dynamic conditionals and `&&` guards so that the test sits in a memo and the branches
 * are picked by reading it. condition_component_expression leaves memoised tests inline, while
 * condition_child_expression hoists the outermost test into a variable and leaves those nested in
 * the branches inline. Both rely on inline_condition_expression for the descent, which stops at
 * whatever is neither logical nor a switching conditional. Parts of the input tree are reused in
 * the result, so the old tree must not be used separately afterwards.
 */
#include "dom/condition.h"

#include "shared/ast.h"

namespace jsxc::dom {

using namespace syntax;
using shared::make_conditional;
using shared::make_generated;
using shared::make_logical;

namespace {

bool is_logical(const Node* e, Op op) {
  auto* logical = e->as<LogicalExpression>();
  return logical && logical->operator_ == op;
}

// A conditional whose test and one of whose branches are dynamic.
bool is_switching_conditional(const ConditionalExpression* c) {
  return shared::is_dynamic_expression(c->test) && (shared::is_dynamic_expression(c->consequent) || shared::is_dynamic_expression(c->alternate));
}

// An `&&` whose two operands are dynamic.
bool is_guarding_and(const Node* e) {
  // `a() && b() && c()` parses as `(a() && b()) && c()`, so the outer node's test is the whole of
  // `a() && b()`.
  auto* logical = e->as<LogicalExpression>();
  return logical && logical->operator_ == Op::LogicalAnd && shared::is_dynamic_expression(logical->left) && shared::is_dynamic_expression(logical->right);
}

// `memo_call(boolean_condition_expression(test))()`: the test read through its memo.
Node* memoised_test(AstDomTransform& t, Node* test) {
  Arena& arena = t.arena();
  // memo_call yields something callable, not a value, hence the extra call. With `memoWrapper` off
  // this is just an invoked arrow around the test.
  return call_expression(arena, test->span(), memo_call(t, boolean_condition_expression(arena, test)), {});
}

}  // namespace

Node* boolean_condition_expression(Arena& arena, Node* e) {
  // Only BinaryExpression nodes are exempt. A logical test such as `a() && b()` is a different
  // node kind and becomes `!!(a() && b())`.
  if (e->is<BinaryExpression>()) return e;
  Span span = e->span();
  return shared::make_not(arena, span, shared::make_not(arena, span, e));
}

Node* memo_call(AstDomTransform& t, Node* e) {
  Arena& arena = t.arena();
  Node* arrow = shared::arrow_return_expression(arena, e->span(), e);
  if (!t.flags().memo_wrapper) return arrow;
  t.use(Helper::Memo);
  return call_identifier(arena, e->span(), helper_local(Helper::Memo), shared::make_list(arena, {arrow}));
}

Node* memoized_dynamic_expression(AstDomTransform& t, Node* e) {
  Arena& arena = t.arena();
  Span span = e->span();
  Node* value = e;
  // `f()` can pass `f` itself because nothing is lost by detaching it. `a.f()` must go into an
  // arrow, since a detached method would lose its `this`, and `f(1)` must too, to keep its
  // argument.
  if (auto* call = e->as<CallExpression>(); call && call->arguments.empty() && call->callee->is<Identifier>())
    value = call->callee;
  else
    value = shared::arrow_return_expression(arena, span, e);
  if (!t.flags().memo_wrapper) return value;
  t.use(Helper::Memo);
  return call_identifier(arena, span, helper_local(Helper::Memo), shared::make_list(arena, {value}));
}

Node* inline_condition_expression(AstDomTransform& t, Node* e) {
  Arena& arena = t.arena();
  if (auto* logical = e->as<LogicalExpression>()) {
    // Left to right: the memoised tests are numbered in source order.
    Node* left = is_guarding_and(logical) ? memoised_test(t, logical->left) : inline_condition_expression(t, logical->left);
    // The right side is descended into even when this node is no guard: in `flag && (a() ? x() :
    // y())` the `&&` stays as it is and the inner conditional still gets its memo.
    Node* right = inline_condition_expression(t, logical->right);
    return make_logical(arena, e->span(), left, is_guarding_and(logical) ? Op::LogicalAnd : logical->operator_, right);
  }
  // A conditional that does not switch falls through to the final return with its branches
  // unvisited, so a switching conditional nested in one of them keeps its plain test.
  if (auto* c = e->as<ConditionalExpression>(); c && is_switching_conditional(c)) {
    Node* test = memoised_test(t, c->test);
    // Built in its own statement because C++ leaves the evaluation order of arguments open, and
    // building a branch can mark helpers on the transform.
    Node* consequent = inline_condition_expression(t, c->consequent);
    return make_conditional(arena, e->span(), test, consequent, inline_condition_expression(t, c->alternate));
  }
  return e;
}

Node* condition_component_expression(AstDomTransform& t, Node* e) {
  if (!t.flags().wrap_conditionals) return e;
  if (auto* c = e->as<ConditionalExpression>(); c && !is_switching_conditional(c)) return e;
  return inline_condition_expression(t, e);
}

Node* condition_child_expression(AstDomTransform& t, Node* e) {
  // The three shapes that switch on a memoised test: `t ? a : b`, `t && a` and `t && a || b`.
  enum class Shape : uint8_t { Conditional, And, AndOr };
  Shape shape;
  Node* test;
  if (auto* c = e->as<ConditionalExpression>(); c && is_switching_conditional(c)) {
    shape = Shape::Conditional;
    test = c->test;
  } else if (is_guarding_and(e)) {
    shape = Shape::And;
    test = e->as<LogicalExpression>()->left;
  } else if (is_logical(e, Op::LogicalOr) && is_guarding_and(e->as<LogicalExpression>()->left)) {
    // For `a() && b() || c()` the test is `a()`, two levels down. A plain `a() || b()` matches no
    // shape and is returned unchanged.
    shape = Shape::AndOr;
    test = e->as<LogicalExpression>()->left->as<LogicalExpression>()->left;
  } else {
    return e;
  }
  Arena& arena = t.arena();
  Span span = e->span();
  // Drawn only once a shape has matched, so an expression returned unchanged uses up no name.
  TreeText name = t.next_condition_local();
  // Declared in the outer arrow, so the memo is created once, when that arrow runs. The returned
  // selector may run many times and only reads it.
  Node* declaration = shared::variable_statement(arena, test->span(), VarKind::Var, name, memo_call(t, boolean_condition_expression(arena, test)));
  Node* read = call_identifier(arena, test->span(), name, {});
  Node* selector = nullptr;
  switch (shape) {
    case Shape::Conditional: {
      auto* c = e->as<ConditionalExpression>();
      Node* consequent = inline_condition_expression(t, c->consequent);
      selector = make_conditional(arena, span, read, consequent, inline_condition_expression(t, c->alternate));
      break;
    }
    case Shape::And:
      selector = make_logical(arena, span, read, Op::LogicalAnd, inline_condition_expression(t, e->as<LogicalExpression>()->right));
      break;
    case Shape::AndOr: {
      auto* either = e->as<LogicalExpression>();
      auto* guard = either->left->as<LogicalExpression>();
      Node* guarded = make_logical(arena, guard->span(), read, Op::LogicalAnd, inline_condition_expression(t, guard->right));
      selector = make_logical(arena, span, guarded, Op::LogicalOr, inline_condition_expression(t, either->right));
      break;
    }
  }
  NodeList body = shared::make_list(arena, {declaration, shared::make_return_statement(arena, span, shared::arrow_return_expression(arena, span, selector))});
  // Calling the outer arrow gives the inner one, so the child's value is a selector function and
  // not yet the chosen branch.
  return call_expression(arena, span, shared::arrow_iife(arena, span, body), {});
}

}  // namespace jsxc::dom
