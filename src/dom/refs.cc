#include "dom/refs.h"

#include "dom/transform.h"
#include "shared/ast.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace shared;
using namespace syntax;

namespace {

Node* binary(Arena& arena, Span span, Node* left, Op op, Node* right) {
  auto* node = make_generated<BinaryExpression>(arena, span);
  node->left = left;
  node->operator_ = op;
  node->right = right;
  return node;
}

Node* logical(Arena& arena, Span span, Node* left, Op op, Node* right) {
  auto* node = make_generated<LogicalExpression>(arena, span);
  node->left = left;
  node->operator_ = op;
  node->right = right;
  return node;
}

Node* unary(Arena& arena, Span span, Op op, Node* argument) {
  auto* node = make_generated<UnaryExpression>(arena, span);
  node->operator_ = op;
  node->prefix = true;
  node->argument = argument;
  return node;
}

Node* assignment(Arena& arena, Span span, Node* left, Node* right) {
  auto* node = make_generated<AssignmentExpression>(arena, span);
  node->left = left;
  node->operator_ = Op::Assign;
  node->right = right;
  return node;
}

Node* conditional(Arena& arena, Span span, Node* test, Node* consequent, Node* alternate) {
  auto* node = make_generated<ConditionalExpression>(arena, span);
  node->test = test;
  node->consequent = consequent;
  node->alternate = alternate;
  return node;
}

bool is_function(const Node* value) { return value->is<ArrowFunctionExpression>() || value->is<FunctionExpression>(); }

// `test ? call : fallback`, or `test && call` without a fallback; the test in parentheses.
Node* guarded_call(Arena& arena, Span span, TreeText name, Node* call, Node* fallback) {
  Node* test = parenthesized(arena, span, ref_callable_test(arena, span, make_identifier(arena, span, name)));
  if (fallback) return conditional(arena, span, test, call, fallback);
  return logical(arena, span, test, Op::LogicalAnd, call);
}

}  // namespace

Node* parenthesized(Arena& arena, Span span, Node* expression) {
  auto* node = make_generated<ParenthesizedExpression>(arena, span);
  node->expression = expression;
  return node;
}

Node* ref_callable_test(Arena& arena, Span span, const Node* e) {
  Node* is_function_test =
      binary(arena, span, unary(arena, span, Op::TypeOf, clone_tree(arena, e)), Op::StrictEq, make_string_literal(arena, span, "function"));
  auto* is_array = make_generated<MemberExpression>(arena, span);
  is_array->object = make_identifier(arena, span, "Array");
  is_array->property = make_identifier(arena, span, "isArray");
  auto* call = make_generated<CallExpression>(arena, span);
  call->callee = is_array;
  call->arguments = make_list(arena, {clone_tree(arena, e)});
  return logical(arena, span, is_function_test, Op::LogicalOr, call);
}

// `(el)`, `el!`, `el as T`, `<T>el`, `el satisfies T`: the place inside, which TypeScript assigns to.
static const Node* assignment_place(const Node* target) {
  for (;;) {
    if (auto* p = target->as<ParenthesizedExpression>()) target = p->expression;
    else if (auto* n = target->as<TSNonNullExpression>()) target = n->expression;
    else if (auto* a = target->as<TSAsExpression>()) target = a->expression;
    else if (auto* s = target->as<TSSatisfiesExpression>()) target = s->expression;
    else if (auto* c = target->as<TSTypeAssertion>()) target = c->expression;
    else return target;
  }
}

Node* ref_assignment_fallback(Arena& arena, Span span, const Node* target, Node* value) {
  target = assignment_place(target);
  if (target->is<Identifier>()) return assignment(arena, span, clone_tree(arena, target), value);
  if (auto* member = target->as<MemberExpression>()) {
    if (member->optional) return nullptr;
    return assignment(arena, span, clone_tree(arena, target), value);
  }
  // `a?.b`: one optional static access on an identifier, and nothing after it.
  auto* chain = target->as<ChainExpression>();
  auto* member = chain ? chain->expression->as<MemberExpression>() : nullptr;
  if (!member || !member->optional || member->computed || !member->object->is<Identifier>()) return nullptr;
  auto* place = static_cast<MemberExpression*>(clone_tree(arena, member));
  place->optional = false;
  Node* guard = unary(arena, span, Op::Not, unary(arena, span, Op::Not, clone_tree(arena, member->object)));
  return logical(arena, span, guard, Op::LogicalAnd, parenthesized(arena, span, assignment(arena, span, place, value)));
}

Node* dom_ref_statement(dom::AstDomTransform& t, Span span, TreeText local, Node* value) {
  Arena& arena = t.arena();
  auto element = [&] { return make_identifier(arena, span, local); };
  auto ref_call = [&](Node* target) {
    return dom::call_identifier(arena, span, dom::helper_local(dom::Helper::Ref),
                                make_list(arena, {arrow_return_expression(arena, span, target), element()}));
  };
  if (is_function(value)) {
    t.use(dom::Helper::Ref);
    return make_expression_statement(arena, span, ref_call(value));
  }
  TreeText name = t.next_ref_local();
  t.use(dom::Helper::Ref);
  Node* declaration = variable_statement(arena, span, VarKind::Var, name, clone_tree(arena, value));
  Node* fallback = ref_assignment_fallback(arena, span, value, element());
  Node* test = guarded_call(arena, span, name, ref_call(make_identifier(arena, span, name)), fallback);
  return make_block(arena, span, make_list(arena, {declaration, make_expression_statement(arena, span, test)}));
}

void lower_component_ref(dom::AstDomTransform& t, Span span, Node* value, PropsAssembly& props, NodeList& setup) {
  Arena& arena = t.arena();
  auto* id = value->as<Identifier>();
  if (is_function(value) || (id && t.constant_names().contains(id->name) && !t.function_names().contains(id->name))) {
    props.pending.push_back(arena, object_property(arena, span, "ref", value));
    return;
  }
  auto apply_ref = [&](TreeText name) {
    return dom::call_identifier(arena, span, dom::helper_local(dom::Helper::ApplyRef),
                                make_list(arena, {make_identifier(arena, span, name), make_identifier(arena, span, kRefParameter)}));
  };
  if (value->is<CallExpression>()) {
    t.use(dom::Helper::ApplyRef);
    TreeText name = t.next_ref_local();
    setup.push_back(arena, variable_statement(arena, span, VarKind::Var, name, value));
    Node* body = make_expression_statement(arena, span, guarded_call(arena, span, name, apply_ref(name), nullptr));
    props.pending.push_back(arena, dom::object_method_property(arena, span, "ref", kRefParameter, make_list(arena, {body})));
    return;
  }
  TreeText name = t.next_ref_local();
  Node* fallback = ref_assignment_fallback(arena, span, value, make_identifier(arena, span, kRefParameter));
  if (!fallback) return;  // `ref="x"`, `ref`: nothing can receive the value
  t.use(dom::Helper::ApplyRef);
  Node* declaration = variable_statement(arena, span, VarKind::Var, name, value);
  Node* body = make_expression_statement(arena, span, guarded_call(arena, span, name, apply_ref(name), fallback));
  props.pending.push_back(arena, dom::object_method_property(arena, span, "ref", kRefParameter, make_list(arena, {declaration, body})));
}

}  // namespace jsxc::dom
