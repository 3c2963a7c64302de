/*
 * Builds syntax tree nodes for generated JavaScript, from single literals up to calls, getters and
 * import declarations. Trees grow bottom-up: a caller makes the inner nodes first and hands their
 * pointers to the builder of the outer node, which links them as given and does not clone them.
 * Passing one node to two builders would therefore put it in two places of the tree, where an
 * in-place rewrite of one shows in the other. The larger builders are composed from the smaller
 * ones, and nothing is kept between calls apart from what the arena holds.
 */
#include "shared/ast.h"

#include "shared/utils.h"

namespace jsxc::shared {

using namespace syntax;

namespace {

// Common base of the arrows without parameters. The parameter list keeps its default, and the
// statements become a block body, so a value comes back only if the caller put a return statement
// in the list.
ArrowFunctionExpression* arrow_with_body(Arena& arena, Span span, NodeList statements) {
  auto* arrow = make_generated<ArrowFunctionExpression>(arena, span);
  arrow->body = make_block(arena, span, statements);
  return arrow;
}

}  // namespace

Identifier* make_identifier(Arena& arena, Span span, TreeText name) {
  auto* id = make_generated<Identifier>(arena, span);
  id->name = name.view();
  return id;
}

StringLiteral* make_string_literal(Arena& arena, Span span, TreeText value) {
  auto* literal = make_generated<StringLiteral>(arena, span);
  literal->value = value.view();
  return literal;
}

// A template with n substitutions has n + 1 text pieces, so one without any has exactly one piece,
// which is also the last and is marked as the tail. The two texts are stored as passed, neither
// derived from the other: for a single backquote, `raw` is the two characters of its escape and
// `cooked` is one character.
TemplateLiteral* make_template_literal(Arena& arena, Span span, TreeText raw, TreeText cooked) {
  auto* quasi = make_generated<TemplateElement>(arena, span);
  quasi->value = TemplateValue{raw.view(), cooked.view()};
  quasi->tail = true;
  auto* literal = make_generated<TemplateLiteral>(arena, span);
  literal->quasis = make_list(arena, {quasi});
  return literal;
}

RegExpLiteral* make_regex_literal(Arena& arena, Span span, TreeText pattern, TreeText flags) {
  auto* regex = make_generated<RegExpLiteral>(arena, span);
  regex->regex.pattern = pattern.view();
  regex->regex.flags = flags.view();
  return regex;
}

NumericLiteral* make_number_literal(Arena& arena, Span span, double value) {
  auto* literal = make_generated<NumericLiteral>(arena, span);
  literal->value = value;
  return literal;
}

BooleanLiteral* make_boolean_literal(Arena& arena, Span span, bool value) {
  auto* literal = make_generated<BooleanLiteral>(arena, span);
  literal->value = value;
  return literal;
}

UnaryExpression* make_not(Arena& arena, Span span, Node* argument) { return make_unary(arena, span, Op::Not, argument); }

BinaryExpression* make_binary(Arena& arena, Span span, Node* left, Op op, Node* right) {
  auto* node = make_generated<BinaryExpression>(arena, span);
  node->left = left;
  node->operator_ = op;
  node->right = right;
  return node;
}

LogicalExpression* make_logical(Arena& arena, Span span, Node* left, Op op, Node* right) {
  auto* node = make_generated<LogicalExpression>(arena, span);
  node->left = left;
  node->operator_ = op;
  node->right = right;
  return node;
}

UnaryExpression* make_unary(Arena& arena, Span span, Op op, Node* argument) {
  auto* node = make_generated<UnaryExpression>(arena, span);
  node->operator_ = op;
  node->prefix = true;
  node->argument = argument;
  return node;
}

// Plain `=` only. `left` has to be something JavaScript can assign to, such as an identifier or a
// member access.
AssignmentExpression* make_assignment(Arena& arena, Span span, Node* left, Node* right) {
  auto* node = make_generated<AssignmentExpression>(arena, span);
  node->left = left;
  node->operator_ = Op::Assign;
  node->right = right;
  return node;
}

ConditionalExpression* make_conditional(Arena& arena, Span span, Node* test, Node* consequent, Node* alternate) {
  auto* node = make_generated<ConditionalExpression>(arena, span);
  node->test = test;
  node->consequent = consequent;
  node->alternate = alternate;
  return node;
}

ParenthesizedExpression* make_parenthesized(Arena& arena, Span span, Node* expression) {
  auto* node = make_generated<ParenthesizedExpression>(arena, span);
  node->expression = expression;
  return node;
}

ReturnStatement* make_return_statement(Arena& arena, Span span, Node* argument) {
  auto* ret = make_generated<ReturnStatement>(arena, span);
  ret->argument = argument;
  return ret;
}

ExpressionStatement* make_expression_statement(Arena& arena, Span span, Node* expression) {
  auto* stmt = make_generated<ExpressionStatement>(arena, span);
  stmt->expression = expression;
  return stmt;
}

BlockStatement* make_block(Arena& arena, Span span, NodeList body) {
  auto* block = make_generated<BlockStatement>(arena, span);
  block->body = body;
  return block;
}

NodeList make_list(Arena& arena, std::initializer_list<Node*> items) {
  NodeList list;
  list.assign(arena, items.begin(), static_cast<uint32_t>(items.size()));
  return list;
}

// Returns the arrow itself, not a call of it. That lets a caller adjust it first, as the await
// hoister does when it sets `async` before wrapping the arrow in a call.
ArrowFunctionExpression* arrow_iife(Arena& arena, Span span, NodeList statements) { return arrow_with_body(arena, span, statements); }

ImportDeclaration* import_named(Arena& arena, TreeText module, TreeText imported, TreeText local) {
  // Both names get their own identifier node even when the texts are equal, so renaming the local
  // one leaves the imported name intact.
  auto* specifier = make_generated<ImportSpecifier>(arena, kNoSpan);
  specifier->imported = make_identifier(arena, kNoSpan, imported);
  specifier->local = make_identifier(arena, kNoSpan, local);
  auto* decl = make_generated<ImportDeclaration>(arena, kNoSpan);
  decl->specifiers = make_list(arena, {specifier});
  decl->source = make_string_literal(arena, kNoSpan, module);
  return decl;
}

// A name such as `data-id` cannot stand bare as a key, since it would read as a subtraction, so it
// becomes a string literal.
Node* property_key(Arena& arena, Span span, TreeText key) {
  if (is_identifier_key(key)) return make_identifier(arena, span, key);
  return make_string_literal(arena, span, key);
}

Property* object_property(Arena& arena, Span span, TreeText key, Node* value) {
  auto* prop = make_generated<Property>(arena, span);
  prop->key = property_key(arena, span, key);
  prop->value = value;
  prop->prop_kind = PropKind::Init;
  return prop;
}

VariableDeclaration* variable_statement(Arena& arena, Span span, VarKind kind, TreeText name, Node* value) {
  auto* declarator = make_generated<VariableDeclarator>(arena, span);
  // The value is stored directly as the initializer of the only declarator. The await hoister
  // relies on this: it keeps the address of `declarations[0]`'s `init` to visit the value there
  // later.
  declarator->id = make_identifier(arena, span, name);
  declarator->init = value;
  auto* decl = make_generated<VariableDeclaration>(arena, span);
  decl->declarations = make_list(arena, {declarator});
  decl->var_kind = kind;
  return decl;
}

ArrowFunctionExpression* arrow_return_expression(Arena& arena, Span span, Node* expression) {
  return arrow_with_body(arena, span, make_list(arena, {make_return_statement(arena, span, expression)}));
}

// The setup statements run again on each read of the property, since they sit inside the getter.
// With an empty `setup` the body is just the return.
Property* object_getter_property_with_setup(Arena& arena, Span span, TreeText key, NodeList setup, Node* expression) {
  NodeList body;
  // One slot more than the setup for the closing return: two setup statements reserve three. A new
  // list is filled so that the return is not appended to the caller's own.
  body.reserve(arena, setup.size() + 1);
  for (Node* stmt : setup) body.push_back(arena, stmt);
  body.push_back(arena, make_return_statement(arena, span, expression));
  // A getter's value is a function expression, not an arrow, so `this` inside it is the object
  // being read rather than that of the surrounding code.
  auto* fn = make_generated<FunctionExpression>(arena, span);
  fn->body = make_block(arena, span, body);
  auto* prop = make_generated<Property>(arena, span);
  prop->key = property_key(arena, span, key);
  prop->value = fn;
  prop->prop_kind = PropKind::Get;
  return prop;
}

CallExpression* call_expression(Arena& arena, Span span, Node* callee, NodeList arguments) {
  auto* call = make_generated<CallExpression>(arena, span);
  call->callee = callee;
  call->arguments = arguments;
  return call;
}

CallExpression* call_identifier(Arena& arena, Span span, TreeText callee, NodeList arguments) {
  return call_expression(arena, span, make_identifier(arena, span, callee), arguments);
}

// Copies the setup pointers into a new list, adds the return last, and calls the resulting arrow
// with no arguments. Being an arrow, it leaves `this` and `arguments` in the moved code with their
// outer meaning.
CallExpression* immediately_invoked_arrow(Arena& arena, Span span, const NodeList& setup, Node* value) {
  NodeList body;
  body.reserve(arena, setup.size() + 1);
  for (Node* stmt : setup) body.push_back(arena, stmt);
  body.push_back(arena, make_return_statement(arena, span, value));
  return call_expression(arena, span, arrow_iife(arena, span, body), {});
}

ArrowFunctionExpression* arrow_with_return(Arena& arena, Span span, std::initializer_list<TreeText> params, Node* expression) {
  return arrow_with_statements(arena, span, params, make_list(arena, {make_return_statement(arena, span, expression)}));
}

// Each parameter is a plain identifier, in the order given: the names `a` and `b` give `(a, b) =>
// { ... }`. An empty list gives the same shape as `arrow_iife`.
ArrowFunctionExpression* arrow_with_statements(Arena& arena, Span span, std::initializer_list<TreeText> params, NodeList statements) {
  auto* arrow = make_generated<ArrowFunctionExpression>(arena, span);
  NodeList list;
  list.reserve(arena, static_cast<uint32_t>(params.size()));
  for (TreeText name : params) list.push_back(arena, make_identifier(arena, span, name));
  arrow->params = list;
  arrow->body = make_block(arena, span, statements);
  return arrow;
}

}  // namespace jsxc::shared
