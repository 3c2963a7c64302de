/*
 * Builds the code that hands a node to whatever `ref` was given. A function written in place is
 * recognised at compile time and needs no test; most other forms are stored in a numbered local
 * and tested at run time, which either calls the runtime helper or assigns the node to the place
 * that was written. Native elements get a statement and components a `ref` entry in their props,
 * and both share the test and the fallback assignment. A null fallback means that nothing can be
 * assigned, and then the caller decides what is left to emit.
 */
#include "dom/refs.h"

#include "dom/transform.h"
#include "shared/ast.h"
#include "shared/utils.h"

namespace jsxc::dom {

using namespace shared;
using namespace syntax;

namespace {

bool is_function(const Node* value) { return value->is<ArrowFunctionExpression>() || value->is<FunctionExpression>(); }

// `test ? call : fallback`, or `test && call` without a fallback; the test in parentheses.
Node* guarded_call(Arena& arena, Span span, TreeText name, Node* call, Node* fallback) {
  // The parentheses matter for the `&&` form: `&&` binds tighter than `||`, so in `typeof f ===
  // "function" || Array.isArray(f) && call` a function would end the expression before the call is
  // made.
  Node* test = make_parenthesized(arena, span, ref_callable_test(arena, span, make_identifier(arena, span, name)));
  if (fallback) return make_conditional(arena, span, test, call, fallback);
  return make_logical(arena, span, test, Op::LogicalAnd, call);
}

}  // namespace

Node* ref_callable_test(Arena& arena, Span span, const Node* e) {
  Node* is_function_test =
      make_binary(arena, span, make_unary(arena, span, Op::TypeOf, clone_tree(arena, e)), Op::StrictEq, make_string_literal(arena, span, "function"));
  auto* is_array = make_generated<MemberExpression>(arena, span);
  is_array->object = make_identifier(arena, span, "Array");
  is_array->property = make_identifier(arena, span, "isArray");
  auto* call = make_generated<CallExpression>(arena, span);
  call->callee = is_array;
  call->arguments = make_list(arena, {clone_tree(arena, e)});
  return make_logical(arena, span, is_function_test, Op::LogicalOr, call);
}

// `(el)`, `el!`, `el as T`, `<T>el`, `el satisfies T`: the place inside, which TypeScript assigns to.
static const Node* assignment_place(const Node* target) {
  // Wrappers can nest in any mix, so each turn peels one: `(el as T)!` loses the `!`, then the
  // parentheses, then the cast, and `el` is returned.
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
  if (target->is<Identifier>()) return make_assignment(arena, span, clone_tree(arena, target), value);
  if (auto* member = target->as<MemberExpression>()) {
    // JavaScript does not allow an assignment to an optional access, so one that stands without a
    // chain around it gets no fallback.
    if (member->optional) return nullptr;
    return make_assignment(arena, span, clone_tree(arena, target), value);
  }
  // `a?.b`: one optional static access on an identifier, and nothing after it.
  auto* chain = target->as<ChainExpression>();
  // `a?.b` passes, while `a?.[k]` (computed), `a?.b.c` (the outer access is not optional) and
  // `f()?.b` (the object is no identifier) give null. The object ends up in the result twice, in
  // the guard and in the place, and reading a plain identifier twice repeats no call.
  auto* member = chain ? chain->expression->as<MemberExpression>() : nullptr;
  if (!member || !member->optional || member->computed || !member->object->is<Identifier>()) return nullptr;
  // The optional mark is cleared on a clone, so the tree passed in still says `a?.b` while the
  // generated assignment says `a.b`.
  auto* place = static_cast<MemberExpression*>(clone_tree(arena, member));
  place->optional = false;
  // With `a` null or undefined the guard stops the assignment, which would otherwise throw. The
  // assignment needs its parentheses because `!!a && a.b = v` does not parse.
  Node* guard = make_unary(arena, span, Op::Not, make_unary(arena, span, Op::Not, clone_tree(arena, member->object)));
  return make_logical(arena, span, guard, Op::LogicalAnd, make_parenthesized(arena, span, make_assignment(arena, span, place, value)));
}

Node* dom_ref_statement(dom::AstDomTransform& t, Span span, TreeText local, Node* value) {
  Arena& arena = t.arena();
  // Makes a new identifier at each use, so the helper call and the fallback assignment do not
  // share a node.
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
  // The declaration gets a copy because `value` is still needed below, where the fallback works
  // out the place to assign.
  Node* declaration = variable_statement(arena, span, VarKind::Var, name, clone_tree(arena, value));
  // Null for a value such as `f()`, and the statement is then `{ var _ref$ = f(); (test) &&
  // _$ref(...); }`, which ignores a result that is neither a function nor an array.
  Node* fallback = ref_assignment_fallback(arena, span, value, element());
  Node* test = guarded_call(arena, span, name, ref_call(make_identifier(arena, span, name)), fallback);
  // The block does not limit the scope of a `var`; it is the numbering of the names that keeps
  // several refs in one function apart.
  return make_block(arena, span, make_list(arena, {declaration, make_expression_statement(arena, span, test)}));
}

void lower_component_ref(dom::AstDomTransform& t, Span span, Node* value, PropsAssembly& props, NodeList& setup) {
  Arena& arena = t.arena();
  auto* id = value->as<Identifier>();
  // A name in `constant_names` that is not in `function_names` is passed on as it is, like a
  // function written in place: no test, no helper and no assignment. A name in both sets goes on
  // to the run-time test below.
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
    // Declared in `setup` and not in the method body, where the call would run again each time the
    // `ref` method is called.
    setup.push_back(arena, variable_statement(arena, span, VarKind::Var, name, value));
    // A call's result is no place to assign to, hence the null fallback.
    Node* body = make_expression_statement(arena, span, guarded_call(arena, span, name, apply_ref(name), nullptr));
    props.pending.push_back(arena, dom::object_method_property(arena, span, "ref", kRefParameter, make_list(arena, {body})));
    return;
  }
  TreeText name = t.next_ref_local();
  Node* fallback = ref_assignment_fallback(arena, span, value, make_identifier(arena, span, kRefParameter));
  if (!fallback) return;  // `ref="x"`, `ref`: nothing can receive the value
  // Requested only after the early return, so a ref that yields no property does not ask for the
  // helper.
  t.use(dom::Helper::ApplyRef);
  // The fallback already holds its own clone of the place, so `value` itself can go into the
  // declaration. Being in the method body, it is read when the node arrives, not when the props
  // are built.
  Node* declaration = variable_statement(arena, span, VarKind::Var, name, value);
  Node* body = make_expression_statement(arena, span, guarded_call(arena, span, name, apply_ref(name), fallback));
  props.pending.push_back(arena, dom::object_method_property(arena, span, "ref", kRefParameter, make_list(arena, {declaration, body})));
}

}  // namespace jsxc::dom
